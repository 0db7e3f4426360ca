#include "Tools/ContentBuilder/LogLevelContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

Object* MakeLogLevelProbeScript() { return MakeScript("Driven", "LogLevelProbe", kDrivenScriptAssembly); }
