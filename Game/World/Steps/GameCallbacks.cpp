#include "Game/World/Steps/GameCallbacks.h"

ManagedClassRecord UiCallback_Class;
ManagedClassRecord FloatCallback_Class;

namespace
{
    ManagedObjectHeader* UiCallback_BeginInvoke(ManagedDelegate* self, ManagedDelegate* callback, ManagedObjectHeader* state, const MethodRecord*)
    {
        return DelegateBeginInvoke(self, nullptr, callback, state);
    }

    ManagedObjectHeader* FloatCallback_BeginInvoke(ManagedDelegate* self, float value, ManagedDelegate* callback, ManagedObjectHeader* state,
                                                   const MethodRecord*)
    {
        void* arguments[1] = {BoxValue(&::Single_Class, &value)};
        return DelegateBeginInvoke(self, arguments, callback, state);
    }

    void Callback_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Begin[] = {&::AsyncCallback_Class, &::Object_Class};
    ManagedClassRecord* const s_FloatBegin[] = {&::Single_Class, &::AsyncCallback_Class, &::Object_Class};
    ManagedClassRecord* const s_End[] = {&::IAsyncResult_Class};
    MethodRecord s_UiInvoke = MakeMethod<&UiCallback_Invoke>("Invoke", kMethodVirtual);
    MethodRecord s_UiBegin = WithParameterClasses(MakeMethod<&UiCallback_BeginInvoke>("BeginInvoke", kMethodVirtual, &::IAsyncResult_Class), s_Begin);
    MethodRecord s_UiEnd = WithParameterClasses(MakeMethod<&Callback_EndInvoke>("EndInvoke", kMethodVirtual), s_End);
    MethodRecord s_FloatInvoke = WithParameterClasses(MakeMethod<&FloatCallback_Invoke>("Invoke", kMethodVirtual), s_Float);
    MethodRecord s_FloatBeginRecord =
        WithParameterClasses(MakeMethod<&FloatCallback_BeginInvoke>("BeginInvoke", kMethodVirtual, &::IAsyncResult_Class), s_FloatBegin);
    MethodRecord s_FloatEnd = WithParameterClasses(MakeMethod<&Callback_EndInvoke>("EndInvoke", kMethodVirtual), s_End);
}

void UiCallback_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }
void FloatCallback_Invoke(ManagedDelegate* self, float value, const MethodRecord*) { InvokeDelegate<void, float>(self, value); }

void DefineGameCallbackClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, UiCallback_Class, "", "UiCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_UiInvoke)
        .Method(s_UiBegin)
        .Method(s_UiEnd);
    ManagedClassBuilder(image, FloatCallback_Class, "", "FloatCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_FloatInvoke)
        .Method(s_FloatBeginRecord)
        .Method(s_FloatEnd);
}
