// AmbientBehaviour: the behaviour an ambient object or the craft may carry for the world
// controller to point at the scene (WorldController::ConfigureAmbient): the camera it renders
// toward, the sun light, the transform it follows and an optional target object. Below the full
// shader level the controller switches it off instead. It has no behaviour of its own.
#pragma once
#include "Game/GameScript.h"

struct AmbientBehaviour_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Component_Instance* camera;      // a Camera
    VexelEngine::Component_Instance* light;       // a Light
    VexelEngine::Transform_Instance* follow;
    ManagedObjectHeader* target;                  // optional
};

extern ManagedClassRecord AmbientBehaviour_Class;

void DefineAmbientBehaviourClass(ManagedImage* image);
