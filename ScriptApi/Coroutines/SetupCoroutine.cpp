#include "ScriptApi/Coroutines/SetupCoroutine.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord SetupCoroutine_Class;

    namespace
    {
        std::atomic<uint8_t> s_InvokeMoveNextMetadata{0};

        // invoke a method; instance members; public and non-public
        constexpr int32_t kInvokeMemberFlags = BindingFlags_InvokeMethod | BindingFlags_Instance | BindingFlags_Public | BindingFlags_NonPublic;
        static_assert(kInvokeMemberFlags == 308);
    }

    void SetupCoroutine_InvokeMoveNext(void*, ManagedObjectHeader* enumerator, void* returnValueAddress, const MethodRecord*)
    {
        MethodMetadataGuard(s_InvokeMoveNextMetadata, kUsage_SetupCoroutineInvokeMoveNext);
        if (returnValueAddress == nullptr)
        {
            // new ArgumentException(message, paramName): the class library's ArgumentException
            // keeps no parameter name, so the name joins the message as its own line.
            ManagedString* message = String_Concat3(nullptr, MetadataSlotValue<ManagedString>(kSlot_SetupCoroutineResultAddressMessage),
                                                    MetadataSlotValue<ManagedString>(kSlot_SetupCoroutineParameterNameLine),
                                                    MetadataSlotValue<ManagedString>(kSlot_SetupCoroutineResultAddressParameter), nullptr);
            RaiseWithMessage(&ArgumentException_Class, message);
        }
        NullCheck(enumerator);
        const ManagedBool hasNext = InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, enumerator);
        *static_cast<ManagedBool*>(returnValueAddress) = hasNext != 0 ? 1 : 0;
    }

    ManagedObjectHeader* SetupCoroutine_InvokeMember(void*, ManagedObjectHeader* behaviour, ManagedString* name, ManagedObjectHeader* variable,
                                                     const MethodRecord*)
    {
        ManagedArray* args = nullptr;
        if (variable != nullptr)
        {
            args = NewManagedArray(ArrayClassOf(&::Object_Class), 1);
            ArrayStoreReference(args, 0, variable);
        }
        NullCheck(behaviour);
        ManagedObjectHeader* type = TypeFromHandle(behaviour->klass);  // behaviour.GetType()
        return Type_InvokeMember(type, name, kInvokeMemberFlags, nullptr, behaviour, args, nullptr, nullptr, nullptr, nullptr);
    }

    namespace
    {
        ManagedClassRecord* const s_MoveNextParameters[] = {&IEnumerator_Class, &IntPtr_Class};
        ManagedClassRecord* const s_MemberParameters[] = {&::Object_Class, &String_Class, &::Object_Class};

        MethodRecord s_SetupCoroutine_InvokeMoveNext =
            WithParameterClasses(MakeMethod<&SetupCoroutine_InvokeMoveNext>("InvokeMoveNext", kMethodStatic), s_MoveNextParameters);
        MethodRecord s_SetupCoroutine_InvokeMember =
            WithParameterClasses(MakeMethod<&SetupCoroutine_InvokeMember>("InvokeMember", kMethodStatic, &::Object_Class), s_MemberParameters);
    }

    void DefineSetupCoroutineClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, SetupCoroutine_Class, "VexelEngine", "SetupCoroutine", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_SetupCoroutine_InvokeMoveNext)
            .Method(s_SetupCoroutine_InvokeMember);
    }
}
