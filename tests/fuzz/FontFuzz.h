// The font fuzz input: one byte choosing the form (bit 0: a serialized Font object, else a font
// file given to a dynamic font), the style of the requests (bits 1-2) and the pixel scale (bit 3:
// four pixels a point), then the bytes.
#pragma once
#include <cstdint>
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Text/TextClassList.h"
#include "tests/Common/ObjectClassRegistration.h"

enum : uint8_t
{
    kFontFuzzSerialized = 1,
    kFontFuzzLargePixels = 8
};

// The object library's classes, textures, shaders and materials (a font refers to its material)
// and Font, with their transfers and class callbacks (FreeType comes up with the font class).
inline void RegisterFontFuzzClasses()
{
    RegisterObjectClassesWithTransfers();
    VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Font, &Font::InitializeClass, nullptr, &Font::CleanupClass)
    Object::InitializeAllClasses();
    Object::CallInitializeClassCallbacks();
}
