#include "ScriptApi/IMGUI/GUIContent.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord GUIContent_Class;

    namespace
    {
        GUIContent_Statics* Statics()
        {
            StaticConstructorGuard(&GUIContent_Class);
            return static_cast<GUIContent_Statics*>(GUIContent_Class.staticFields);
        }

        ManagedString* Empty()
        {
            StaticConstructorGuard(&::String_Class);
            return String_get_Empty(nullptr, nullptr);
        }

        GUIContent_Instance* NewContent()
        {
            auto* content = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
            GUIContent_ctor(content, nullptr);
            return content;
        }

        void GUIContent_cctor(void*, const MethodRecord*)
        {
            auto* statics = static_cast<GUIContent_Statics*>(GUIContent_Class.staticFields);
            statics->s_Text = NewContent();
            statics->s_Image = NewContent();
            auto* none = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
            GUIContent_ctor_Text(none, Empty(), nullptr);
            statics->none = none;
        }
    }

    void GUIContent_ctor(GUIContent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Text = Empty();
        self->m_Image = nullptr;
        self->m_Tooltip = Empty();
    }

    void GUIContent_ctor_Text(GUIContent_Instance* self, ManagedString* text, const MethodRecord*)
    {
        GUIContent_ctor(self, nullptr);
        self->m_Text = text;
    }

    void GUIContent_ctor_Image(GUIContent_Instance* self, ManagedObjectHeader* image, const MethodRecord*)
    {
        GUIContent_ctor(self, nullptr);
        self->m_Image = image;
    }

    void GUIContent_ctor_Copy(GUIContent_Instance* self, GUIContent_Instance* source, const MethodRecord*)
    {
        GUIContent_ctor(self, nullptr);
        NullCheck(source);
        self->m_Text = source->m_Text;
        self->m_Image = source->m_Image;
        self->m_Tooltip = source->m_Tooltip;
    }

    ManagedString* GUIContent_get_text(GUIContent_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Text;
    }

    void GUIContent_set_text(GUIContent_Instance* self, ManagedString* value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Text = value;
    }

    GUIContent_Instance* GUIContent_Temp_Text(void*, ManagedString* text, const MethodRecord*)
    {
        GUIContent_Instance* content = Statics()->s_Text;
        content->m_Text = text;
        content->m_Tooltip = Empty();
        return content;
    }

    GUIContent_Instance* GUIContent_Temp_Image(void*, ManagedObjectHeader* image, const MethodRecord*)
    {
        GUIContent_Instance* content = Statics()->s_Image;
        content->m_Image = image;
        content->m_Tooltip = Empty();
        return content;
    }

    void GUIContent_ClearStaticCache(void*, const MethodRecord*)
    {
        GUIContent_Statics* statics = Statics();
        statics->s_Text->m_Text = nullptr;
        statics->s_Text->m_Tooltip = Empty();
        statics->s_Image->m_Image = nullptr;
        statics->s_Image->m_Tooltip = Empty();
    }

    GUIContent_Instance* GUIContent_get_none(void*, const MethodRecord*) { return Statics()->none; }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_Texture[] = {&Texture_Class};
        ManagedClassRecord* const s_Content[] = {&GUIContent_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<&GUIContent_ctor>(".ctor"),
            WithParameterClasses(MakeMethod<&GUIContent_ctor_Text>(".ctor"), s_String),
            WithParameterClasses(MakeMethod<&GUIContent_ctor_Image>(".ctor"), s_Texture),
            WithParameterClasses(MakeMethod<&GUIContent_ctor_Copy>(".ctor"), s_Content),
            MakeMethod<&GUIContent_get_text>("get_text", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&GUIContent_set_text>("set_text"), s_String),
            WithParameterClasses(MakeMethod<&GUIContent_Temp_Text>("Temp", kStatic, &GUIContent_Class), s_String),
            WithParameterClasses(MakeMethod<&GUIContent_Temp_Image>("Temp", kStatic, &GUIContent_Class), s_Texture),
            MakeMethod<&GUIContent_ClearStaticCache>("ClearStaticCache", kStatic),
        };
        MethodRecord s_Cctor = MakeMethod<&GUIContent_cctor>(".cctor", kStatic);
    }

    void DefineGUIContentClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, GUIContent_Class, "VexelEngine", "GUIContent", &::Object_Class, sizeof(GUIContent_Instance));
        builder.TypeAttributes(kTypeAttrSerializable)
            .Field("m_Text", offsetof(GUIContent_Instance, m_Text), kTypeString, &::String_Class, kFieldAttrPrivate)
            .Field("m_Image", offsetof(GUIContent_Instance, m_Image), kTypeClass, &Texture_Class, kFieldAttrPrivate)
            .Field("m_Tooltip", offsetof(GUIContent_Instance, m_Tooltip), kTypeString, &::String_Class, kFieldAttrPrivate)
            .StaticField("s_Text", offsetof(GUIContent_Statics, s_Text), kTypeClass, &GUIContent_Class, kFieldAttrPrivate)
            .StaticField("s_Image", offsetof(GUIContent_Statics, s_Image), kTypeClass, &GUIContent_Class, kFieldAttrPrivate)
            .StaticField("none", offsetof(GUIContent_Statics, none), kTypeClass, &GUIContent_Class, kFieldAttrPublic | kFieldAttrInitOnly)
            .StaticSize(sizeof(GUIContent_Statics))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
