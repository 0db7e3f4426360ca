#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
Texture& SelfTexture(const void* managed) { return ScriptingObjectToNative<Texture>(managed); }

Texture2D& ReadableTexture2D(const void* managed)
{
    Texture2D& texture = ScriptingObjectToNative<Texture2D>(managed);
    if (!texture.IsReadable())
        ScriptingRaiseEngineException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                                      "make the texture readable in the Texture Import Settings.",
                                      texture.GetName());
    return texture;
}
}

Texture2D* CreateTexture2DForScript(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, intptr_t nativeTexture)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetDefaultValues();
    if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipMapsWanted : 0, 1, -1, nativeTexture))
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    // Gamma storage (sRGB-encoded data) unless the script asks for linear data.
    texture->SetStoredColorSpace(linear ? 0 : 1);
    return texture;
}

namespace TextureBindings
{
    int32_t Internal_GetWidth(VexelEngine::Object_Instance* texture) { return SelfTexture(texture).GetStoredWidth(); }
    int32_t Internal_GetHeight(VexelEngine::Object_Instance* texture) { return SelfTexture(texture).GetStoredHeight(); }
    void SetFilterMode(VexelEngine::Object_Instance* self, int32_t value) { SelfTexture(self).SetFilterMode(value); }
    void SetAnisoLevel(VexelEngine::Object_Instance* self, int32_t value) { SelfTexture(self).SetAnisoLevel(value); }
    void SetWrapMode(VexelEngine::Object_Instance* self, int32_t value) { SelfTexture(self).SetWrapMode(value); }

    void GetTexelSize(VexelEngine::Object_Instance* self, VexelEngine::Vector2* value)
    {
        const Texture& texture = SelfTexture(self);
        ScriptingValue<Vector2f>(value) = Vector2f(texture.GetTexelSizeX(), texture.GetTexelSizeY());
    }

    void Internal_Create(VexelEngine::Object_Instance* mono, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                         ManagedBool linear, intptr_t nativeTexture)
    {
        Texture2D* texture = CreateTexture2DForScript(width, height, format, mipmap != 0, linear != 0, nativeTexture);
        if (texture == nullptr)
            ScriptingRaiseEngineException("Failed to create texture because of invalid parameters.");
        BindManagedWrapper(reinterpret_cast<ScriptingObject>(mono), texture);
        texture->AwakeAfterLoad(4);
    }

    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable)
    {
        ReadableTexture2D(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
    }
}

void RegisterTextureInternalCalls() { VEXEL_TEXTURE_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
