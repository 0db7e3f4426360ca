// The texture library's rows of the internal-call list (its binding block in InternalCallList.h):
// the Texture sizes, sampler settings and texel size, Texture2D creation and Apply. The player
// registers them at start-up, before any managed code runs.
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
    // Raises for a texture that is not readable.
    void Apply(VexelEngine::Object_Instance* self, ManagedBool updateMipmaps, ManagedBool makeNoLongerReadable);
}

// The engine half of a script's new Texture2D: created, given its defaults and initialised; null,
// with the object deleted again, when InitTexture refuses.
Texture2D* CreateTexture2DForScript(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, intptr_t nativeTexture);

void RegisterTextureInternalCalls();
