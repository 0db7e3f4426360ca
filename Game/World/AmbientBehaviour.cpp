#include "Game/World/AmbientBehaviour.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord AmbientBehaviour_Class;

void DefineAmbientBehaviourClass(ManagedImage* image)
{
    using T = AmbientBehaviour_Instance;
    ManagedClassBuilder(image, AmbientBehaviour_Class, "", "AmbientBehaviour", &MonoBehaviour_Class, sizeof(T))
        .Field("camera", offsetof(T, camera), kTypeClass, &Camera_Class)
        .Field("light", offsetof(T, light), kTypeClass, &Light_Class)
        .Field("follow", offsetof(T, follow), kTypeClass, &Transform_Class)
        .Field("target", offsetof(T, target), kTypeClass, &::Object_Class);
}
