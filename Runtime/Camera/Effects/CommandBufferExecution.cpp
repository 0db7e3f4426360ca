// The replay half of the command buffers (Runtime/Graphics/RenderingCommandBuffer.h): it draws
// through the cameras, blits and the temporary texture pool, so it is the render loops'.
#include "Runtime/Graphics/RenderingCommandBuffer.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

using Vexel::Material;

namespace
{
constexpr int32_t kMaxTargets = 8;
constexpr int32_t kLastBuiltinType = 14;
constexpr int32_t kShadowMapFormat = 3;

// Payload sizes by kind (the property block of kinds 1 to 3 follows).
constexpr size_t kPayloadSizes[kRenderCommandKindCount] = {12, 80, 88, 88, 20, 120, 32, 28, 32, 4, 8, 20, 68, 16, 16, 16};

size_t Align(size_t offset, size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

template<class T> T Read(const uint8_t* payload, size_t offset)
{
    T value;
    std::memcpy(&value, payload + offset, sizeof(T));
    return value;
}

Matrix4x4f ReadMatrix(const uint8_t* payload, size_t offset)
{
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, payload + offset, sizeof(float) * 16);
    return matrix;
}

Camera* CurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

// The passes a draw command selects: every pass for -1, else the one pass when in range.
bool SelectPasses(Material& material, int32_t pass, const char* command, int32_t& first, int32_t& last)
{
    const int32_t count = material.GetPassCount();
    if (pass == -1)
    {
        first = 0;
        last = count;
        return true;
    }
    if (pass < 0 || pass >= count)
    {
        LogMessageOnce(FormatString("RenderingCommandBuffer: invalid pass index %i in %s", pass, command), kLogModeError, 0);
        return false;
    }
    first = pass;
    last = pass + 1;
    return true;
}
}

bool RenderingCommandBuffer::ResolveRenderTexture(int32_t builtinType, int32_t nameID, const char* context, RenderTexture*& texture)
{
    if (builtinType <= 0 || builtinType > kLastBuiltinType)
    {
        if (nameID == -1)
            return true;
        for (const TemporaryTextureEntry& entry : m_Temporaries)
            if (entry.nameID == nameID && entry.texture != nullptr)
            {
                texture = entry.texture;
                return true;
            }
        FastPropertyName name;
        name.index = nameID;
        LogMessageOnce(FormatString("CommandBuffer: temporary render texture %s not found while executing %s (%s)", name.GetName(),
                                    m_Name.c_str(), context),
                       kLogModeScriptingWarning, 0);
        texture = nullptr;
        return false;
    }
    Camera* camera = CurrentCamera();
    texture = camera != nullptr ? camera->GetBuiltinTexture(builtinType) : nullptr;
    // Types 1 and 2 may be the back buffer.
    if (texture != nullptr || builtinType <= 2)
        return true;
    LogMessageOnce(FormatString("CommandBuffer: built-in render texture type %i not found while executing %s (%s)", builtinType,
                                m_Name.c_str(), context),
                   kLogModeScriptingWarning, 0);
    return false;
}

void RenderingCommandBuffer::ReleaseTemporaryTextures()
{
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    for (const TemporaryTextureEntry& entry : m_Temporaries)
        if (pool != nullptr)
            pool->ReleaseTempBuffer(entry.texture);
    m_Temporaries.clear();
}

