// Sending a clip's events to scripts: one event to the script components of a game object, as a
// call of the method it names with at most one argument taken from it, and the script-side record
// a method taking an AnimationEvent receives.
#pragma once
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationScriptClasses.h"

class Component;
class MonoBehaviour;

// False when the component's game object is not active in the hierarchy (nothing is sent), else
// true whether or not a script received it. Every script component whose script has the method is
// called, enabled or not, in component order; a method whose parameters do not fit is reported
// and skipped. The sender references are set for the send and cleared after it.
bool SendAnimationEvent(AnimationEvent& event, Component& component, AnimationState* state, const AnimatorStateInfo* stateInfo,
                        const AnimatorClipInfo* clipInfo);
// The script-side record of the event with its current senders.
void FillScriptAnimationEvent(const AnimationEvent& event, ScriptingAnimationEvent& record);
// The referenced object when it is a script component (loaded when needed), else null.
MonoBehaviour* PPtrToMonoBehaviour(const PPtr<Object>& reference);
