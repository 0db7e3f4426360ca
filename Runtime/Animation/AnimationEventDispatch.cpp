#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventWindow.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

namespace
{
// The object of a reference as it is now: in memory, else loaded from its file. An object destroyed
// since the reference was stored resolves to none, never to a stale pointer.
Object* ResolveReference(const PPtr<Object>& reference)
{
    const InstanceID id = reference.GetInstanceID();
    Object* object = IDToPointer(id);
    return object != nullptr ? object : FindOrLoadObject(id);
}

Object* ResolveObjectArgument(const AnimationEvent& event) { return ResolveReference(event.objectReferenceParameter); }

// The script class of the object, as a parameter's class is compared with it.
ScriptingClassPtr ScriptClassOf(Object& object)
{
    if (object.GetClassID() == MonoBehaviour::kClassID)
    {
        MonoBehaviour* behaviour = PPtrToMonoBehaviour(PPtr<Object>(object.GetInstanceID()));
        return behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    }
    return GetScriptingManager().ClassIDToScriptingClass(object.GetClassID());
}

// Puts the argument the parameter takes into the invocation; false when it can take none.
bool AddEventArgument(const AnimationEvent& event, ScriptingMethodPtr method, ScriptingInvocation& invocation)
{
    const int32_t parameters = ScriptingMethodGetParamCount(method);
    if (parameters == 0)
        return true;
    if (parameters > 1)
        return false;
    ScriptingClassPtr parameter = ScriptingMethodGetParamClass(method, 0);
    if (parameter == nullptr)
        return false;
    const BuiltinScriptingClasses& builtin = GetBuiltinScriptingClasses();
    ScriptingCallArguments& arguments = invocation.Arguments();
    if (parameter == builtin.systemSingle)
        arguments.AddFloat(event.floatParameter);
    else if (parameter == builtin.systemInt32)
        arguments.AddInt(event.intParameter);
    else if (parameter == builtin.systemString)
        arguments.AddString(event.data);
    else if (parameter == AnimationScriptClasses::Get().animationEvent)
    {
        ScriptingObject record = ScriptingObjectNew(parameter);
        if (record == nullptr)
            return false;
        FillScriptAnimationEvent(event, *static_cast<ScriptingAnimationEvent*>(record));
        arguments.AddObject(record);
    }
    else
    {
        ScriptingClassPtr engineObject = GetCommonScriptingClasses().object;
        if (engineObject != nullptr && (parameter == engineObject || ScriptingClassIsSubclassOf(parameter, engineObject)))
        {
            Object* target = ResolveObjectArgument(event);
            if (target == nullptr)
            {
                arguments.AddObject(nullptr);
                return true;
            }
            ScriptingClassPtr targetClass = ScriptClassOf(*target);
            if (targetClass != nullptr && (targetClass == parameter || ScriptingClassIsSubclassOf(targetClass, parameter)))
            {
                arguments.AddObject(GetManagedWrapper(target));
                return true;
            }
        }
        if (!ScriptingClassIsEnum(parameter))
            return false;
        arguments.AddEnum(event.intParameter);
    }
    return true;
}

// Calls the method on the behaviour's instance while immediate destruction waits, and runs an
// enumerator it returns as the behaviour's coroutine.
void CallEventMethod(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingInvocation& invocation)
{
    ScriptingObject instance = behaviour.GetInstance();
    invocation.object = instance;
    invocation.objectInstanceIDContextForException = behaviour.GetInstanceID();
    const bool wasDisallowed = IsDestroyImmediateDisallowed();
    SetDestroyImmediateDisallowed(true);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject returned = invocation.Invoke(&exception);
    SetDestroyImmediateDisallowed(wasDisallowed);
    if (exception == nullptr && returned != nullptr && ScriptingObjectGetCachedPtr(instance) == &behaviour)
        behaviour.StartCoroutineFromEnumerator(method, returned);
}
}

MonoBehaviour* PPtrToMonoBehaviour(const PPtr<Object>& reference)
{
    return dynamic_pptr_cast<MonoBehaviour>(ResolveReference(reference));
}

void FillScriptAnimationEvent(const AnimationEvent& event, ScriptingAnimationEvent& record)
{
    record.time = event.time;
    record.functionName = ScriptingStringNewLength(event.functionName.data(), event.functionName.size());
    record.stringParameter = ScriptingStringNewLength(event.data.data(), event.data.size());
    Object* target = ResolveObjectArgument(event);
    record.objectReferenceParameter = target != nullptr ? GetManagedWrapper(target) : nullptr;
    record.floatParameter = event.floatParameter;
    record.intParameter = event.intParameter;
    record.messageOptions = event.messageOptions;
    record.source = event.stateSender != nullptr ? kAnimationEventSourceLegacy
                    : event.animatorClipInfo != nullptr ? kAnimationEventSourceAnimator
                                                        : kAnimationEventSourceNone;
    record.stateSender = GetAnimationStateScriptingObject(event.stateSender, AnimationScriptClasses::Get().animationState);
    record.animatorStateInfo = event.animatorStateInfo != nullptr ? *event.animatorStateInfo : AnimatorStateInfo();
    record.animatorClipInfo = event.animatorClipInfo != nullptr ? *event.animatorClipInfo : AnimatorClipInfo();
}

bool SendAnimationEvent(AnimationEvent& event, Component& component, AnimationState* state, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    // Receivers may add or remove components: the script components are taken before any call.
    dynamic_array<InstanceID> receivers(kMemTempAlloc);
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        if (gameObject->GetComponentClassIDAtIndex(i) == MonoBehaviour::kClassID)
            receivers.push_back(gameObject->GetComponentAtIndex(i).GetInstanceID());
    for (InstanceID id : receivers)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(IDToPointer(id));
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = behaviour->FindMethod(event.functionName.c_str());
        if (method == nullptr)
            continue;
        event.stateSender = state;
        event.animatorStateInfo = stateInfo;
        event.animatorClipInfo = clipInfo;
        ScriptingInvocation invocation(method);
        if (AddEventArgument(event, method, invocation))
            CallEventMethod(*behaviour, method, invocation);
        else
            ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the "
                                           "parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                                           EscapeForLog(ScriptingMethodGetName(method)).c_str(), EscapeForLog(behaviour->GetScriptClassName().c_str()).c_str())
                                  .c_str(),
                              id);
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
    }
    return true;
}

void AnimationClip::FireEvents(Component& component, const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo, bool backwards, float from,
                               float to)
{
    AnimationEventList& events = m_Stored.m_Events;
    VisitCrossedEvents(events, backwards, from, to, [&](size_t i) { SendAnimationEvent(events[i], component, nullptr, stateInfo, clipInfo); });
}
