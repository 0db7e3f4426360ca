#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Coroutines/CoroutineClassDefinitions.h"
#include "ScriptApi/SceneManagement/SceneManagementClassDefinitions.h"

// After the Objects group (TextAsset derives from VexelEngine.Object) and before the GameObjects
// group, whose MonoBehaviour returns the coroutine handle. The yield instructions come first: the
// handle and the operations derive from YieldInstruction.
void DefineCoroutineClasses(ManagedImage* image)
{
    VexelEngine::DefineYieldInstructionClasses(image);
    VexelEngine::DefineCoroutineClass(image);
    VexelEngine::DefineAsyncOperationClasses(image);
    VexelEngine::DefineSetupCoroutineClass(image);
    VexelEngine::DefineTextAssetClass(image);
    VexelEngine::SceneManagement::DefineSceneClasses(image);
    VexelEngine::SceneManagement::DefineSceneManagerClass(image);
}
