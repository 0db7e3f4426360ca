// System.ObsoleteAttribute: marks a member that callers should stop using, with the text that
// says what to use instead.
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord ObsoleteAttribute_Class;

namespace
{
    ManagedClassRecord* const s_MessageParameter[] = {&String_Class};
    ManagedClassRecord* const s_MessageErrorParameters[] = {&String_Class, &Boolean_Class};
    MethodRecord s_Ctor = MakeMethod<&ObsoleteAttribute_ctor>(".ctor");
    MethodRecord s_CtorMessage = WithParameterClasses(MakeMethod<&ObsoleteAttribute_ctor_Message>(".ctor"), s_MessageParameter);
    MethodRecord s_CtorMessageError = WithParameterClasses(MakeMethod<&ObsoleteAttribute_ctor_MessageError>(".ctor"), s_MessageErrorParameters);
    MethodRecord s_GetMessage = MakeMethod<&ObsoleteAttribute_get_Message>("get_Message", 0, &String_Class);
    MethodRecord s_GetIsError = MakeMethod<&ObsoleteAttribute_get_IsError>("get_IsError", 0, &Boolean_Class);
}

void ObsoleteAttribute_ctor(ManagedObsoleteAttribute* self, const MethodRecord*)
{
    NullCheck(self);
}

void ObsoleteAttribute_ctor_Message(ManagedObsoleteAttribute* self, ManagedString* message, const MethodRecord*)
{
    NullCheck(self);
    self->_message = message;
}

void ObsoleteAttribute_ctor_MessageError(ManagedObsoleteAttribute* self, ManagedString* message, ManagedBool error, const MethodRecord*)
{
    NullCheck(self);
    self->_message = message;
    self->_error = error;
}

ManagedString* ObsoleteAttribute_get_Message(ManagedObsoleteAttribute* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_message;
}

ManagedBool ObsoleteAttribute_get_IsError(ManagedObsoleteAttribute* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_error;
}

void DefineObsoleteAttributeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, ObsoleteAttribute_Class, "System", "ObsoleteAttribute", &Attribute_Class, sizeof(ManagedObsoleteAttribute))
        .Sealed()
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_message", offsetof(ManagedObsoleteAttribute, _message), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("_error", offsetof(ManagedObsoleteAttribute, _error), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_CtorMessage)
        .Method(s_CtorMessageError)
        .Method(s_GetMessage)
        .Method(s_GetIsError);
}
