#include "ScriptApi/Text/TextClasses.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Font_Class;
    ManagedClassRecord TextureRebuildCallback_Class;
    ManagedClassRecord CharacterInfo_Class;
    ManagedClassRecord TextMesh_Class;

    namespace
    {
        Font_Statics* FontStatics()
        {
            StaticConstructorGuard(&Font_Class);
            return static_cast<Font_Statics*>(Font_Class.staticFields);
        }

        void TextureRebuildCallback_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }
    }

    // Font ------------------------------------------------------------------------------------

    ManagedObjectHeader* Font_get_material(Font_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Font_get_material)(self); }

    ManagedBool Font_HasCharacter(Font_Instance* self, uint16_t character, const MethodRecord*)
    {
        return VEXEL_ICALL(Font_HasCharacter)(self, character);
    }

    ManagedArray* Font_get_fontNames(Font_Instance* self, const MethodRecord*) { return VEXEL_ICALL(Font_get_fontNames)(self); }

    void Font_RequestCharactersInTexture(Font_Instance* self, ManagedString* characters, int32_t size, int32_t style, const MethodRecord*)
    {
        VEXEL_ICALL(Font_RequestCharactersInTexture)(self, characters, size, style);
    }

    ManagedBool Font_GetCharacterInfo(Font_Instance* self, uint16_t character, CharacterInfo* info, int32_t size, int32_t style, const MethodRecord*)
    {
        return VEXEL_ICALL(Font_GetCharacterInfo)(self, character, info, size, style);
    }

    void Font_set_textureRebuildCallback(Font_Instance* self, ManagedDelegate* value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_FontTextureRebuildCallback = value;
    }

    void Font_add_textureRebuilt(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        Font_Statics* statics = FontStatics();
        statics->textureRebuilt = DelegateCombine(statics->textureRebuilt, handler);
    }

    void Font_remove_textureRebuilt(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        Font_Statics* statics = FontStatics();
        statics->textureRebuilt = DelegateRemove(statics->textureRebuilt, handler);
    }

    void Font_InvokeTextureRebuilt_Internal(void*, Font_Instance* font, const MethodRecord*)
    {
        if (ManagedDelegate* handler = FontStatics()->textureRebuilt)
            Action1_Invoke(handler, font, nullptr);
        NullCheck(font);
        if (font->m_FontTextureRebuildCallback != nullptr)
            TextureRebuildCallback_Invoke(font->m_FontTextureRebuildCallback, nullptr);
    }

    // TextMesh --------------------------------------------------------------------------------

    void TextMesh_set_text(TextMesh_Instance* self, ManagedString* value, const MethodRecord*) { VEXEL_ICALL(TextMesh_set_text)(self, value); }

    Color TextMesh_get_color(TextMesh_Instance* self, const MethodRecord*)
    {
        Color value{};
        VEXEL_ICALL(TextMesh_INTERNAL_get_color)(self, &value);
        return value;
    }

    void TextMesh_set_color(TextMesh_Instance* self, Color value, const MethodRecord*) { VEXEL_ICALL(TextMesh_INTERNAL_set_color)(self, &value); }

    // Glyph accessors -------------------------------------------------------------------------

    const char* const kCharacterInfoObsoleteMessages[4] = {
        "CharacterInfo.uv is deprecated. Use uvBottomLeft, uvBottomRight, uvTopRight or uvTopLeft instead.",
        "CharacterInfo.vert is deprecated. Use minX, maxX, minY, maxY instead.",
        "CharacterInfo.width is deprecated. Use advance instead.",
        "CharacterInfo.flipped is deprecated. Use uvBottomLeft, uvBottomRight, uvTopRight or uvTopLeft instead, which will be correct regardless of "
        "orientation.",
    };

    namespace
    {
        // The corners of uv as the texture holds them, before a rotation is taken into account.
        Vector2 CharacterInfo_UnrotatedBottomLeft(CharacterInfo* self, const MethodRecord*) { return Vector2{self->uv.x, self->uv.y}; }
        Vector2 CharacterInfo_UnrotatedBottomRight(CharacterInfo* self, const MethodRecord*) { return Vector2{self->uv.x + self->uv.width, self->uv.y}; }
        Vector2 CharacterInfo_UnrotatedTopRight(CharacterInfo* self, const MethodRecord*)
        {
            return Vector2{self->uv.x + self->uv.width, self->uv.y + self->uv.height};
        }
        Vector2 CharacterInfo_UnrotatedTopLeft(CharacterInfo* self, const MethodRecord*) { return Vector2{self->uv.x, self->uv.y + self->uv.height}; }
    }

    int32_t CharacterInfo_get_advance(CharacterInfo* self, const MethodRecord*) { return int32_t(self->width); }
    int32_t CharacterInfo_get_minX(CharacterInfo* self, const MethodRecord*) { return int32_t(self->vert.x); }
    int32_t CharacterInfo_get_maxX(CharacterInfo* self, const MethodRecord*) { return int32_t(self->vert.x + self->vert.width); }
    int32_t CharacterInfo_get_minY(CharacterInfo* self, const MethodRecord*) { return int32_t(self->vert.y + self->vert.height); }
    int32_t CharacterInfo_get_maxY(CharacterInfo* self, const MethodRecord*) { return int32_t(self->vert.y); }
    Vector2 CharacterInfo_get_uvBottomLeft(CharacterInfo* self, const MethodRecord*) { return CharacterInfo_UnrotatedBottomLeft(self, nullptr); }
    Vector2 CharacterInfo_get_uvBottomRight(CharacterInfo* self, const MethodRecord*)
    {
        return self->flipped != 0 ? CharacterInfo_UnrotatedTopLeft(self, nullptr) : CharacterInfo_UnrotatedBottomRight(self, nullptr);
    }
    Vector2 CharacterInfo_get_uvTopRight(CharacterInfo* self, const MethodRecord*) { return CharacterInfo_UnrotatedTopRight(self, nullptr); }
    Vector2 CharacterInfo_get_uvTopLeft(CharacterInfo* self, const MethodRecord*)
    {
        return self->flipped != 0 ? CharacterInfo_UnrotatedBottomRight(self, nullptr) : CharacterInfo_UnrotatedTopLeft(self, nullptr);
    }

