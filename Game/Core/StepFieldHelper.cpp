#include "Game/Core/StepFieldHelper.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/FieldInfo.h"

ManagedClassRecord StepFieldHelper_Class;

namespace
{
    ManagedClassRecord* const s_Enum[] = {&::Enum_Class};
    MethodRecord s_GetEnumLabel = WithParameterClasses(MakeMethod<&StepFieldHelper_GetEnumLabel>("GetEnumLabel", kMethodStatic, &::String_Class), s_Enum);
}

ManagedString* StepFieldHelper_GetEnumLabel(void*, ManagedObjectHeader* value, const MethodRecord*)
{
    if (value == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: value"));
    ManagedObjectHeader* enumType = TypeFromHandle(value->klass);
    ManagedString* name = Enum_GetName(nullptr, enumType, value, nullptr);
    if (name == nullptr)
        return nullptr;
    ManagedFieldInfo* field = Type_GetField(enumType, name, nullptr);
    if (field == nullptr)
        return name;
    ManagedArray* descriptions = FieldInfo_GetCustomAttributes(field, TypeFromHandle(&DescriptionAttribute_Class), 0, nullptr);
    if (descriptions != nullptr && descriptions->GetLength() > 0)
        return DescriptionAttribute_get_Description(descriptions->At<ManagedDescriptionAttribute*>(0), nullptr);
    return name;
}

void DefineStepFieldHelperClass(ManagedImage* image)
{
    ManagedClassBuilder(image, StepFieldHelper_Class, "", "StepFieldHelper", &VexelEngine::MonoBehaviour_Class, sizeof(VexelEngine::MonoBehaviour_Instance))
        .Method(s_GetEnumLabel);
}
