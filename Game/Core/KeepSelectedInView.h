// KeepSelectedInView: on a scrolling panel, scrolls the panel (with the kit's spring motion) so
// that the control selected by controller navigation comes into the panel's clip region. Touch and
// mouse never scroll it: they reach what they see.
#pragma once
#include "Game/GameScript.h"

struct KitScrollView_Instance;

// The spring's strength and the squared offset below which the selection counts as in view.
constexpr float kKeepInViewStrength = 13.0f;
constexpr float kKeepInViewMinSquared = 0.000001f;

struct KeepSelectedInView_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* ownObject;
    VexelEngine::Transform_Instance* ownTransform;
    KitScrollView_Instance* scrollView;  // on the object or its nearest ancestor
    VexelEngine::GameObject_Instance* lastHandled;
};

extern ManagedClassRecord KeepSelectedInView_Class;

void KeepSelectedInView_Init(KeepSelectedInView_Instance* self, const MethodRecord* method);
void KeepSelectedInView_Update(KeepSelectedInView_Instance* self, const MethodRecord* method);

void DefineKeepSelectedInViewClass(ManagedImage* image);
