// The script classes of the animation module, looked up once by name at each domain load and kept
// in one record, and the layout of the script-side event record the engine fills.
#pragma once
#include <cstddef>
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Entry, class name, optional. The animator's classes join when the animator brings them.
#define VEXEL_ANIMATION_SCRIPT_CLASSES(X) \
    X(animationEvent, "AnimationEvent", false) \
    X(animationState, "AnimationState", false)

struct AnimationScriptClasses
{
#define VEXEL_DECLARE_ANIMATION_CLASS(field, name, optional) ScriptingClassPtr field;
    VEXEL_ANIMATION_SCRIPT_CLASSES(VEXEL_DECLARE_ANIMATION_CLASS)
#undef VEXEL_DECLARE_ANIMATION_CLASS

    // The current record; the first call fills it and registers the refill with the class caches.
    static const AnimationScriptClasses& Get();
};

// VexelEngine.AnimationEvent as the engine fills it.
struct ScriptingAnimationEvent : ManagedObjectHeader
{
    float time;
    ScriptingStringPtr functionName;
    ScriptingStringPtr stringParameter;
    ScriptingObject objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    int32_t source;
    ScriptingObject stateSender;
    AnimatorStateInfo animatorStateInfo;
    AnimatorClipInfo animatorClipInfo;
};
static_assert(offsetof(ScriptingAnimationEvent, time) == 16);
static_assert(offsetof(ScriptingAnimationEvent, functionName) == 24);
static_assert(offsetof(ScriptingAnimationEvent, objectReferenceParameter) == 40);
static_assert(offsetof(ScriptingAnimationEvent, floatParameter) == 48);
static_assert(offsetof(ScriptingAnimationEvent, source) == 60);
static_assert(offsetof(ScriptingAnimationEvent, stateSender) == 64);
static_assert(offsetof(ScriptingAnimationEvent, animatorStateInfo) == 72);
static_assert(offsetof(ScriptingAnimationEvent, animatorClipInfo) == 108);
static_assert(sizeof(ScriptingAnimationEvent) == 120);
