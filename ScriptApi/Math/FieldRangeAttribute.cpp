#include "ScriptApi/Math/FieldRangeAttribute.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord FieldRangeAttribute_Class;

    namespace
    {
        MethodRecord s_Ctor = MakeMathMethod<&FieldRangeAttribute_ctor, &Single_Class, &Single_Class>(".ctor", 0, nullptr);
    }

    void FieldRangeAttribute_ctor(FieldRangeAttribute_Instance* self, float min, float max, const MethodRecord*)
    {
        NullCheck(self);
        // The attribute base constructor does nothing.
        self->min = min;
        self->max = max;
    }

    void DefineFieldRangeAttributeClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, FieldRangeAttribute_Class, "VexelEngine", "FieldRangeAttribute", &Attribute_Class,
                            sizeof(FieldRangeAttribute_Instance))
            .Sealed()
            .Field("min", offsetof(FieldRangeAttribute_Instance, min), kTypeR4, &Single_Class, kFieldAttrPublic | kFieldAttrInitOnly)
            .Field("max", offsetof(FieldRangeAttribute_Instance, max), kTypeR4, &Single_Class, kFieldAttrPublic | kFieldAttrInitOnly)
            .Method(s_Ctor);
    }
}
