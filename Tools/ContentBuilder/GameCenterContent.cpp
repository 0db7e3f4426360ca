#include "Tools/ContentBuilder/GameCenterContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

const char* const kGameCenterGameObjectName = "GameCenter";

Object* MakeGameCenterReporterScript() { return MakeScript("Driven", "GameCenterReporter", kDrivenScriptAssembly); }
