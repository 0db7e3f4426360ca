#include "Runtime/Lighting/GI/GIDebugView.h"
#include <algorithm>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
GIDebugView* s_View = nullptr;  // main thread only

// A debug material made once from the shader of that name; null while the shader is missing.
// Held by id: a material destroyed elsewhere is made again.
Vexel::Material* DebugMaterial(InstanceID& slot, const char* shaderName)
{
    if (Vexel::Material* made = dynamic_pptr_cast<Vexel::Material>(IDToPointer(slot)))
        return made;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    Vexel::Material* material = shader != nullptr ? Vexel::Material::CreateMaterial(shader, 61) : nullptr;
    slot = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
InstanceID s_TextureUV = 0;
InstanceID s_Colour = 0;
InstanceID s_UVPositions = 0;

void DrawUnitQuad(GfxDevice& device, Vexel::Material& material)
{
    GlobalShaderState* state = GetGlobalShaderState();
    const ChannelAssigns* channels = state != nullptr ? material.SetPass(0, *state, material.GetShader()->GetActiveSubShaderIndex()) : nullptr;
    if (channels == nullptr)
        return;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners)
    {
        device.ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device.ImmediateVertex(c[0], c[1], 0.0f);
    }
    device.ImmediateEnd();
}

void SetLightmapST(GfxDevice& device, const Vector4f& st)
{
    for (int32_t index : {int32_t(kShaderVecLightmapST), int32_t(kShaderVecDynamicLightmapST)})
    {
        float* v = device.GetBuiltinParamValues().GetVector(index);
        v[0] = st.x, v[1] = st.y, v[2] = st.z, v[3] = st.w;
    }
}
}

bool GIDebugView::Exists() { return s_View != nullptr; }
GIDebugView& GIDebugView::Get() { return *s_View; }

void GIDebugView::Create()
{
    if (s_View == nullptr)
        s_View = VEXEL_NEW(GIDebugView, kMemGI);
}

Texture2D* GIDebugView::GetTexture() const { return dynamic_pptr_cast<Texture2D>(IDToPointer(m_Texture)); }

void GIDebugView::ReleaseTexture()
{
    // By id: the object clean-up at shutdown may have deleted it already.
    if (Texture2D* texture = GetTexture())
        Object::DeleteObject(texture);
    m_Texture = 0;
}

void GIDebugView::Destroy()
{
    if (s_View != nullptr)
    {
        s_View->ReleaseTexture();
        VEXEL_DELETE(s_View, kMemGI);
    }
    s_View = nullptr;
}

void GIDebugView::BuildCycleList(dynamic_array<Entry>& out)
{
    out.clear();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (settings == nullptr)
        return;
    const EnlightenSceneMapping& mapping = settings->GetSceneMapping();
    for (const EnlightenRendererInformation& info : mapping.m_Renderers)
    {
        Entry entry;
        entry.renderer = info.renderer;
        if (info.systemId >= 0 && size_t(info.systemId) < mapping.m_Systems.size())
            entry.system = mapping.m_Systems[size_t(info.systemId)].inputSystemHash;
        out.push_back(entry);
    }
}

void GIDebugView::Step(int32_t n)
{
    dynamic_array<Entry> entries(kMemTempAlloc);
    BuildCycleList(entries);
    const int32_t count = int32_t(entries.size());
    if (count == 0)
        return;
    int32_t index = m_Index + n % count;
    if (index >= count)
        index -= count;
    if (index < 0)
        index += count;
    index = std::min(count - 1, std::max(0, index));
    m_Index = index;
    const Entry& entry = entries[size_t(index)];
    if (IDToPointer(entry.renderer) != nullptr)
    {
        m_Renderer = entry.renderer;
        m_SystemGuid = entry.system;
    }
}

void GIDebugView::DrawAfterCamera()
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    if (!IsWorldPlaying || manager == nullptr)
        return;
    if (m_Cycle && !m_Pause)
        if (const TimeManager* time = GetTimeManagerPtr())
        {
            const double now = time->GetRealtimeSinceStartup();
            if (now > m_NextStepTime)
            {
                m_NextStepTime = now + m_CycleInterval;
                Step(1);
            }
        }
    Renderer* renderer = dynamic_pptr_cast<Renderer>(IDToPointer(m_Renderer));
    if (renderer == nullptr)
        return;
    // A new copy of the system's texture of the type whenever its content may have changed.
    const Hash128 hash = manager->GetDebugTextureHash(m_SystemGuid, m_TextureType);
    if (hash != m_TextureHash)
    {
        m_TextureHash = Hash128();
        ReleaseTexture();
        Texture2D* fetched = manager->FetchDebugTexture(m_SystemGuid, m_TextureType);
        m_Texture = fetched != nullptr ? fetched->GetInstanceID() : 0;
        m_TextureHash = hash;
    }
    Texture2D* texture = GetTexture();
    if (texture == nullptr)
        return;
    const int32_t filter = texture->GetSettings().m_FilterMode;
    texture->SetFilterMode(m_FilterMode);
    if (MeshRenderer* meshRenderer = dynamic_pptr_cast<MeshRenderer>(renderer))
        DrawGIDebugBounds(meshRenderer->GetWorldAABB());
    if (DrawGIDebugTexture(texture, 1, renderer, m_TextureType, 1.0f))
        ++m_DrawCount;
    texture->SetFilterMode(filter);
}

