// The coroutine side of MonoBehaviour: calling a method by name with one argument, starting and
// stopping coroutines, and delivering engine messages to script methods.
#include <cmath>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    bool IsPrimitiveKind(int kind) { return kind >= kTypeBoolean && kind <= kTypeR8; }

    bool MatchesRecord(void* userData, void* argument) { return userData == argument; }

    bool MatchesEnumerator(void* userData, void* argument)
    {
        return static_cast<Coroutine*>(userData)->GetEnumerator() == static_cast<ScriptingObject>(argument);
    }

    bool StartedByName(const Coroutine* coroutine, const char* name)
    {
        return coroutine->startMethod != nullptr && std::strcmp(ScriptingMethodGetName(coroutine->startMethod), name) == 0;
    }

    bool MatchesStartName(void* userData, void* argument)
    {
        return StartedByName(static_cast<Coroutine*>(userData), static_cast<const char*>(argument));
    }

    ScriptingObject BoxAs(ScriptingClassPtr klass, double value)
    {
        switch (klass->typeCode)
        {
            case kTypeR8: return ScriptingBox(klass, &value);
            case kTypeR4:
            {
                const float single = static_cast<float>(value);
                return ScriptingBox(klass, &single);
            }
            default:
            {
                const int32_t integer = static_cast<int32_t>(std::trunc(value));
                return ScriptingBox(klass, &integer);
            }
        }
    }
}

ScriptingObject MonoBehaviour::ConvertArgument(ScriptingMethodPtr method, ScriptingObject argument, bool& passed) const
{
    passed = false;
    ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, 0);
    if (parameter == nullptr)
        return nullptr;
    ScriptingClassPtr given = ScriptingObjectGetClass(argument);
    const int kind = parameter->typeCode;
    const int givenKind = given->typeCode;
    if (IsPrimitiveKind(kind))
    {
        if (givenKind == kind)
        {
            passed = true;
            return argument;
        }
        const void* value = ScriptingUnbox(argument);
        double number = 0.0;
        bool convertible = false;
        if (kind == kTypeR8 && (givenKind == kTypeR4 || givenKind == kTypeI4))
            convertible = true;
        else if (kind == kTypeR4 && (givenKind == kTypeR8 || givenKind == kTypeI4))
            convertible = true;
        else if (kind == kTypeI4 && (givenKind == kTypeR4 || givenKind == kTypeR8))
            convertible = true;
        if (!convertible)
            return nullptr;
        if (givenKind == kTypeR8)
            number = *static_cast<const double*>(value);
        else if (givenKind == kTypeR4)
            number = *static_cast<const float*>(value);
        else
            number = *static_cast<const int32_t*>(value);
        passed = true;
        return BoxAs(parameter, number);
    }
    switch (kind)
    {
        case kTypeString: passed = given == &String_Class; break;
        case kTypeValueType: passed = given == parameter; break;
        case kTypeClass: passed = ScriptingClassHasParent(given, parameter) || given == parameter || ScriptingClassIsSubclassOf(given, parameter); break;
        case kTypeObject: passed = true; break;
        default: break;
    }
    return passed ? argument : nullptr;
}

ScriptingObject MonoBehaviour::CallMethodWithArgument(ScriptingMethodPtr method, ScriptingObject argument, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    ScriptingObject instance = GetInstance();
    const int32_t count = ScriptingMethodGetParamCount(method);
    if (count == 0)
        return ScriptingInvokeMethod(method, instance, nullptr, 0, exception, false);
    if (argument == nullptr || count > 1)
    {
        EngineString message = FormatString("Failed to call function %s of class %s\n", ScriptingMethodGetName(method), GetScriptClassName().c_str()).c_str();
        if (argument == nullptr)
            message += FormatString("Calling function %s with no parameters but the function requires %d.", ScriptingMethodGetName(method), count).c_str();
        else
            message += FormatString("Calling function %s with 1 parameter but the function requires %d.", ScriptingMethodGetName(method), count).c_str();
        ErrorStringObject(message.c_str(), GetInstanceID());
        return nullptr;
    }
    bool passed = false;
    ScriptingObject converted = ConvertArgument(method, argument, passed);
    if (passed)
    {
        void* arguments[1] = {converted};
        return ScriptingInvokeMethod(method, instance, arguments, 1, exception, true);
    }
    // Nothing fits natively: the managed side resolves the call.
    ScriptingMethodPtr invokeMember = GetCommonScriptingClasses().setupCoroutine_InvokeMember;
    if (invokeMember == nullptr)
        return nullptr;
    void* arguments[3] = {instance, ScriptingStringNew(ScriptingMethodGetName(method)), argument};
    return ScriptingInvokeMethod(invokeMember, nullptr, arguments, 3, exception, false);
}

