// System.Reflection.BindingFlags, System.Type.InvokeMember for methods, System.Type.GetCustomAttributes
// and System.Activator.CreateInstance(Type).
#include <alloca.h>
#include <cstring>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord BindingFlags_Class;
ManagedClassRecord Activator_Class;

namespace
{
    [[noreturn]] void Raise(ManagedException* exception) { RaiseManagedException(exception); }

    ManagedClassRecord* ParameterClass(const MethodRecord* method, int32_t index)
    {
        return method->parameterClasses != nullptr ? method->parameterClasses[index] : nullptr;
    }

    // A parameter of unknown class takes any reference; a value-type parameter takes only a
    // boxed value of its own class.
    bool Accepts(ManagedClassRecord* parameter, ManagedObjectHeader* argument)
    {
        if (parameter == nullptr)
            return true;
        if (parameter->IsValueType())
            return argument != nullptr && argument->klass == parameter;
        return argument == nullptr || IsAssignableFrom(parameter, argument->klass);
    }

    // The first argument that a candidate does not accept, or -1 when it accepts them all.
    int32_t FirstRejected(const MethodRecord* candidate, ManagedArray* args, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            if (!Accepts(ParameterClass(candidate, i), args->At<ManagedObjectHeader*>(static_cast<uint32_t>(i))))
                return i;
        return -1;
    }

    ManagedClassRecord* const s_InvokeMemberParameters[] = {&String_Class, &BindingFlags_Class, &Object_Class, &Object_Class,
                                                            nullptr,        nullptr,             &Object_Class, nullptr};
    MethodRecord s_InvokeMember = WithParameterClasses(MakeMethod<&Type_InvokeMember>("InvokeMember", 0, &Object_Class), s_InvokeMemberParameters);
    ManagedClassRecord* const s_GetAttributesParameters[] = {&Boolean_Class};
    ManagedClassRecord* const s_GetAttributesOfTypeParameters[] = {&Type_Class, &Boolean_Class};
    MethodRecord s_GetCustomAttributes =
        WithParameterClasses(MakeMethod<&Type_GetCustomAttributes>("GetCustomAttributes", 0, nullptr), s_GetAttributesParameters);
    MethodRecord s_GetCustomAttributesOfType =
        WithParameterClasses(MakeMethod<&Type_GetCustomAttributes_Type>("GetCustomAttributes", 0, nullptr), s_GetAttributesOfTypeParameters);
    ManagedClassRecord* const s_CreateInstanceParameters[] = {&Type_Class};
    MethodRecord s_CreateInstance =
        WithParameterClasses(MakeMethod<&Activator_CreateInstance>("CreateInstance", kMethodStatic, &Object_Class), s_CreateInstanceParameters);
}

ManagedObjectHeader* CreateInstanceOfClass(ManagedClassRecord* klass)
{
    if (klass->HasFlag(kClassAbstract) || klass->IsInterface())
        Raise(GetMissingMethodException("Cannot create an abstract class or interface."));
    const MethodRecord* defaultCtor = FindMethod(klass, ".ctor", 0, kFindMethodInstanceOnly | kFindMethodThisClassOnly);
    // A value type without a constructor of its own is its zeroed value, boxed.
    if (defaultCtor == nullptr && FindMethod(klass, ".ctor", -1, kFindMethodInstanceOnly | kFindMethodThisClassOnly) != nullptr &&
        !klass->IsValueType())
        Raise(GetMissingMethodException("No parameterless constructor defined for this object."));
    ManagedObjectHeader* object = NewManagedObject(klass);
    if (defaultCtor != nullptr)
    {
        ManagedException* raised = nullptr;
        InvokeMethod(defaultCtor, klass->IsValueType() ? UnboxValue(object) : object, nullptr, &raised);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }
    return object;
}

ManagedObjectHeader* Activator_CreateInstance(void*, ManagedObjectHeader* type, const MethodRecord*)
{
    if (type == nullptr)
        Raise(GetArgumentNullException("Value cannot be null.\nParameter name: type"));
    ManagedClassRecord* klass = ClassFromSystemType(type);
    if (klass == nullptr)
        Raise(GetArgumentException("Type must be a type provided by the runtime.\nParameter name: type"));
    return CreateInstanceOfClass(klass);
}

ManagedArray* Type_GetCustomAttributes(ManagedObjectHeader* self, ManagedBool inherit, const MethodRecord*)
{
    NullCheck(self);
    ManagedClassRecord* klass = ClassFromSystemType(self);
    if (klass == nullptr)
        Raise(GetArgumentException("The object is not a runtime type."));
    return GetClassCustomAttributes(klass, nullptr, inherit != 0);
}

ManagedArray* Type_GetCustomAttributes_Type(ManagedObjectHeader* self, ManagedObjectHeader* attributeType, ManagedBool inherit, const MethodRecord*)
{
    NullCheck(self);
    ManagedClassRecord* klass = ClassFromSystemType(self);
    if (klass == nullptr)
        Raise(GetArgumentException("The object is not a runtime type."));
    if (attributeType == nullptr)
        Raise(GetArgumentNullException("Value cannot be null.\nParameter name: attributeType"));
    ManagedClassRecord* filter = ClassFromSystemType(attributeType);
    if (filter == nullptr)
        Raise(GetArgumentException("Type passed in must be derived from System.Attribute or System.Attribute itself."));
    return GetClassCustomAttributes(klass, filter, inherit != 0);
}