bool DrawGIDebugTexture(Texture* texture, int32_t lightmapIndex, Renderer* renderer, int32_t type, float scale)
{
    GfxDevice* device = GetGfxDevice();
    if (texture == nullptr || device == nullptr)
        return false;
    Vexel::Material* frame = DebugMaterial(s_Colour, "Unlit/Color");
    Vexel::Material* shown = DebugMaterial(s_TextureUV, "Hidden/GIDebug/TextureUV");
    if (frame == nullptr || shown == nullptr)
        return false;
    const RectInt viewport = device->GetViewport();
    const Matrix4x4f world = device->GetWorldMatrix(), view = device->GetViewMatrix(), projection = device->GetProjectionMatrix();
    int32_t width = texture->GetStoredWidth(), height = texture->GetStoredHeight();
    if (scale > 0.0f && width > 0 && height > 0)
    {
        const float aspect = float(height) / float(width);
        const int32_t byHeight = int32_t((float(device->GetActiveRenderTargetHeight()) - 10.0f + 0.5f) * scale);
        const int32_t byWidth = int32_t(float(int32_t((float(device->GetActiveRenderTargetWidth()) - 10.0f + 0.5f) * scale)) * aspect);
        height = std::min(byHeight, byWidth);
        width = int32_t(float(height) / aspect);
    }
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    static const int32_t colourName = PropertyNameToID("_Color");
    frame->SetColor(colourName, scale > 0.0f ? ColorRGBA(1, 1, 1, 1) : ColorRGBA(242.0f / 255, 184.0f / 255, 68.0f / 255, 1));
    device->SetViewport(RectInt{4, 4, width + 2, height + 2});
    DrawUnitQuad(*device, *frame);
    shown->SetTexture(PropertyNameToID("_MainTex"), texture);
    shown->SetFloat(PropertyNameToID("_StaticUV1"), type == 5 || type == 6 ? 1.0f : 0.0f);
    const float decode = type == 2 ? 97.0f : type == 3 || type == 5 ? 5.0f : -1.0f;
    shown->SetColor(PropertyNameToID("_Decode_HDR"), ColorRGBA(decode, 1, 0, 0));
    const bool gamma = GetActiveColorSpace() != PlayerSettings::kLinearColorSpace;
    shown->SetFloat(PropertyNameToID("_ConvertToLinearSpace"), (type == 2 || type == 3) && gamma ? 1.0f : 0.0f);
    SetLightmapST(*device, Vector4f(1, 1, 0, 0));
    device->SetViewport(RectInt{5, 5, width, height});
    DrawUnitQuad(*device, *shown);
    MeshRenderer* meshRenderer = dynamic_pptr_cast<MeshRenderer>(renderer);
    Vexel::Material* wire = DebugMaterial(s_UVPositions, "Hidden/GIDebug/UV1sAsPositions");
    if (scale > 0.0f && meshRenderer != nullptr && wire != nullptr && lightmapIndex >= 0 && meshRenderer->GetCachedMesh() != nullptr)
    {
        Vector4f st(1, 1, 0, 0);
        if (lightmapIndex == 1)
            st = meshRenderer->GetLightmapST(true);
        else if (lightmapIndex == 0)
            st = meshRenderer->GetLightmapST(false);
        SetLightmapST(*device, st);
        wire->SetColor(colourName, ColorRGBA(125.0f / 255, 176.0f / 255, 250.0f / 255, 95.0f / 255));
        wire->SetFloat(PropertyNameToID("_StaticUV1"), lightmapIndex == 0 ? 1.0f : 0.0f);
        GlobalShaderState* state = GetGlobalShaderState();
        const ChannelAssigns* channels = state != nullptr ? wire->SetPass(0, *state, wire->GetShader()->GetActiveSubShaderIndex()) : nullptr;
        if (channels != nullptr && !GetGraphicsCaps().usesOpenGLES)
        {
            device->SetWireframe(true);
            Mesh& mesh = *meshRenderer->GetCachedMesh();
            for (uint32_t subset = 0; subset < mesh.GetSubMeshCount(); ++subset)
                DrawSubMesh(*channels, mesh, int32_t(subset), nullptr);
            device->SetWireframe(false);
        }
    }
    device->SetViewport(viewport);
    device->SetWorldMatrix(world);
    device->SetViewMatrix(view);
    device->SetProjectionMatrix(projection);
    return true;
}

void DrawGIDebugBounds(const AABB& bounds)
{
    GfxDevice* device = GetGfxDevice();
    Vexel::Material* colour = DebugMaterial(s_Colour, "Unlit/Color");
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || colour == nullptr || state == nullptr)
        return;
    const Matrix4x4f world = device->GetWorldMatrix();
    device->SetWorldMatrix(Matrix4x4f::identity);
    colour->SetColor(PropertyNameToID("_Color"), ColorRGBA(125.0f / 255, 176.0f / 255, 250.0f / 255, 95.0f / 255));
    const ChannelAssigns* channels = colour->SetPass(0, *state, colour->GetShader()->GetActiveSubShaderIndex());
    if (channels != nullptr)
    {
        const Vector3f c = bounds.m_Center, e = bounds.m_Extent * 1.01f;
        auto corner = [&](int i) { return Vector3f(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z)); };
        device->ImmediateBegin(kPrimitiveLines, channels);
        for (int a = 0; a < 8; ++a)
            for (int bit = 1; bit < 8; bit <<= 1)
                if ((a & bit) == 0)
                {
                    const Vector3f p = corner(a), q = corner(a | bit);
                    device->ImmediateVertex(p.x, p.y, p.z);
                    device->ImmediateVertex(q.x, q.y, q.z);
                }
        device->ImmediateEnd();
    }
    device->SetWorldMatrix(world);
}