Coroutine* MonoBehaviour::CallMethodHandleCoroutine(ScriptingMethodPtr method, ScriptingObject argument)
{
    ScriptingObject instance = GetInstance();
    const InstanceID id = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject returned = CallMethodWithArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, id, nullptr);
        return nullptr;
    }
    // A method that destroyed its own behaviour leaves nothing to run the coroutine on.
    if (returned == nullptr || ScriptingObjectGetCachedPtr(instance) != this)
        return nullptr;
    return StartCoroutineFromEnumerator(method, returned);
}

Coroutine* MonoBehaviour::StartCoroutineFromEnumerator(ScriptingMethodPtr method, ScriptingObject returned)
{
    if (method == nullptr || ScriptingMethodGetReturnClass(method) != GetBuiltinScriptingClasses().iEnumerator)
        return nullptr;
    return CreateCoroutine(returned, method);
}

Coroutine* MonoBehaviour::CreateCoroutine(ScriptingObject enumerator, ScriptingMethodPtr startMethod)
{
    const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
    ScriptingMethodPtr moveNext = enumerator != nullptr ? ScriptingObjectGetVirtualMethod(builtin.iEnumerator_MoveNext, enumerator) : nullptr;
    ScriptingMethodPtr current = enumerator != nullptr ? ScriptingObjectGetVirtualMethod(builtin.iEnumerator_Current, enumerator) : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        if (startMethod != nullptr)
            VEXEL_LOG_AT(FormatString("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(startMethod)).c_str(), kLogModeLog, GetInstanceID());
        else
            VEXEL_LOG_AT("Coroutine couldn't be started!", kLogModeLog, GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = VEXEL_NEW(Coroutine, kMemMono);
    if (coroutine == nullptr)
        return nullptr;
    coroutine->enumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->startMethod = startMethod;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->owner = this;
    coroutine->listNode.InsertBefore(m_Coroutines);

    Coroutine::Run(coroutine);
    const int32_t before = coroutine->refCount;
    Coroutine::Release(coroutine);
    return before >= 2 ? coroutine : nullptr;
}

Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObject argument)
{
    if (!IsActiveInHierarchy())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", EscapeForLog(name != nullptr ? name : "").c_str(), EscapeForLog(GetName()).c_str()).c_str(),
                          GetInstanceID());
        return nullptr;
    }
    ScriptingMethodPtr method = FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", EscapeForLog(name != nullptr ? name : "").c_str()).c_str(), GetInstanceID());
        return nullptr;
    }
    return CallMethodHandleCoroutine(method, argument);
}

ScriptingObject MonoBehaviour::StartCoroutineManaged(const char* name, ScriptingObject argument)
{
    return WrapCoroutine(StartCoroutineByName(name, argument));
}

ScriptingObject MonoBehaviour::StartCoroutineFromEnumeratorManaged(ScriptingObject enumerator)
{
    if (!IsActiveInHierarchy())
    {
        ErrorStringObject(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", EscapeForLog(GetName()).c_str()).c_str(), GetInstanceID());
        return nullptr;
    }
    return WrapCoroutine(CreateCoroutine(enumerator, nullptr));
}

void MonoBehaviour::StopCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // Cancelling releases scheduled references and may drop the last one: held for the stop.
    ++coroutine->refCount;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &MatchesRecord, coroutine);
    if (coroutine->owner == this)
        Coroutine::Stop(coroutine);
    Coroutine::Release(coroutine);
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObject enumerator)
{
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &MatchesEnumerator, enumerator);
    for (ListNode<Coroutine>* node = m_Coroutines.next; node != &m_Coroutines; node = node->next)
        if (node->owner->GetEnumerator() == enumerator)
        {
            Coroutine::Stop(node->owner);
            return;
        }
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (name == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, &MatchesStartName, const_cast<char*>(name));
    // Every coroutine started by that name stops, not only the oldest: their pending steps were
    // all cancelled above, and a survivor would be left listed but never resumed.
    for (ListNode<Coroutine>* node = m_Coroutines.next; node != &m_Coroutines;)
    {
        Coroutine* coroutine = node->owner;
        node = node->next;
        if (StartedByName(coroutine, name))
        {
            Coroutine::Stop(coroutine);
            node = m_Coroutines.next;
        }
    }
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.next == &m_Coroutines)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::Continue, nullptr, nullptr);
    while (m_Coroutines.next != &m_Coroutines)
        Coroutine::Stop(m_Coroutines.next->owner);
}

