#include "ScriptApi/IMGUI/GUISettings.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace VexelEngine
{
    ManagedClassRecord GUISettings_Class;

    void GUISettings_ctor(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_DoubleClickSelectsWord = true;
        self->m_TripleClickSelectsLine = true;
        self->m_CursorColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->m_CursorFlashSpeed = -1.0f;
        self->m_SelectionColor = Color{0.5f, 0.5f, 1.0f, 1.0f};
    }

    GUISettings_Instance* NewGUISettings()
    {
        auto* settings = static_cast<GUISettings_Instance*>(NewManagedObject(&GUISettings_Class));
        GUISettings_ctor(settings, nullptr);
        return settings;
    }

    ManagedBool GUISettings_get_doubleClickSelectsWord(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_DoubleClickSelectsWord;
    }

    ManagedBool GUISettings_get_tripleClickSelectsLine(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_TripleClickSelectsLine;
    }

    Color GUISettings_get_cursorColor(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_CursorColor;
    }

    float GUISettings_get_cursorFlashSpeed(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_CursorFlashSpeed >= 0.0f)
            return self->m_CursorFlashSpeed;
        return VEXEL_ICALL(GUISettings_Internal_GetCursorFlashSpeed)();
    }

    void GUISettings_set_cursorFlashSpeed(GUISettings_Instance* self, float value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_CursorFlashSpeed = value;
    }

    Color GUISettings_get_selectionColor(GUISettings_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_SelectionColor;
    }

    namespace
    {
        ManagedClassRecord* const s_Float[] = {&::Single_Class};
        MethodRecord s_Methods[] = {
            MakeMethod<&GUISettings_ctor>(".ctor"),
            MakeMethod<&GUISettings_get_doubleClickSelectsWord>("get_doubleClickSelectsWord", 0, &::Boolean_Class),
            MakeMethod<&GUISettings_get_tripleClickSelectsLine>("get_tripleClickSelectsLine", 0, &::Boolean_Class),
            MakeMethod<&GUISettings_get_cursorColor>("get_cursorColor", 0, &Color_Class),
            MakeMethod<&GUISettings_get_cursorFlashSpeed>("get_cursorFlashSpeed", 0, &::Single_Class),
            WithParameterClasses(MakeMethod<&GUISettings_set_cursorFlashSpeed>("set_cursorFlashSpeed"), s_Float),
            MakeMethod<&GUISettings_get_selectionColor>("get_selectionColor", 0, &Color_Class),
        };
    }

    void DefineGUISettingsClass(ManagedImage* image)
    {
        const uint16_t kPrivate = kFieldAttrPrivate;
        ManagedClassBuilder builder(image, GUISettings_Class, "VexelEngine", "GUISettings", &::Object_Class, sizeof(GUISettings_Instance));
        builder.Sealed()
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_DoubleClickSelectsWord", offsetof(GUISettings_Instance, m_DoubleClickSelectsWord), kTypeBoolean, &::Boolean_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_TripleClickSelectsLine", offsetof(GUISettings_Instance, m_TripleClickSelectsLine), kTypeBoolean, &::Boolean_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_CursorColor", offsetof(GUISettings_Instance, m_CursorColor), kTypeValueType, &Color_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_CursorFlashSpeed", offsetof(GUISettings_Instance, m_CursorFlashSpeed), kTypeR4, &::Single_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_SelectionColor", offsetof(GUISettings_Instance, m_SelectionColor), kTypeValueType, &Color_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