#define VEXEL_CHARACTER_INFO_BOXED(Result, Name)                                              \
    Result CharacterInfo_##Name##_Boxed(ManagedObjectHeader* self, const MethodRecord* method) \
    {                                                                                          \
        return ValueTypeAdjustingEntry<&CharacterInfo_##Name>::Call(self, method);             \
    }
    VEXEL_CHARACTER_INFO_BOXED(int32_t, get_advance)
    VEXEL_CHARACTER_INFO_BOXED(int32_t, get_minX)
    VEXEL_CHARACTER_INFO_BOXED(int32_t, get_maxX)
    VEXEL_CHARACTER_INFO_BOXED(int32_t, get_minY)
    VEXEL_CHARACTER_INFO_BOXED(int32_t, get_maxY)
    VEXEL_CHARACTER_INFO_BOXED(Vector2, get_uvBottomLeft)
    VEXEL_CHARACTER_INFO_BOXED(Vector2, get_uvBottomRight)
    VEXEL_CHARACTER_INFO_BOXED(Vector2, get_uvTopRight)
    VEXEL_CHARACTER_INFO_BOXED(Vector2, get_uvTopLeft)
#undef VEXEL_CHARACTER_INFO_BOXED

    // Class records --------------------------------------------------------------------------

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_CharParameter[] = {&::Char_Class};
        ManagedClassRecord* const s_RequestParameters[] = {&::String_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_InfoParameters[] = {&::Char_Class, &CharacterInfo_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_CallbackParameter[] = {&TextureRebuildCallback_Class};
        ManagedClassRecord* const s_ActionParameter[] = {&::Action1_Class};
        ManagedClassRecord* const s_FontParameter[] = {&Font_Class};
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        ManagedClassRecord* const s_ColorParameter[] = {&Color_Class};

        MethodRecord s_CharacterInfoMethods[] = {
            MakeMethod<&CharacterInfo_get_advance>("get_advance", 0, &::Int32_Class),
            MakeMethod<&CharacterInfo_get_minY>("get_minY", 0, &::Int32_Class),
            MakeMethod<&CharacterInfo_get_maxY>("get_maxY", 0, &::Int32_Class),
            MakeMethod<&CharacterInfo_get_minX>("get_minX", 0, &::Int32_Class),
            MakeMethod<&CharacterInfo_get_maxX>("get_maxX", 0, &::Int32_Class),
            MakeMethod<&CharacterInfo_UnrotatedBottomLeft>("UnrotatedBottomLeft", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_UnrotatedBottomRight>("UnrotatedBottomRight", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_UnrotatedTopRight>("UnrotatedTopRight", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_UnrotatedTopLeft>("UnrotatedTopLeft", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_get_uvBottomLeft>("get_uvBottomLeft", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_get_uvBottomRight>("get_uvBottomRight", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_get_uvTopRight>("get_uvTopRight", 0, &Vector2_Class),
            MakeMethod<&CharacterInfo_get_uvTopLeft>("get_uvTopLeft", 0, &Vector2_Class),
        };
        MethodRecord s_CallbackInvoke = MakeMethod<&TextureRebuildCallback_Invoke>("Invoke", kMethodVirtual);
        MethodRecord s_SetCallback =
            WithParameterClasses(MakeMethod<&Font_set_textureRebuildCallback>("set_textureRebuildCallback"), s_CallbackParameter);
        MethodRecord s_FontMethods[] = {
            MakeMethod<&Font_get_material>("get_material", 0, &::Object_Class),
            WithParameterClasses(MakeMethod<&Font_HasCharacter>("HasCharacter", 0, &::Boolean_Class), s_CharParameter),
            MakeMethod<&Font_get_fontNames>("get_fontNames"),
            WithParameterClasses(MakeMethod<&Font_RequestCharactersInTexture>("RequestCharactersInTexture"), s_RequestParameters),
            WithParameterClasses(MakeMethod<&Font_GetCharacterInfo>("GetCharacterInfo", 0, &::Boolean_Class), s_InfoParameters),
            WithParameterClasses(MakeMethod<&Font_add_textureRebuilt>("add_textureRebuilt", kStatic), s_ActionParameter),
            WithParameterClasses(MakeMethod<&Font_remove_textureRebuilt>("remove_textureRebuilt", kStatic), s_ActionParameter),
            WithParameterClasses(MakeMethod<&Font_InvokeTextureRebuilt_Internal>("InvokeTextureRebuilt_Internal", kStatic), s_FontParameter),
        };
        MethodRecord s_TextMeshMethods[] = {
            WithParameterClasses(MakeMethod<&TextMesh_set_text>("set_text"), s_StringParameter),
            MakeMethod<&TextMesh_get_color>("get_color", 0, &Color_Class),
            WithParameterClasses(MakeMethod<&TextMesh_set_color>("set_color"), s_ColorParameter),
        };
    }
}

void DefineTextClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    ManagedClassBuilder(image, TextureRebuildCallback_Class, "VexelEngine", "Font/TextureRebuildCallback", &::MulticastDelegate_Class,
                        sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_CallbackInvoke);
    ManagedClassBuilder characterInfo(image, CharacterInfo_Class, "VexelEngine", "CharacterInfo", &ValueType_Class, 0);
    characterInfo.ValueType(sizeof(CharacterInfo), alignof(CharacterInfo))
        .Field("index", BoxedFieldOffset(offsetof(CharacterInfo, index)), kTypeI4, &::Int32_Class)
        .Field("uv", BoxedFieldOffset(offsetof(CharacterInfo, uv)), kTypeValueType, &Rect_Class)
        .FieldAttribute(&::ObsoleteAttribute_Class, {AttributeString(kCharacterInfoObsoleteMessages[0])})
        .Field("vert", BoxedFieldOffset(offsetof(CharacterInfo, vert)), kTypeValueType, &Rect_Class)
        .FieldAttribute(&::ObsoleteAttribute_Class, {AttributeString(kCharacterInfoObsoleteMessages[1])})
        .Field("width", BoxedFieldOffset(offsetof(CharacterInfo, width)), kTypeR4, &::Single_Class)
        .FieldAttribute(&::ObsoleteAttribute_Class, {AttributeString(kCharacterInfoObsoleteMessages[2])})
        .Field("size", BoxedFieldOffset(offsetof(CharacterInfo, size)), kTypeI4, &::Int32_Class)
        .Field("style", BoxedFieldOffset(offsetof(CharacterInfo, style)), kTypeI4, &::Int32_Class)
        .Field("flipped", BoxedFieldOffset(offsetof(CharacterInfo, flipped)), kTypeBoolean, &::Boolean_Class)
        .FieldAttribute(&::ObsoleteAttribute_Class, {AttributeString(kCharacterInfoObsoleteMessages[3])});
    for (MethodRecord& method : s_CharacterInfoMethods)
        characterInfo.Method(method);
    ManagedClassBuilder font(image, Font_Class, "VexelEngine", "Font", &VexelEngine::Object_Class, sizeof(Font_Instance));
    font.Sealed()
        .Field("m_FontTextureRebuildCallback", offsetof(Font_Instance, m_FontTextureRebuildCallback), kTypeClass, &TextureRebuildCallback_Class,
               kFieldAttrPrivate)
        .StaticField("textureRebuilt", offsetof(Font_Statics, textureRebuilt), kTypeClass, &::Action1_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(Font_Statics));
    for (MethodRecord& method : s_FontMethods)
        font.Method(method);
    font.Method(s_SetCallback)
        .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Font.textureRebuildCallback has been deprecated. Use Font.textureRebuilt instead.")});

    ManagedClassBuilder textMesh(image, TextMesh_Class, "VexelEngine", "TextMesh", &Component_Class, sizeof(TextMesh_Instance));
    textMesh.Sealed();
    for (MethodRecord& method : s_TextMeshMethods)
        textMesh.Method(method);
}