ManagedObjectHeader* Type_InvokeMember(ManagedObjectHeader* self, ManagedString* name, int32_t invokeAttr, ManagedObjectHeader* binder,
                                       ManagedObjectHeader* target, ManagedArray* args, ManagedArray* modifiers, ManagedObjectHeader* culture,
                                       ManagedArray* namedParameters, const MethodRecord*)
{
    NullCheck(self);
    ManagedClassRecord* klass = ClassFromSystemType(self);
    if (klass == nullptr)
        Raise(GetArgumentException("The object is not a runtime type."));
    if (name == nullptr)
        Raise(GetArgumentNullException("Value cannot be null.\nParameter name: name"));
    if ((invokeAttr & BindingFlags_InvokeMethod) == 0 || binder != nullptr || modifiers != nullptr || culture != nullptr ||
        namedParameters != nullptr)
        Raise(GetNotSupportedException("Only the invocation of methods, without binder, modifiers, culture or named parameters, is supported."));

    const int32_t count = args != nullptr ? args->GetLength() : 0;
    char* utf8 = StringToUtf8(name);
    const MethodRecord* chosen = nullptr;
    const MethodRecord* rejected = nullptr;
    int32_t rejectedIndex = -1;
    // Compiled code records no access level, so public and non-public members are one set.
    const bool anyAccess = (invokeAttr & (BindingFlags_Public | BindingFlags_NonPublic)) != 0;
    for (ManagedClassRecord* current = klass; anyAccess && current != nullptr && chosen == nullptr; current = current->parent)
        for (int32_t i = 0; i < current->methodCount && chosen == nullptr; ++i)
        {
            const MethodRecord* candidate = current->methods[i];
            if (std::strcmp(candidate->name, utf8) != 0 || candidate->parameterCount != count || (candidate->flags & kMethodGenericDefinition) != 0)
                continue;
            const bool wanted = candidate->IsStatic() ? (invokeAttr & BindingFlags_Static) != 0 : (invokeAttr & BindingFlags_Instance) != 0;
            if (!wanted)
                continue;
            const int32_t index = FirstRejected(candidate, args, count);
            if (index < 0)
                chosen = candidate;
            else if (rejected == nullptr)
            {
                rejected = candidate;
                rejectedIndex = index;
            }
        }
    const std::string member = ClassFullName(klass) + "." + utf8;
    FreeNative(utf8);

    if (chosen == nullptr && rejected == nullptr)
        Raise(GetMissingMethodException(("Method '" + member + "' not found.").c_str()));
    if (chosen == nullptr)
    {
        ManagedObjectHeader* argument = args->At<ManagedObjectHeader*>(static_cast<uint32_t>(rejectedIndex));
        if (argument == nullptr)
            Raise(GetArgumentNullException());
        const std::string message =
            "Object of type '" + ClassFullName(argument->klass) + "' cannot be converted to type '" + ClassFullName(ParameterClass(rejected, rejectedIndex)) + "'.";
        Raise(GetArgumentException(message.c_str()));
    }
    if (!chosen->IsStatic())
    {
        NullCheck(target);
        if (chosen->declaringClass != nullptr && !ClassIsSubclassOf(target->klass, chosen->declaringClass))
            Raise(GetArgumentException("Object does not match target type."));
    }

    // Reference arguments pass as themselves, value arguments as the address of their value.
    void* arguments[16];
    void** argv = count <= 16 ? arguments : static_cast<void**>(alloca(sizeof(void*) * static_cast<size_t>(count)));
    for (int32_t i = 0; i < count; ++i)
    {
        ManagedObjectHeader* argument = args->At<ManagedObjectHeader*>(static_cast<uint32_t>(i));
        ManagedClassRecord* parameter = ParameterClass(chosen, i);
        argv[i] = argument != nullptr && parameter != nullptr && parameter->IsValueType() ? UnboxValue(argument) : argument;
    }
    ManagedException* exception = nullptr;
    ManagedObjectHeader* result = InvokeMethod(chosen, chosen->IsStatic() ? nullptr : target, argv, &exception);
    if (exception != nullptr)
        RaiseManagedException(exception);
    return result;
}

void DefineReflectionClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, BindingFlags_Class, "System.Reflection", "BindingFlags", &Enum_Class, 0).Enum(&Int32_Class).TypeAttributes(kTypeAttrSerializable);
    ManagedClassBuilder(image, Activator_Class, "System", "Activator", &Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_CreateInstance);
    // Type is defined with the core classes; InvokeMember joins it here.
    ManagedRuntimeInternal::AttachMethod(Type_Class, s_InvokeMember);
    ManagedRuntimeInternal::AttachMethod(Type_Class, s_GetCustomAttributes);
    ManagedRuntimeInternal::AttachMethod(Type_Class, s_GetCustomAttributesOfType);
}
