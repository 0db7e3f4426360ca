#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include <algorithm>
#include "Runtime/Camera/CameraScriptBindings.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/GLImmediateBindings.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/ComputeBuffer.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
constexpr int32_t kMaxRenderBuffers = 8;

bool FromScreen(const GraphicsRenderBuffer& buffer) { return buffer.surface->backBuffer != 0; }

Vexel::Material& BlitMaterial(const void* managed)
{
    Vexel::Material* material = ScriptingObjectToNativeOrNull<Vexel::Material>(managed);
    if (material == nullptr)
        ScriptingRaiseArgumentException("material is null");
    return *material;
}

const ComputeBuffer* NativeBuffer(ManagedObjectHeader* buffer)
{
    return buffer != nullptr ? static_cast<const ComputeBuffer*>(static_cast<ScriptingNativeRecordWrapper*>(buffer)->nativeRecord) : nullptr;
}
}

namespace Graphics
{
void DrawProcedural(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    if (instanceCount > 1 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->DrawNullGeometry(topology, vertexCount, instanceCount);
    const int32_t vertices = vertexCount * std::max(instanceCount, 1);
    device->GetFrameStats().AddDrawCall(vertices, vertices, 1);
}

void DrawProceduralIndirect(int32_t topology, uint32_t bufferHandle, int32_t argumentOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.hasComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (bufferHandle == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->DrawNullGeometryIndirect(topology, ComputeBufferID(bufferHandle), uint32_t(std::max(argumentOffset, 0)));
    device->GetFrameStats().AddDrawCall(1, 1, 1);
}

const char* CheckRenderTargetBuffers(int32_t colorCount, const GraphicsRenderBuffer* colors, const GraphicsRenderBuffer* depth)
{
    if (colorCount <= 0 || colors == nullptr)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    if (depth == nullptr || depth->surface == nullptr)
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    const int32_t count = std::min(colorCount, kMaxRenderBuffers);
    for (int32_t i = 0; i < count; ++i)
    {
        if (colors[i].surface == nullptr)
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        if (colors[0].surface != nullptr && FromScreen(colors[i]) != FromScreen(colors[0]))
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and from-Screen RenderBuffers.";
        if (FromScreen(colors[i]) != FromScreen(*depth))
            return FromScreen(colors[i]) ? "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from RenderTexture"
                                         : "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from RenderTexture";
    }
    return nullptr;
}

void SetRenderTargetBuffers(int32_t colorCount, const GraphicsRenderBuffer* colors, const GraphicsRenderBuffer& depth, int32_t mipLevel,
                            int32_t cubeFace)
{
    VEXEL_ASSERT(colorCount <= kMaxRenderBuffers);
    const int32_t given = std::clamp(colorCount, 0, kMaxRenderBuffers);
    // The surfaces' pending actions are taken off them whatever the outcome.
    uint8_t loads[kMaxRenderBuffers] = {}, stores[kMaxRenderBuffers] = {};
    for (int32_t i = 0; i < given; ++i)
        if (RenderSurface* surface = colors[i].surface)
        {
            loads[i] = surface->loadAction;
            stores[i] = surface->storeAction;
            surface->loadAction = surface->storeAction = 0;
        }
    uint8_t depthLoad = 0, depthStore = 0;
    if (depth.surface != nullptr)
    {
        depthLoad = depth.surface->loadAction;
        depthStore = depth.surface->storeAction;
        depth.surface->loadAction = depth.surface->storeAction = 0;
    }

    const int32_t count = GetGraphicsCaps().hasRenderTextures ? given : 0;
    RenderTexture* textures[kMaxRenderBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
        textures[i] = PPtr<RenderTexture>(colors[i].renderTextureID).Get();
    if (count == 0 || textures[0] == nullptr || textures[0]->GetColorSurface() == nullptr ||
        textures[0]->GetColorSurface()->backBuffer != 0)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    // The actions go back onto the surfaces, from where the set-up of the active targets takes them.
    RenderSurface* surfaces[kMaxRenderBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        surfaces[i] = colors[i].surface;
        surfaces[i]->loadAction = loads[i];
        surfaces[i]->storeAction = stores[i];
    }
    depth.surface->loadAction = depthLoad;
    depth.surface->storeAction = depthStore;
    RenderTexture::SetActiveSurfaces(count, surfaces, depth.surface, textures, mipLevel, cubeFace, 0);
}
}

namespace GraphicsBindings
{
void INTERNAL_CALL_Internal_DrawMeshNow2(Object_Instance* mesh, Matrix4x4* matrix, int32_t materialIndex)
{
    // A pass whose shader has lost its parsed form has no channels left to draw with.
    const ScriptMaterialPass& pass = GetScriptMaterialPass();
    if (PPtr<Vexel::Material>(pass.material).Get() == nullptr || pass.channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    Mesh& native = ScriptingObjectToNative<Mesh>(mesh);
    DrawMeshNow(*pass.channels, native, ScriptingValue<Matrix4x4f>(matrix), materialIndex);
}

void Blit(Object_Instance* source, Object_Instance* dest)
{
    Graphics::BlitCopy(ScriptingObjectToNativeOrNull<Texture>(source), ScriptingObjectToNativeOrNull<RenderTexture>(dest));
}

void Internal_BlitMaterial(Object_Instance* source, Object_Instance* dest, Object_Instance* material, int32_t pass, ManagedBool setRT)
{
    Vexel::Material& native = BlitMaterial(material);
    Graphics::Blit(ScriptingObjectToNativeOrNull<Texture>(source), ScriptingObjectToNativeOrNull<RenderTexture>(dest), &native, pass, setRT != 0, -1, Vector2f(1.0f, 1.0f),
                   Vector2f(0.0f, 0.0f));
}

void Internal_BlitMultiTap(Object_Instance* source, Object_Instance* dest, Object_Instance* material, ManagedArray* offsets)
{
    Vexel::Material& native = BlitMaterial(material);
    if (offsets == nullptr)
        ScriptingRaiseArgumentException("offsets is null");
    static_assert(sizeof(Vector2f) == 8);
    Graphics::BlitMultiTap(ScriptingObjectToNativeOrNull<Texture>(source), ScriptingObjectToNativeOrNull<RenderTexture>(dest), &native, offsets->GetLength(),
                           offsets->Data<Vector2f>(), -1);
}

void Internal_SetRTSimple(VexelEngine::RenderBuffer* color, VexelEngine::RenderBuffer* depth, int32_t mipLevel, int32_t cubeFace)
{
    // The script's RenderBuffer has the layout of GraphicsRenderBuffer.
    const GraphicsRenderBuffer* colorBuffer = reinterpret_cast<const GraphicsRenderBuffer*>(color);
    const GraphicsRenderBuffer* depthBuffer = reinterpret_cast<const GraphicsRenderBuffer*>(depth);
    if (const char* message = Graphics::CheckRenderTargetBuffers(colorBuffer != nullptr ? 1 : 0, colorBuffer, depthBuffer))
        ScriptingRaiseArgumentException("%s", message);
    Graphics::SetRenderTargetBuffers(1, colorBuffer, *depthBuffer, mipLevel, cubeFace);
}

void Internal_SetNullRT() { RenderTexture::SetActive(nullptr, 0, -1, 0); }

void DrawProceduralIndirect(int32_t topology, ManagedObjectHeader* buffer, int32_t argumentOffset)
{
    const ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
    {
        ErrorString("Graphics.DrawProceduralIndirect with null buffer");
        return;
    }
    Graphics::DrawProceduralIndirect(topology, uint32_t(native->GetBufferID()), argumentOffset);
}

void ClearRandomWriteTargets()
{
    if (GfxDevice* device = GetGfxDevice())
        device->ClearRandomWriteTargets();
}

void Internal_SetRandomWriteTargetBuffer(int32_t index, ManagedObjectHeader* buffer)
{
    const ComputeBuffer* native = NativeBuffer(buffer);
    if (native == nullptr)
        ScriptingRaiseNullReferenceException("GetRef");
    if (GfxDevice* device = GetGfxDevice())
        device->SetRandomWriteTargetBuffer(index, native->GetBufferID());
}
}

void RegisterGraphicsInternalCalls()
{
    VEXEL_RENDER_LOOPS_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
