// The texture library's rows of the internal-call list (its binding block in InternalCallList.h):
// the Texture sizes, sampler settings and texel size, Texture2D creation, pixels, Apply, the
// read-back of the active target and PNG encoding. The player registers them at start-up, before
// any managed code runs. The pixel calls raise the readability exception for a texture that is
// not readable.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

class Texture2D;

namespace TextureBindings
{
    int32_t Internal_GetWidth(VexelEngine::Object_Instance* texture);
    int32_t Internal_GetHeight(VexelEngine::Object_Instance* texture);
    void SetFilterMode(VexelEngine::Object_Instance* self, int32_t value);
    void SetAnisoLevel(VexelEngine::Object_Instance* self, int32_t value);
    void SetWrapMode(VexelEngine::Object_Instance* self, int32_t value);
    void GetTexelSize(VexelEngine::Object_Instance* self, VexelEngine::Vector2* value);
    // Raises "Failed to create texture because of invalid parameters." when the texture refuses
    // the size or format; no object is left behind.
    void Internal_Create(VexelEngine::Object_Instance* mono, int32_t width, int32_t height, int32_t format, ManagedBool mipmap,
                         ManagedBool linear, intptr_t nativeTexture);
    // Level 0 of image 0.
    void INTERNAL_CALL_SetPixel(VexelEngine::Object_Instance* self, int32_t x, int32_t y, VexelEngine::Color* color);
    // A new Color array of blockWidth x blockHeight elements.
    ManagedArray* GetPixels(VexelEngine::Object_Instance* self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                            int32_t miplevel);
    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable);
    // Raises SecurityException once the screen-read permission is withdrawn. The rectangle is
    // truncated toward zero; the device's read-back flip flag is passed on.
    void INTERNAL_CALL_ReadPixels(VexelEngine::Object_Instance* self, VexelEngine::Rect* source, int32_t destX, int32_t destY,
                                  ManagedBool recalculateMipMaps);
    // A new byte array with the PNG file, or null when encoding fails.
    ManagedArray* EncodeToPNG(VexelEngine::Object_Instance* self);
}

// VexelEngine.Texture3D: creation raises the creation exception for refused parameters; SetPixels
// has no readability gate (a volume texture keeps its voxels).
namespace Texture3DBindings
{
    void Internal_Create(VexelEngine::Object_Instance* mono, int32_t width, int32_t height, int32_t depth, int32_t format,
                         ManagedBool mipmap);
    void SetPixels(VexelEngine::Object_Instance* self, ManagedArray* colors, int32_t miplevel);
    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps);
}

// VexelEngine.RenderTexture. A script's render texture is script-owned; depth bits map to depth
// formats (0 or less none, up to 16 a 16-bit buffer, above a 24-bit one). The colour and depth
// buffers of a null or destroyed texture are empty (no exception).
namespace RenderTextureBindings
{
    void Internal_CreateRenderTexture(VexelEngine::Object_Instance* rt);
    VexelEngine::Object_Instance* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, int32_t format, int32_t readWrite,
                                               int32_t antiAliasing);
    void ReleaseTemporary(VexelEngine::Object_Instance* temp);
    int32_t Internal_GetWidth(VexelEngine::Object_Instance* mono);
    void Internal_SetWidth(VexelEngine::Object_Instance* mono, int32_t width);
    int32_t Internal_GetHeight(VexelEngine::Object_Instance* mono);
    void Internal_SetHeight(VexelEngine::Object_Instance* mono, int32_t height);
    void Internal_SetSRGBReadWrite(VexelEngine::Object_Instance* mono, ManagedBool sRGB);
    void set_depth(VexelEngine::Object_Instance* self, int32_t value);
    void set_isPowerOfTwo(VexelEngine::Object_Instance* self, ManagedBool value);
    int32_t get_format(VexelEngine::Object_Instance* self);
    void set_format(VexelEngine::Object_Instance* self, int32_t value);
    ManagedBool INTERNAL_CALL_Create(VexelEngine::Object_Instance* self);
    void INTERNAL_CALL_Release(VexelEngine::Object_Instance* self);
    void INTERNAL_CALL_DiscardContents(VexelEngine::Object_Instance* self);
    void INTERNAL_CALL_MarkRestoreExpected(VexelEngine::Object_Instance* self);
    void GetColorBuffer(VexelEngine::Object_Instance* self, VexelEngine::RenderBuffer* res);
    void GetDepthBuffer(VexelEngine::Object_Instance* self, VexelEngine::RenderBuffer* res);
    void set_active(VexelEngine::Object_Instance* value);
}

// The depth-buffer format of a script's depth-bit count.
int32_t DepthFormatFromBits(int32_t bits);

// VexelEngine.WWW::GetTexture: a new texture made at run time into which the downloaded PNG or
// JPEG bytes are decoded (none while the download is not complete); a texture from a download
// without access permission is not readable and withdraws the screen-read permission.
namespace WWWScriptBindings
{
    VexelEngine::Object_Instance* GetTexture(VexelEngine::WWW_Instance* self, ManagedBool markNonReadable);
}

// The process-wide screen-read permission of ReadPixels: true from start-up until a downloaded
// texture is used without permission, then never again.
bool IsScriptScreenReadAllowed();
void WithdrawScriptScreenReadPermission();

// The engine half of a script's new Texture2D: created, given its defaults and initialised; null,
// with the object deleted again, when InitTexture refuses.
Texture2D* CreateTexture2DForScript(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, intptr_t nativeTexture);

void RegisterTextureInternalCalls();
