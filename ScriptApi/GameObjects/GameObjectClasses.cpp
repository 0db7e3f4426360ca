#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"

// Component derives from Object (defined by the Objects group before this one); the coroutine
// handle that MonoBehaviour's StartCoroutine returns comes with the Coroutines group before it.
void DefineGameObjectClasses(ManagedImage* image)
{
    VexelEngine::DefineSendMessageOptionsClass(image);
    VexelEngine::DefineComponentAttributeClasses(image);
    VexelEngine::DefineGameObjectClass(image);
    VexelEngine::DefineComponentClass(image);
    VexelEngine::DefineBehaviourClass(image);
    VexelEngine::DefineMonoBehaviourClass(image);
    VexelEngine::DefineAttributeHelperEngineClass(image);
}