void RenderingCommandBuffer::Execute(GlobalShaderState& state)
{
    GfxDevice* device = GetGfxDevice();
    if (m_Stream.empty() || device == nullptr)
        return;
    const DeviceMatrixScope matrices(*device);
    const int32_t savedCount = std::min(device->GetActiveRenderSurfaceCount(), kMaxTargets);
    RenderSurface* savedColors[kMaxTargets] = {};
    RenderTexture* savedTextures[kMaxTargets] = {};
    for (int32_t i = 0; i < savedCount; ++i)
    {
        savedColors[i] = device->GetActiveRenderColorSurface(i);
        savedTextures[i] = RenderTexture::GetActive(i);
    }
    RenderSurface* savedDepth = device->GetActiveRenderDepthSurface();
    const int32_t savedFace = device->GetActiveCubeFace();
    const uint8_t savedStencil = state.stencilAllowed;
    state.stencilAllowed = 1;
    bool targetsChanged = false;
    RenderTexture* shadowMap = nullptr;
    int32_t shadowMapFilter = 0;

    const uint8_t* data = m_Stream.data();
    const size_t size = m_Stream.size();
    int32_t previous = kRenderCommandKindCount;
    size_t at = 0;
    while (at < size)
    {
        at = Align(at, 4);
        if (at + 4 > size)
            break;
        const int32_t kind = Read<int32_t>(data, at);
        if (kind < 0 || kind >= kRenderCommandKindCount)
        {
            LogMessageOnce(FormatString("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", kind, previous, m_Name.c_str()),
                           kLogModeError, 0);
            break;
        }
        const size_t payloadAt = Align(at + 4, kind == kRenderCommandInvokePluginCallback ? 8 : 4);
        size_t end = payloadAt + kPayloadSizes[kind];
        if (end > size)
        {
            LogMessageOnce(FormatString("RenderingCommandBuffer: command %d runs past the end of %s", kind, m_Name.c_str()), kLogModeError, 0);
            break;
        }
        const uint8_t* p = data + payloadAt;
        if (kind >= kRenderCommandDrawMesh && kind <= kRenderCommandDrawProceduralIndirect)
        {
            const size_t blockSize = size_t(std::max(Read<int32_t>(p, kind == kRenderCommandDrawMesh ? 76 : 84), 0));
            end = Align(end, 4) + Align(blockSize, 4);
            if (end > size)
            {
                LogMessageOnce(FormatString("RenderingCommandBuffer: command %d runs past the end of %s", kind, m_Name.c_str()), kLogModeError, 0);
                break;
            }
        }

        switch (kind)
        {
            case kRenderCommandDrawRenderer:
            {
                Renderer* renderer = dynamic_pptr_cast<Renderer>(PPtr<Object>(Read<int32_t>(p, 0)).Get());
                Material* material = PPtr<Material>(Read<int32_t>(p, 4)).Get();
                int32_t first, last;
                if (renderer == nullptr || material == nullptr || material->GetShader() == nullptr ||
                    !SelectPasses(*material, Read<int16_t>(p, 10), "DrawRenderer", first, last))
                    break;
                renderer->GetWorldAABB();  // refreshes dirty transform information
                const TransformInfo& info = renderer->GetTransformInfo();
                device->SetWorldMatrixAndType(info.worldMatrix, info.transformType);
                const int32_t subMesh = Read<int16_t>(p, 8);
                for (int32_t pass = first; pass < last; ++pass)
                    if (const ChannelAssigns* channels = material->SetPass(pass, state, 0))
                        renderer->Render(renderer->GetSubMeshIndex(subMesh), *channels);
                break;
            }
            case kRenderCommandDrawMesh:
            case kRenderCommandDrawProcedural:
            case kRenderCommandDrawProceduralIndirect:
            {
                // The property block is skipped: no recorder writes one yet.
                Material* material = PPtr<Material>(Read<int32_t>(p, kind == kRenderCommandDrawMesh ? 68 : 64)).Get();
                Mesh* mesh = kind == kRenderCommandDrawMesh ? PPtr<Mesh>(Read<int32_t>(p, 64)).Get() : nullptr;
                const int32_t pass = kind == kRenderCommandDrawMesh ? Read<int16_t>(p, 74) : Read<int32_t>(p, 68);
                static const char* const kNames[] = {"DrawMesh", "DrawProcedural", "DrawProceduralIndirect"};
                int32_t first, last;
                if (material == nullptr || (kind == kRenderCommandDrawMesh && mesh == nullptr) ||
                    !SelectPasses(*material, pass, kNames[kind - kRenderCommandDrawMesh], first, last))
                    break;
                device->SetWorldMatrixAndType(ReadMatrix(p, 0), 1);
                for (int32_t i = first; i < last; ++i)
                {
                    const ChannelAssigns* channels = material->SetPass(i, state, 0);
                    if (channels == nullptr)
                        continue;
                    if (kind == kRenderCommandDrawMesh)
                        DrawSubMesh(*channels, *mesh, Read<int16_t>(p, 72), nullptr);
                    else if (kind == kRenderCommandDrawProcedural)
                        Graphics::DrawProcedural(Read<int32_t>(p, 72), Read<int32_t>(p, 76), Read<int32_t>(p, 80));
                    else
                        Graphics::DrawProceduralIndirect(Read<int32_t>(p, 72), uint32_t(Read<int32_t>(p, 76)), Read<int32_t>(p, 80));
                }
                break;
            }
            case kRenderCommandSetRenderTarget:
            {
                RenderTexture* texture = PPtr<RenderTexture>(Read<int32_t>(p, 0)).Get();
                if (ResolveRenderTexture(Read<int32_t>(p, 4), Read<int32_t>(p, 8), "SetRenderTarget", texture))
                {
                    RenderTexture::SetActive(texture, Read<int32_t>(p, 12), Read<int32_t>(p, 16), 0);
                    targetsChanged = true;
                }
                break;
            }
            case kRenderCommandSetMultipleRenderTargets:
            {
                const int32_t count = std::clamp(Read<int32_t>(p, 0), 0, kMaxTargets);
                RenderSurface* colors[kMaxTargets] = {};
                RenderTexture* textures[kMaxTargets] = {};
                bool resolved = count > 0;
                for (int32_t i = 0; i < count && resolved; ++i)
                {
                    RenderTexture* texture = PPtr<RenderTexture>(Read<int32_t>(p, 4 + 4 * size_t(i))).Get();
                    resolved = ResolveRenderTexture(Read<int32_t>(p, 36 + 4 * size_t(i)), Read<int32_t>(p, 68 + 4 * size_t(i)),
                                                    "SetRenderTarget color buffer", texture);
                    if (texture != nullptr)
                        texture = texture->EnsureCreated();
                    textures[i] = texture;
                    colors[i] = texture != nullptr ? texture->GetColorSurface() : device->GetBackBufferColorSurface();
                }
                RenderTexture* depthTexture = PPtr<RenderTexture>(Read<int32_t>(p, 100)).Get();
                if (resolved && ResolveRenderTexture(Read<int32_t>(p, 104), Read<int32_t>(p, 108), "SetRenderTarget depth buffer", depthTexture))
                {
                    if (depthTexture != nullptr)
                        depthTexture = depthTexture->EnsureCreated();
                    RenderSurface* depth = depthTexture != nullptr ? depthTexture->GetDepthSurface() : device->GetBackBufferDepthSurface();
                    RenderTexture::SetActiveSurfaces(count, colors, depth, textures, Read<int32_t>(p, 112), Read<int32_t>(p, 116), 0);
                    targetsChanged = true;
                }
                break;
            }
            case kRenderCommandBlit:
            {
                RenderTexture* source = PPtr<RenderTexture>(Read<int32_t>(p, 0)).Get();
                Texture* sourceTexture = PPtr<Texture>(Read<int32_t>(p, 0)).Get();
                RenderTexture* destination = PPtr<RenderTexture>(Read<int32_t>(p, 12)).Get();
                const int32_t sourceType = Read<int32_t>(p, 4), sourceName = Read<int32_t>(p, 8);
                if (!ResolveRenderTexture(sourceType, sourceName, "Blit source", source))
                    break;
                if (source != nullptr)
                    sourceTexture = source;
                if (!ResolveRenderTexture(Read<int32_t>(p, 16), Read<int32_t>(p, 20), "Blit destination", destination))
                    break;
                if (Material* material = PPtr<Material>(Read<int32_t>(p, 24)).Get())
                    Graphics::Blit(sourceTexture, destination, material, Read<int16_t>(p, 28), true, -1, Vector2f(1, 1), Vector2f(0, 0));
                else
                    Graphics::BlitCopy(sourceTexture, destination);
                targetsChanged = true;
                break;
            }
            case kRenderCommandClearTarget:
            {
                const ColorRGBA color(Read<float>(p, 0), Read<float>(p, 4), Read<float>(p, 8), Read<float>(p, 12));
                device->Clear(uint32_t(Read<int32_t>(p, 16)), color, Read<float>(p, 20), Read<int32_t>(p, 24));
                break;
            }
            case kRenderCommandAcquireTemporaryTexture:
            {
                TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
                RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(Read<int32_t>(p, 4), Read<int32_t>(p, 8), Read<int32_t>(p, 16),
                                                                               Read<int32_t>(p, 12), 0, Read<int32_t>(p, 24), Read<int32_t>(p, 28))
                                                         : nullptr;
                // The pool refuses some descriptions: nothing is named then, and later uses of the
                // name warn that it is missing.
                if (texture == nullptr)
                    break;
                texture->SetFilterMode(Read<int32_t>(p, 20));
                const int32_t nameID = Read<int32_t>(p, 0);
                state.properties.SetTexture(nameID, texture);
                if (m_Temporaries.size() == m_Temporaries.capacity())
                    m_Temporaries.reserve(m_Temporaries.capacity() == 0 ? 1 : m_Temporaries.capacity() * 2);
                m_Temporaries.push_back({nameID, texture});
                break;
            }
            case kRenderCommandReleaseTemporaryTexture:
            {
                const int32_t nameID = Read<int32_t>(p, 0);
                for (size_t i = 0; i < m_Temporaries.size(); ++i)
                    if (m_Temporaries[i].nameID == nameID)
                    {
                        if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
                            pool->ReleaseTempBuffer(m_Temporaries[i].texture);
                        m_Temporaries[i] = m_Temporaries[m_Temporaries.size() - 1];
                        m_Temporaries.pop_back();
                        break;
                    }
                break;
            }
            case kRenderCommandSetGlobalFloat: state.properties.SetFloat(Read<int32_t>(p, 0), Read<float>(p, 4)); break;
            case kRenderCommandSetGlobalVector:
                state.properties.SetVector(Read<int32_t>(p, 0), Vector4f(Read<float>(p, 4), Read<float>(p, 8), Read<float>(p, 12), Read<float>(p, 16)));
                break;
            case kRenderCommandSetGlobalMatrix: state.properties.SetMatrix(Read<int32_t>(p, 0), ReadMatrix(p, 4)); break;
            case kRenderCommandSetGlobalTexture:
            {
                RenderTexture* texture = PPtr<RenderTexture>(Read<int32_t>(p, 4)).Get();
                if (ResolveRenderTexture(Read<int32_t>(p, 8), Read<int32_t>(p, 12), "SetGlobalTexture", texture))
                    state.properties.SetTexture(Read<int32_t>(p, 0), texture);
                break;
            }
            case kRenderCommandSetShadowmapSampling:
            {
                RenderTexture* texture = PPtr<RenderTexture>(Read<int32_t>(p, 0)).Get();
                // A texture that is not a shadow map (or none) is left alone.
                if (!ResolveRenderTexture(Read<int32_t>(p, 4), Read<int32_t>(p, 8), "Shadowmap", texture) || texture == nullptr ||
                    texture->GetColorFormat() != kShadowMapFormat)
                    break;
                const int32_t mode = Read<int32_t>(p, 12);
                texture->SetShadowSamplingMode(mode);
                shadowMapFilter = texture->GetSettings().m_FilterMode;
                if (mode == 1)
                    texture->SetFilterMode(0);
                shadowMap = texture;
                break;
            }
            case kRenderCommandInvokePluginCallback:
                device->InvokePluginCallback(Read<GfxPluginCallback>(p, 0), Read<int32_t>(p, 8));
                break;
            default: break;
        }
        previous = kind;
        at = end;
    }

    if (shadowMap != nullptr)
    {
        shadowMap->SetShadowSamplingMode(0);
        shadowMap->SetFilterMode(shadowMapFilter);
    }
    if (targetsChanged)
        RenderTexture::SetActiveSurfaces(savedCount, savedColors, savedDepth, savedTextures, 0, savedFace, 0);
    state.stencilAllowed = savedStencil;
}

void CommandBufferEventLists::ReleaseTemporaryTexturesForEvents()
{
    for (int32_t i = 0; i < m_Count; ++i)
        for (RenderingCommandBuffer* buffer : m_Lists[i])
            buffer->ReleaseTemporaryTextures();
}

void ExecuteCommandBuffersForEvent(CommandBufferEventLists* lists, int32_t event, GlobalShaderState& state)
{
    if (lists == nullptr || event < 0 || event >= lists->GetCount())
        return;
    for (RenderingCommandBuffer* buffer : lists->GetList(event))
        buffer->Execute(state);
}
