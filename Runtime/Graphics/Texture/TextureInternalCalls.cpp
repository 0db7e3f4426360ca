#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include <atomic>
#include <cstring>
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
Texture& SelfTexture(const void* managed) { return ScriptingObjectToNative<Texture>(managed); }

std::atomic<bool> s_ScreenReadAllowed{true};

// A script's float coordinate truncated toward zero, NaN as 0 and out-of-range values saturated.
int32_t TruncateCoordinate(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return int32_t(value);
}

Texture2D& ReadableTexture2D(const void* managed)
{
    Texture2D& texture = ScriptingObjectToNative<Texture2D>(managed);
    if (!texture.IsReadable())
        ScriptingRaiseEngineException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                                      "make the texture readable in the Texture Import Settings.",
                                      EscapeForLog(texture.GetName()).c_str());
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

    void INTERNAL_CALL_SetPixel(VexelEngine::Object_Instance* self, int32_t x, int32_t y, VexelEngine::Color* color)
    {
        ReadableTexture2D(self).SetPixel(0, x, y, ScriptingValue<ColorRGBA>(color));
    }

    ManagedArray* GetPixels(VexelEngine::Object_Instance* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                            int32_t miplevel)
    {
        Texture2D& texture = ReadableTexture2D(self);
        const int64_t count = int64_t(blockWidth) * blockHeight;
        // A negative or oversized block gets an empty array; GetPixels reports the rectangle.
        const int32_t length = blockWidth > 0 && blockHeight > 0 && count <= 0x7FFFFFFF ? int32_t(count) : 0;
        ManagedArray* colors = ScriptingArrayNew(GetCommonScriptingClasses().color, sizeof(ColorRGBA), length);
        if (colors == nullptr)
            return nullptr;
        ColorRGBA* out = length != 0 ? static_cast<ColorRGBA*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBA))) : nullptr;
        texture.GetPixels(x, y, blockWidth, blockHeight, miplevel, out, 0);
        return colors;
    }

    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable)
    {
        ReadableTexture2D(self).Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
    }

    void INTERNAL_CALL_ReadPixels(VexelEngine::Object_Instance* self, VexelEngine::Rect* source, int32_t destX, int32_t destY,
                                  ManagedBool recalculateMipMaps)
    {
        Texture2D& texture = ReadableTexture2D(self);
        if (!IsScriptScreenReadAllowed())
            ScriptingRaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without "
                                            "proper crossdomain.xml authorization");
        const Rectf& rect = ScriptingValue<Rectf>(source);
        GfxDevice* device = GetGfxDevice();
        texture.ReadPixels(0, TruncateCoordinate(rect.x), TruncateCoordinate(rect.y), TruncateCoordinate(rect.width),
                           TruncateCoordinate(rect.height), destX, destY, device != nullptr && device->GetReadbackFlipsImage(),
                           recalculateMipMaps != 0);
    }

    ManagedArray* EncodeToPNG(VexelEngine::Object_Instance* self)
    {
        Texture2D& texture = ReadableTexture2D(self);
        dynamic_array<uint8_t> bytes(kMemDynamicArray);
        if (!texture.EncodeToPNG(bytes))
            return nullptr;
        ManagedArray* array = ScriptingArrayNew(GetBuiltinScriptingClasses().systemByte, 1, int32_t(bytes.size()));
        if (array != nullptr && !bytes.empty())
            std::memcpy(ScriptingArrayElementPtr(array, 0, 1), bytes.data(), bytes.size());
        return array;
    }
}

bool IsScriptScreenReadAllowed() { return s_ScreenReadAllowed.load(std::memory_order_relaxed); }
void WithdrawScriptScreenReadPermission() { s_ScreenReadAllowed.store(false, std::memory_order_relaxed); }

void RegisterTextureInternalCalls() { VEXEL_TEXTURE_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
