#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include <cstring>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// One build's job data; the points follow the record.
struct LineJobData
{
    StripJobHeader header;
    Matrix4x4f localToWorld;
    LineParameters parameters;
    bool useWorldSpace;
    uint32_t pointCount;

    Vector3f* Points() { return reinterpret_cast<Vector3f*>(this + 1); }
};
static_assert(sizeof(LineJobData) % alignof(Vector3f) == 0, "the points follow the record");
}

LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererType, label, mode), m_Positions(label) {}

void LineRenderer::InitializeClass()
{
    // The field rename of "m_WorldSpace" is registered with the other renames (FieldRenames.cpp).
    GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Register(&LineRenderer::PrepareGeometryBatch);
}

void LineRenderer::CleanupClass() { GetEngineEventCallbacks().rendererTypeDraw[kRendererType].Unregister(&LineRenderer::PrepareGeometryBatch); }

void LineRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    SetRenderable(m_Positions.size() > 1);
    if ((mode & 1) == 0)
        SetBoundsDirty();
}

void LineRenderer::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_UseWorldSpace = true;
    m_Positions.clear();
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    m_Positions.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    m_Parameters.startColor = m_Parameters.endColor = ColorRGBA32(255, 255, 255, 255);
    SetRenderable(true);
}

void LineRenderer::UpdateSceneRegistration()
{
    Super::UpdateSceneRegistration();
    if (m_BoundsDirty)
        SetBoundsDirty();
}

void LineRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
        UpdateWorldMatrix();
    if (!m_BoundsDirty)
        return;
    // The points' box; the ribbon's width is not part of it.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (const Vector3f& p : m_Positions)
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    if (m_Positions.empty())
        lo = hi = Vector3f(0.0f, 0.0f, 0.0f);
    const AABB box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    if (m_UseWorldSpace)
    {
        m_TransformInfo.worldAABB = box;
        // A singular world matrix (a zero scale) has no inverse: the local bounds are then the
        // world bounds themselves.
        Matrix4x4f worldToLocal;
        if (InvertMatrix3D(m_TransformInfo.worldMatrix, worldToLocal))
            TransformAABB(box, worldToLocal, m_TransformInfo.localAABB);
        else
            m_TransformInfo.localAABB = box;
    }
    else
    {
        m_TransformInfo.localAABB = box;
        TransformAABB(box, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
    }
}

void LineRenderer::SetPosition(int32_t index, const Vector3f& position)
{
    SetPendingRegistration(true);
    if (index < 0 || size_t(index) >= m_Positions.size())
        ErrorStringObject("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
    else
        m_Positions[size_t(index)] = position;
    SetBoundsDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetBoundsDirty();
}

void LineRenderer::SetColors(ColorRGBA32 start, ColorRGBA32 end)
{
    m_Parameters.startColor = start;
    m_Parameters.endColor = end;
}

void LineRenderer::SetPositions(const Vector3f* positions, uint32_t count)
{
    m_Positions.assign(positions, positions + count);
    SetPendingRegistration(true);
    SetBoundsDirty();
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    SetBoundsDirty();
}

// Building -----------------------------------------------------------------------------------

void* LineRenderer::MakeStripJobData(const StripCamera& camera)
{
    // A local-space line follows its transform: the matrix is brought up to date first.
    if (!m_UseWorldSpace)
        GetWorldAABB();
    const uint32_t count = uint32_t(m_Positions.size());
    LineJobData* data = static_cast<LineJobData*>(AllocateStripJobData(sizeof(LineJobData) + sizeof(Vector3f) * count));
    if (data == nullptr)
        return nullptr;
    data->localToWorld = m_UseWorldSpace ? Matrix4x4f::identity : m_TransformInfo.worldMatrix;
    data->parameters = m_Parameters;
    data->parameters.worldToCamera = camera.worldToCamera;
    data->parameters.cameraToWorld = camera.cameraToWorld;
    data->parameters.useColorKeys = false;
    data->useWorldSpace = m_UseWorldSpace;
    data->pointCount = count;
    std::memcpy(static_cast<void*>(data->Points()), m_Positions.data(), sizeof(Vector3f) * count);
    return data;
}

void LineRenderer::PrepareGeometryBatch(LineRenderer* const* renderers, uint32_t count, const StripCamera& camera)
{
    PrepareStripBatch(renderers, count, camera);
}

void LineRenderer::PrepareGeometryBatch(RenderNodeData* renderers, int32_t count, Camera* camera)
{
    PrepareStripBatch<LineRenderer>(renderers, count, camera);
}

void LineRenderer::GeometryJob(void* jobData)
{
    LineJobData* data = static_cast<LineJobData*>(jobData);
    if (data->header.output.vertexData != nullptr)
    {
        Vector3f* points = data->Points();
        if (!data->useWorldSpace)
            for (uint32_t i = 0; i < data->pointCount; ++i)
                points[i] = data->localToWorld.MultiplyPoint3(points[i]);
        data->parameters.output = static_cast<StripVertex*>(data->header.output.vertexData);
        BuildLineStrip(data->parameters, points, data->pointCount);
    }
    FreeStripJobData(data);
}

// Drawing ------------------------------------------------------------------------------------

void LineRenderer::Render(int32_t, const ChannelAssigns& channels) { RenderStrip(*this, channels); }

void LineRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels) { RenderStripBatch<LineRenderer>(batch, channels); }
