#include "ScriptApi/Coroutines/MemberInvocation.h"
#include <alloca.h>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Logging/LogText.h"

namespace VexelEngine
{
    namespace
    {
        std::atomic<uint8_t> s_InvokeMemberMetadata{0};

        ManagedString* Literal(MetadataSlot slot) { return MetadataSlotValue<ManagedString>(slot); }

        ManagedString* ClassName(ManagedClassRecord* klass)
        {
            char* name = ClassGetFullName(klass);
            ManagedString* result = StringFromUtf8(name);
            FreeNative(name);
            return result;
        }

        [[noreturn]] void RaiseNotFound(ManagedClassRecord* klass, ManagedString* name)
        {
            ManagedString* member = String_Concat3(nullptr, ClassName(klass), Literal(kSlot_TypeInvokeMemberDot), name, nullptr);
            LogText::RaiseWithMessage(&MissingMethodException_Class,
                                      String_Concat3(nullptr, Literal(kSlot_TypeInvokeMemberMethodPrefix), member,
                                                     Literal(kSlot_TypeInvokeMemberNotFoundSuffix), nullptr));
        }

        [[noreturn]] void RaiseCannotConvert(ManagedClassRecord* given, ManagedClassRecord* parameter)
        {
            ManagedString* head = String_Concat3(nullptr, Literal(kSlot_TypeInvokeMemberConvertPrefix), ClassName(given),
                                                 Literal(kSlot_TypeInvokeMemberConvertMiddle), nullptr);
            LogText::RaiseWithMessage(&ArgumentException_Class,
                                      String_Concat3(nullptr, head, ClassName(parameter), Literal(kSlot_TypeInvokeMemberQuoteEnd), nullptr));
        }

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
    }

    ManagedObjectHeader* Type_InvokeMember(ManagedObjectHeader* self, ManagedString* name, int32_t invokeAttr, ManagedObjectHeader* binder,
                                           ManagedObjectHeader* target, ManagedArray* args, ManagedArray* modifiers,
                                           ManagedObjectHeader* culture, ManagedArray* namedParameters, const MethodRecord*)
    {
        MethodMetadataGuard(s_InvokeMemberMetadata, kUsage_TypeInvokeMember);
        NullCheck(self);
        ManagedClassRecord* klass = ClassFromSystemType(self);
        if (name == nullptr)
            RaiseManagedException(GetArgumentNullException());
        if ((invokeAttr & BindingFlags_InvokeMethod) == 0 || binder != nullptr || modifiers != nullptr || culture != nullptr ||
            namedParameters != nullptr)
            LogText::RaiseWithMessage(&NotSupportedException_Class, Literal(kSlot_TypeInvokeMemberUnsupported));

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
                if (std::strcmp(candidate->name, utf8) != 0 || candidate->parameterCount != count ||
                    (candidate->flags & kMethodGenericDefinition) != 0)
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
        FreeNative(utf8);

        if (chosen == nullptr && rejected == nullptr)
            RaiseNotFound(klass, name);
        if (chosen == nullptr)
        {
            ManagedObjectHeader* argument = args->At<ManagedObjectHeader*>(static_cast<uint32_t>(rejectedIndex));
            ManagedClassRecord* parameter = ParameterClass(rejected, rejectedIndex);
            if (argument == nullptr)
                RaiseManagedException(GetArgumentNullException());
            RaiseCannotConvert(argument->klass, parameter);
        }
        if (!chosen->IsStatic())
        {
            NullCheck(target);
            if (chosen->declaringClass != nullptr && !ClassIsSubclassOf(target->klass, chosen->declaringClass))
                LogText::RaiseWithMessage(&ArgumentException_Class, Literal(kSlot_TypeInvokeMemberTargetMismatch));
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
}
