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
    ManagedClassBuilder(image, CharacterInfo_Class, "VexelEngine", "CharacterInfo", &ValueType_Class, 0)
        .ValueType(sizeof(CharacterInfo), alignof(CharacterInfo))
        .Field("index", BoxedFieldOffset(offsetof(CharacterInfo, index)), kTypeI4, &::Int32_Class)
        .Field("uv", BoxedFieldOffset(offsetof(CharacterInfo, uv)), kTypeValueType, &Rect_Class)
        .Field("vert", BoxedFieldOffset(offsetof(CharacterInfo, vert)), kTypeValueType, &Rect_Class)
        .Field("width", BoxedFieldOffset(offsetof(CharacterInfo, width)), kTypeR4, &::Single_Class)
        .Field("size", BoxedFieldOffset(offsetof(CharacterInfo, size)), kTypeI4, &::Int32_Class)
        .Field("style", BoxedFieldOffset(offsetof(CharacterInfo, style)), kTypeI4, &::Int32_Class)
        .Field("flipped", BoxedFieldOffset(offsetof(CharacterInfo, flipped)), kTypeBoolean, &::Boolean_Class);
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
