#include "Runtime/Camera/Projector.h"
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

using Vexel::Material;

namespace
{
    float AwayFromZero(float value)
    {
        if (std::fabs(value) < 1e-8f)
            return value < 0.0f ? -1e-8f : 1e-8f;
        return value;
    }

    Matrix4x4f Scale(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(x, y, z));
        return m;
    }

    Matrix4x4f Translate(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetTranslate(Vector3f(x, y, z));
        return m;
    }

    // The identity whose first row picks z.
    Matrix4x4f DepthRow()
    {
        Matrix4x4f d;
        d.Get(0, 0) = 0.0f;
        d.Get(0, 2) = 1.0f;
        return d;
    }

    bool IgnoresProjectors(InstanceID materialID)
    {
        const Material* material = PPtr<Material>(materialID).Get();
        const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
        return parsed != nullptr && parsed->GetIgnoreProjector();
    }
}

Projector::Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Projector::~Projector()
{
    if (m_RegisteredQueue != -1)
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->RemoveCustomRenderable(this);
}

void Projector::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = 0;
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < 0.01f)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - 0.01f : m_NearClipPlane + 0.01f;
    }
    else
    {
        if (m_NearClipPlane < 0.01f)
            m_NearClipPlane = 0.01f;
        if (m_FarClipPlane < m_NearClipPlane + 0.01f)
            m_FarClipPlane = m_NearClipPlane + 0.01f;
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

Material* Projector::GetMaterial() const { return PPtr<Material>(m_Material).Get(); }

void Projector::AddToManager()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    manager->RemoveCustomRenderable(this);
    int32_t queue = kAfterOpaqueQueue;
    if (const Material* material = GetMaterial())
    {
        queue = material->GetActualRenderQueue();
        if (queue == kOpaqueQueue)
            queue = kAfterOpaqueQueue;
    }
    manager->AddCustomRenderable(this, queue);
    m_RegisteredQueue = queue;
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCustomRenderable(this);
    m_RegisteredQueue = -1;
}

ProjectorMatrices Projector::ComputeMatrices() const
{
    ProjectorMatrices m;
    const Transform* transform = m_GameObject != nullptr ? m_GameObject->GetTransformPtr() : nullptr;
    const Matrix4x4f world = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f();
    const float near = m_NearClipPlane, far = m_FarClipPlane;
    if (m_Orthographic)
    {
        const float size = m_OrthographicSize;
        m.projection.SetOrtho(-size * m_AspectRatio, size * m_AspectRatio, -size, size, near, far);
    }
    else
        m.projection.SetPerspective(m_FieldOfView, m_AspectRatio, near, far);
    const Matrix4x4f flipZ = Scale(1.0f, 1.0f, -1.0f);
    m.texture = Translate(0.5f, 0.5f, 0.0f) * m.projection * flipZ * Scale(0.5f, 0.5f, 1.0f) * world;
    const float inverseFar = 1.0f / far;
    m.distance = DepthRow() * Scale(inverseFar, inverseFar, inverseFar) * world;
    const float k = 1.0f / (far - near);
    m.clip = DepthRow() * Scale(k, k, k) * Translate(-near, -near, -near) * world;
    m.culling = m.projection * flipZ * world;
    return m;
}

void Projector::RenderRenderable(InstanceID cameraID, const CullResults& results, ShaderPropertySheet&)
{
    Material* material = GetMaterial();
    if (material == nullptr || results.replacementShader != nullptr || m_GameObject == nullptr)
        return;
    const Camera* camera = PPtr<Camera>(cameraID).Get();
    if (camera == nullptr || (camera->GetCullingMask() & m_GameObject->GetLayerMask()) == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    const Shader* shader = material->GetShader();
    const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (device == nullptr || state == nullptr || parsed == nullptr || parsed->GetSubShaderCount() == 0)
        return;
    const int32_t passCount = parsed->GetSubShader(0)->GetPassCount();

    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const ProjectorMatrices matrices = ComputeMatrices();
    Plane planes[6];
    ExtractProjectionPlanes(matrices.culling, planes);
    BuiltinShaderParams& builtins = device->GetBuiltinParamValues();
    for (const VisibleRendererData& visible : results.visibleRenderers)
    {
        BaseRenderer* renderer = visible.renderer;
        if (renderer == nullptr)
            continue;
        // World bounds refresh dirty transform information first.
        if (!IntersectAABBFrustum(renderer->GetWorldAABB(), planes))
            continue;
        if ((m_IgnoreLayers & (1u << (uint32_t(renderer->GetLayer()) & 31))) != 0)
            continue;
        const TransformInfo& info = renderer->GetTransformInfo();
        SetBuiltinMatrix(builtins, "_Projector", matrices.texture * info.worldMatrix);
        SetBuiltinMatrix(builtins, "_ProjectorDistance", matrices.distance * info.worldMatrix);
        SetBuiltinMatrix(builtins, "_ProjectorClip", matrices.clip * info.worldMatrix);
        device->SetWorldMatrixAndType(info.worldMatrix, info.transformType);
        for (int32_t pass = 0; pass < passCount; ++pass)
        {
            const ChannelAssigns* channels = material->SetPass(pass, *state, 0);
            if (channels == nullptr)
                continue;
            for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                if (!IgnoresProjectors(renderer->GetMaterialID(slot)))
                    renderer->Render(renderer->GetSubMeshIndex(slot), *channels);
        }
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}
