#include "Game/Core/PlatformCallbacks.h"

ManagedClassRecord PlatformTextCallback_Class;
ManagedClassRecord PlatformResultCallback_Class;

namespace
{
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Result[] = {&DailyChallengeInfo_Class, &::Boolean_Class};
    MethodRecord s_TextInvoke = WithParameterClasses(MakeMethod<&PlatformTextCallback_Invoke>("Invoke", kMethodVirtual), s_Text);
    MethodRecord s_ResultInvoke = WithParameterClasses(MakeMethod<&PlatformResultCallback_Invoke>("Invoke", kMethodVirtual), s_Result);
}

void PlatformTextCallback_Invoke(ManagedDelegate* self, ManagedString* message, const MethodRecord*)
{
    InvokeDelegate<void, ManagedString*>(self, message);
}

void PlatformResultCallback_Invoke(ManagedDelegate* self, DailyChallengeInfo_Instance* result, ManagedBool flag, const MethodRecord*)
{
    InvokeDelegate<void, DailyChallengeInfo_Instance*, ManagedBool>(self, result, flag);
}

void DefinePlatformCallbackClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, PlatformTextCallback_Class, "", "PlatformTextCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_TextInvoke);
    ManagedClassBuilder(image, PlatformResultCallback_Class, "", "PlatformResultCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_ResultInvoke);
}
