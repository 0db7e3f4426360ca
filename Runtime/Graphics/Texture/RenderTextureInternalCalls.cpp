#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"

namespace
{
// The script's VexelEngine.RenderBuffer: the owning texture's instance id and the surface.
struct ScriptingRenderBuffer
{
    int32_t renderTextureInstanceID;
    RenderSurface* surface;
};

RenderTexture& SelfRenderTexture(const void* managed) { return ScriptingObjectToNative<RenderTexture>(managed); }

void WriteBuffer(VexelEngine::Object_Instance* self, VexelEngine::RenderBuffer* res, bool color)
{
    ScriptingRenderBuffer& buffer = *reinterpret_cast<ScriptingRenderBuffer*>(res);
    buffer = ScriptingRenderBuffer{0, nullptr};
    RenderTexture* texture = ScriptingObjectToNativeOrNull<RenderTexture>(self);
    if (texture == nullptr)
        return;
    buffer.renderTextureInstanceID = texture->GetInstanceID();
    texture->Create();
    buffer.surface = color ? texture->GetColorSurface() : texture->GetDepthSurface();
}
}

int32_t DepthFormatFromBits(int32_t bits) { return bits <= 0 ? 0 : (bits <= 16 ? 1 : 2); }

namespace Texture3DBindings
{
    void Internal_Create(VexelEngine::Object_Instance* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                         ManagedBool mipmap)
    {
        Texture3D* texture = static_cast<Texture3D*>(Object::Produce(kClassID_Texture3D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            ScriptingRaiseEngineException("Failed to create texture because of invalid parameters.");
        texture->SetDefaultValues();
        if (!texture->InitTexture(width, height, depth, format, mipmap != 0))
        {
            Object::DeleteObject(texture);
            ScriptingRaiseEngineException("Failed to create texture because of invalid parameters.");
        }
        BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), texture);
        texture->AwakeAfterLoad(4);
    }

    void SetPixels(VexelEngine::Object_Instance* self, ManagedArray* colors, int32_t miplevel)
    {
        Texture3D& texture = ScriptingObjectToNative<Texture3D>(self);
        const int32_t count = colors != nullptr ? GetScriptingArrayLength(colors) : 0;
        const ColorRGBA* elements = count > 0 ? static_cast<const ColorRGBA*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBA))) : nullptr;
        texture.SetPixels(count, elements, miplevel);
    }

    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps)
    {
        ScriptingObjectToNative<Texture3D>(self).Apply(updateMipmaps != 0);
    }
}

namespace RenderTextureBindings
{
    void Internal_CreateRenderTexture(VexelEngine::Object_Instance* rt)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(kClassID_RenderTexture, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            ScriptingRaiseEngineException("Failed to create texture because of invalid parameters.");
        texture->SetScriptOwned(true);
        texture->SetDefaultValues();
        BindManagedWrapper(reinterpret_cast<ScriptingObject>(rt), texture);
        texture->AwakeAfterLoad(4);
    }

    VexelEngine::Object_Instance* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format, int32_t readWrite,
                                               int32_t antiAliasing)
    {
        RenderTexture* texture =
            GetTemporaryRenderTexture(width, height, DepthFormatFromBits(depthBuffer), format, kTempBufferScriptOwned, readWrite, antiAliasing);
        return reinterpret_cast<VexelEngine::Object_Instance*>(GetManagedWrapper(texture));
    }

    void ReleaseTemporary(VexelEngine::Object_Instance* temp) { ReleaseTemporaryRenderTexture(ScriptingObjectToNativeOrNull<RenderTexture>(temp)); }
    int32_t Internal_GetWidth(VexelEngine::Object_Instance* mono) { return SelfRenderTexture(mono).GetWidth(); }
    void Internal_SetWidth(VexelEngine::Object_Instance* mono, int32_t width) { SelfRenderTexture(mono).SetWidth(width); }
    int32_t Internal_GetHeight(VexelEngine::Object_Instance* mono) { return SelfRenderTexture(mono).GetHeight(); }
    void Internal_SetHeight(VexelEngine::Object_Instance* mono, int32_t height) { SelfRenderTexture(mono).SetHeight(height); }
    void Internal_SetSRGBReadWrite(VexelEngine::Object_Instance* mono, ManagedBool sRGB) { SelfRenderTexture(mono).SetSRGBReadWrite(sRGB != 0); }
    void set_depth(VexelEngine::Object_Instance* self, int32_t value) { SelfRenderTexture(self).SetDepthFormat(DepthFormatFromBits(value)); }
    void set_isPowerOfTwo(VexelEngine::Object_Instance*, ManagedBool) {}
    int32_t get_format(VexelEngine::Object_Instance* self) { return SelfRenderTexture(self).GetColorFormat(); }
    void set_format(VexelEngine::Object_Instance* self, int32_t value) { SelfRenderTexture(self).SetColorFormat(value); }
    ManagedBool INTERNAL_CALL_Create(VexelEngine::Object_Instance* self) { return ScriptingBool(SelfRenderTexture(self).Create()); }
    void INTERNAL_CALL_Release(VexelEngine::Object_Instance* self) { SelfRenderTexture(self).Release(); }
    void INTERNAL_CALL_DiscardContents(VexelEngine::Object_Instance* self) { SelfRenderTexture(self).DiscardContents(); }
    void INTERNAL_CALL_MarkRestoreExpected(VexelEngine::Object_Instance* self) { SelfRenderTexture(self).MarkRestoreExpected(); }
    void GetColorBuffer(VexelEngine::Object_Instance* self, VexelEngine::RenderBuffer* res) { WriteBuffer(self, res, true); }
    void GetDepthBuffer(VexelEngine::Object_Instance* self, VexelEngine::RenderBuffer* res) { WriteBuffer(self, res, false); }
    void set_active(VexelEngine::Object_Instance* value) { RenderTexture::SetActive(ScriptingObjectToNativeOrNull<RenderTexture>(value), 0, -1, 0); }
}
