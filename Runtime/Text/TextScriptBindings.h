// The engine side of the script classes VexelEngine.Font and VexelEngine.TextMesh: the text
// library's rows of the internal-call list (its binding block), which RegisterTextInternalCalls
// registers; the player runs it at start-up. A null or destroyed script object raises the script's
// NullReferenceException.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Math/Rect.h"

namespace VexelEngine
{
    struct CharacterInfo;
    struct Color;
}

void RegisterTextInternalCalls();

// The script value type VexelEngine.CharacterInfo as the engine writes it, field by field.
struct ScriptingCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;  // the advance, tracking included
    int32_t size;
    int32_t style;
    ManagedBool flipped;
};
static_assert(offsetof(ScriptingCharacterInfo, uv) == 4 && offsetof(ScriptingCharacterInfo, vert) == 20 &&
              offsetof(ScriptingCharacterInfo, width) == 36 && offsetof(ScriptingCharacterInfo, flipped) == 48 &&
              sizeof(ScriptingCharacterInfo) == 52);

namespace TextMeshScriptBindings
{
    void set_text(ManagedObjectHeader* self, ManagedString* value);
    // Each byte of the colour over 255.
    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value);
    // Each channel clamped to 0..1, times 255, rounded.
    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value);
}

namespace FontScriptBindings
{
    // The default material's script object, null when it does not resolve.
    ManagedObjectHeader* get_material(ManagedObjectHeader* self);
    ManagedBool HasCharacter(ManagedObjectHeader* self, uint16_t character);
    ManagedArray* get_fontNames(ManagedObjectHeader* self);
    void RequestCharactersInTexture(ManagedObjectHeader* self, ManagedString* characters, int32_t size, int32_t style);
    // False, leaving the info alone, when the glyph is not in the texture at that size and style.
    ManagedBool GetCharacterInfo(ManagedObjectHeader* self, uint16_t character, VexelEngine::CharacterInfo* info, int32_t size, int32_t style);
}
