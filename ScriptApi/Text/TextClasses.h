// VexelEngine.Font (glyph requests and queries, its names and material, and the texture-rebuilt
// notification the engine raises), the CharacterInfo record it fills, and VexelEngine.TextMesh
// (text and colour). Engine operations are rows of Runtime/Mono/ScriptingAPI/InternalCallList.h.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    struct Font_Instance : Object_Instance
    {
        ManagedDelegate* m_FontTextureRebuildCallback;  // Font/TextureRebuildCallback or null
    };
    struct Font_Statics
    {
        ManagedDelegate* textureRebuilt;  // System.Action`1 taking the font, or null
    };
    struct TextMesh_Instance : Component_Instance
    {
    };

    // The glyph record GetCharacterInfo fills (the engine writes it field by field).
    struct CharacterInfo
    {
        int32_t index;
        Rect uv;
        Rect vert;
        float width;
        int32_t size;
        int32_t style;  // FontStyle
        ManagedBool flipped;
    };
    static_assert(offsetof(CharacterInfo, uv) == 4 && offsetof(CharacterInfo, vert) == 20 && offsetof(CharacterInfo, width) == 36 &&
                  offsetof(CharacterInfo, size) == 40 && offsetof(CharacterInfo, style) == 44 && offsetof(CharacterInfo, flipped) == 48 &&
                  sizeof(CharacterInfo) == 52);

    // The glyph accessors (integers truncated toward zero): the pen-relative pixel bounds from
    // vert, the advance from width, and the texture corners from uv, the bottom-right and top-left
    // ones swapped for a glyph stored rotated (flipped). The _Boxed forms take a boxed value.
    int32_t CharacterInfo_get_advance(CharacterInfo* self, const MethodRecord* method);
    int32_t CharacterInfo_get_minX(CharacterInfo* self, const MethodRecord* method);
    int32_t CharacterInfo_get_maxX(CharacterInfo* self, const MethodRecord* method);
    int32_t CharacterInfo_get_minY(CharacterInfo* self, const MethodRecord* method);
    int32_t CharacterInfo_get_maxY(CharacterInfo* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvBottomLeft(CharacterInfo* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvBottomRight(CharacterInfo* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvTopRight(CharacterInfo* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvTopLeft(CharacterInfo* self, const MethodRecord* method);
    int32_t CharacterInfo_get_advance_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t CharacterInfo_get_minX_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t CharacterInfo_get_maxX_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t CharacterInfo_get_minY_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t CharacterInfo_get_maxY_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvBottomLeft_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvBottomRight_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvTopRight_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    Vector2 CharacterInfo_get_uvTopLeft_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    // The obsolete messages of the fields uv, vert, width and flipped.
    extern const char* const kCharacterInfoObsoleteMessages[4];

    extern ManagedClassRecord Font_Class;
    extern ManagedClassRecord TextureRebuildCallback_Class;
    extern ManagedClassRecord CharacterInfo_Class;
    extern ManagedClassRecord TextMesh_Class;

    ManagedObjectHeader* Font_get_material(Font_Instance* self, const MethodRecord* method);
    ManagedBool Font_HasCharacter(Font_Instance* self, uint16_t character, const MethodRecord* method);
    ManagedArray* Font_get_fontNames(Font_Instance* self, const MethodRecord* method);
    void Font_RequestCharactersInTexture(Font_Instance* self, ManagedString* characters, int32_t size, int32_t style, const MethodRecord* method);
    ManagedBool Font_GetCharacterInfo(Font_Instance* self, uint16_t character, CharacterInfo* info, int32_t size, int32_t style,
                                      const MethodRecord* method);
    // Obsolete: "Font.textureRebuildCallback has been deprecated. Use Font.textureRebuilt instead."
    void Font_set_textureRebuildCallback(Font_Instance* self, ManagedDelegate* value, const MethodRecord* method);
    void Font_add_textureRebuilt(void*, ManagedDelegate* handler, const MethodRecord* method);
    void Font_remove_textureRebuilt(void*, ManagedDelegate* handler, const MethodRecord* method);
    // Called by the engine after the font's glyph texture was rebuilt: the static event with the
    // font, then (a null font raises NullReferenceException first) the font's own callback.
    void Font_InvokeTextureRebuilt_Internal(void*, Font_Instance* font, const MethodRecord* method);

    void TextMesh_set_text(TextMesh_Instance* self, ManagedString* value, const MethodRecord* method);
    Color TextMesh_get_color(TextMesh_Instance* self, const MethodRecord* method);
    void TextMesh_set_color(TextMesh_Instance* self, Color value, const MethodRecord* method);
}
