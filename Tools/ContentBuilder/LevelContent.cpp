#include "Tools/ContentBuilder/LevelContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

const char* const kLevelWalkerGameObjectName = "Walker";
const char* const kLevelExtraScenePaths[2] = {"Assets/Scenes/Second.vexel", "Assets/Scenes/Third.vexel"};

Object* MakeLevelWalkerScript() { return MakeScript("Driven", "LevelWalker", kDrivenScriptAssembly); }
