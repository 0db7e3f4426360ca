#include "ScriptApi/Math/MethodModeAttribute.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord MethodModeAttribute_Class;

    namespace
    {
        MethodRecord s_Ctor = MakeMathMethod<&MethodModeAttribute_ctor>(".ctor", 0, nullptr);
        MethodRecord s_GetMode = MakeMathMethod<&MethodModeAttribute_get_mode>("get_mode", 0, &Int32_Class);
        MethodRecord s_SetMode = MakeMathMethod<&MethodModeAttribute_set_mode, &Int32_Class>("set_mode", 0, nullptr);
    }

    void MethodModeAttribute_ctor(MethodModeAttribute_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        // The attribute base constructor does nothing.
        self->m_Mode = 0;
    }

    int32_t MethodModeAttribute_get_mode(MethodModeAttribute_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Mode;
    }

    void MethodModeAttribute_set_mode(MethodModeAttribute_Instance* self, int32_t value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Mode = value;
    }

    void DefineMethodModeAttributeClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, MethodModeAttribute_Class, "VexelEngine", "MethodModeAttribute", &Attribute_Class,
                            sizeof(MethodModeAttribute_Instance))
            .Sealed()
            .Field("m_Mode", offsetof(MethodModeAttribute_Instance, m_Mode), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Method(s_Ctor)
            .Method(s_GetMode)
            .Method(s_SetMode);
    }
}
