// KitTween: eases one property of its object between two values, forward (towards "to") or in
// reverse (towards "from"), on the kit's scaled or real frame time, landing exactly on the end
// value and then running its finished list. KitPlayTweenOnClick plays a target's tweens on a click,
// from where they stand or, with resetOnPlay, from their start each time.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"
#include "ScriptApi/Math/Vector4.h"

enum KitTweenProperty
{
    kKitTweenPosition = 0,  // local position (x, y, z)
    kKitTweenScale = 1,     // local scale (x, y, z)
    kKitTweenAlpha = 2,     // the widget's alpha (x)
    kKitTweenColor = 3      // the widget's colour (x, y, z, w as r, g, b, a)
};

struct KitTween_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t property;  // KitTweenProperty
    VexelEngine::Vector4 from;
    VexelEngine::Vector4 to;
    float duration;
    float factor;       // 0 at "from", 1 at "to"
    int32_t direction;  // 1 forward, -1 reverse
    ManagedBool ignoreTimeScale;
    ManagedList* onFinished;  // List<EventDelegate>
};

struct KitTween_Statics
{
    KitTween_Instance* current;  // the tween whose finished list is running
    ManagedList* list;           // tweens that were played
};

struct KitPlayTweenOnClick_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* tweenTarget;  // own object when null
    int32_t playDirection;                          // 1 forward, -1 reverse, 0 toggle
    ManagedBool resetOnPlay;                        // each click plays from the direction's start
};

extern ManagedClassRecord KitTween_Class;
extern ManagedClassRecord KitPlayTweenOnClick_Class;

// Enables the tween and plays it towards its end (forward) or its start.
void KitTween_Play(KitTween_Instance* self, ManagedBool forward, const MethodRecord* method);
void KitTween_PlayForward(KitTween_Instance* self, const MethodRecord* method);
void KitTween_PlayReverse(KitTween_Instance* self, const MethodRecord* method);
// Applies the value at the factor (0 and 1 give from and to exactly).
void KitTween_Sample(KitTween_Instance* self, float factor, const MethodRecord* method);
// One frame: the factor moves by the frame's time over the duration; reaching the end disables
// the tween and runs the finished list.
void KitTween_Update(KitTween_Instance* self, const MethodRecord* method);
KitTween_Instance* KitTween_get_current(void*, const MethodRecord* method);
// The tweens that were played (registry list).
ManagedList* KitTween_GetList();

void DefineKitTweenClasses(ManagedImage* image);