size_t MonoBehaviour::GetCoroutineCount() const
{
    size_t count = 0;
    for (const ListNode<Coroutine>* node = m_Coroutines.next; node != &m_Coroutines; node = node->next)
        ++count;
    return count;
}

bool MonoBehaviour::CanHandleEngineMessage(int messageIndex) const
{
    return GetInstance() != nullptr && GetMethod(kFirstEngineMessageSlot + messageIndex) != nullptr;
}

void MonoBehaviour::HandleEngineMessage(int messageIndex, MessageData& data)
{
    ScriptingObject instance = GetInstance();
    ScriptingMethodPtr method = GetMethod(kFirstEngineMessageSlot + messageIndex);
    if (IsTemplate() || instance == nullptr || method == nullptr)
        return;
    const MessageIdentifier& message = GetMessageByID(messageIndex);
    if (!GetEnabled() && (message.options & MessageIdentifier::kOptionBit2))
        return;

    const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
    ScriptingObject argument = nullptr;
    switch (message.parameterType)
    {
        case 0: break;
        case kPseudoClassIDInt32:
        {
            const int32_t value = data.GetInt();
            argument = ScriptingBox(builtin.systemInt32, &value);
            break;
        }
        case kPseudoClassIDBoolean:
        {
            const ManagedBool value = data.data != 0 ? 1 : 0;
            argument = ScriptingBox(builtin.systemBoolean, &value);
            break;
        }
        case kPseudoClassIDSingle:
        {
            float value = 0.0f;
            const int32_t bits = static_cast<int32_t>(data.data);
            std::memcpy(&value, &bits, sizeof(value));
            argument = ScriptingBox(builtin.systemSingle, &value);
            break;
        }
        case kMessageParamAnyObject:
        {
            argument = reinterpret_cast<ScriptingObject>(data.data);
            ScriptingClassPtr parameter = ScriptingMethodGetParamCount(method) > 0 ? ScriptingMethodGetParamClass(method, 0) : nullptr;
            if (argument != nullptr && parameter != nullptr && !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(argument), parameter))
            {
                ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.", ScriptingMethodGetName(method),
                                               ScriptingClassGetName(parameter), ScriptingClassGetName(ScriptingObjectGetClass(argument))).c_str(),
                                  GetInstanceID());
                return;
            }
            break;
        }
        case kPseudoClassIDCollision:
            // The 3D physics module turns the event and its side byte into the managed Collision,
            // for a method that takes it.
            if (IPhysics* physics = GetIPhysics(); physics != nullptr && data.data != 0 && ScriptingMethodGetParamCount(method) > 0)
                argument = static_cast<ScriptingObject>(physics->CreateCollision(*data.GetObject<CollisionEvent>()));
            break;
        case kPseudoClassIDCollision2D:
            // The 2D physics module turns the pair record and its perspective into the managed
            // Collision2D, for a method that takes it.
            if (IPhysics2D* physics2D = GetIPhysics2D(); physics2D != nullptr && data.data != 0 && ScriptingMethodGetParamCount(method) > 0)
                argument = static_cast<ScriptingObject>(physics2D->ConvertContactToScript(*data.GetObject<ContactPair2D>()));
            break;
        default: argument = GetManagedWrapper(data.GetObject<Object>()); break;
    }

    ScriptingInvocation invocation(method);
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = GetInstanceID();
    if (ScriptingMethodGetParamCount(method) > 0)
        invocation.Arguments().AddObject(argument);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject returned = nullptr;
    if (ScriptingMethodGetParamCount(method) > 0 && argument != nullptr && ScriptingClassIsValueType(ScriptingObjectGetClass(argument)))
    {
        void* arguments[1] = {argument};
        returned = ScriptingInvokeMethod(method, instance, arguments, 1, &exception, true);
        if (exception != nullptr)
            LogScriptingException(exception, GetInstanceID(), nullptr);
    }
    else
        returned = invocation.Invoke(&exception);
    if (exception == nullptr && returned != nullptr && ScriptingObjectGetCachedPtr(instance) == this)
        StartCoroutineFromEnumerator(method, returned);
}
