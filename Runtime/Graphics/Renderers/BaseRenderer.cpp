#include "Runtime/Graphics/Renderers/BaseRenderer.h"

bool GetRendererWorldBounds(BaseRenderer* renderer, AABB& out)
{
    out = AABB::zero;
    if (renderer == nullptr)
        return false;
    const AABB& bounds = renderer->GetWorldAABB();
    if (bounds.m_Extent.x == 0.0f && bounds.m_Extent.y == 0.0f && bounds.m_Extent.z == 0.0f)
        return false;
    out = bounds;
    return true;
}

bool GetRendererLocalBounds(BaseRenderer* renderer, const Matrix4x4f& worldToLocal, AABB& out)
{
    out = AABB::zero;
    if (renderer == nullptr)
        return false;
    if (renderer->m_TransformDirty || renderer->m_BoundsDirty)
    {
        renderer->UpdateTransformInfo();
        renderer->m_TransformDirty = renderer->m_BoundsDirty = false;
    }
    const TransformInfo& info = renderer->GetTransformInfo();
    const Vector3f& e = info.localAABB.m_Extent;
    if (e.x == 0.0f && e.y == 0.0f && e.z == 0.0f)
        return false;
    TransformAABB(info.localAABB, worldToLocal * info.worldMatrix, out);
    return true;
}
