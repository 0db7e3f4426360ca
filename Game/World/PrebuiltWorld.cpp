#include "Game/World/PrebuiltWorld.h"
#include "ScriptApi/GameObjects/GameObject.h"

ManagedClassRecord PrebuiltWorld_Class;

void DefinePrebuiltWorldClass(ManagedImage* image)
{
    using T = PrebuiltWorld_Instance;
    ManagedClassBuilder(image, PrebuiltWorld_Class, "", "PrebuiltWorld", &VexelEngine::MonoBehaviour_Class, sizeof(T))
        .Field("templates", offsetof(T, templates), kTypeSzArray, ArrayClassOf(&VexelEngine::GameObject_Class));
}
