// System.Action`1: the class library's one-argument delegate returning nothing. Compiled code
// shares one record for every argument type (references all cross as objects).
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord Action1_Class;

void Action1_Invoke(ManagedDelegate* self, ManagedObjectHeader* argument, const MethodRecord*)
{
    InvokeDelegate<void, ManagedObjectHeader*>(self, argument);
}

namespace
{
    MethodRecord s_Invoke = MakeMethod<&Action1_Invoke>("Invoke", kMethodVirtual);
}

void DefineActionClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, Action1_Class, "System", "Action`1", &MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_Invoke);
}
