#include "Tools/ContentBuilder/PlatformProbeContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

Object* MakePlatformProbeScript() { return MakeScript("Driven", "PlatformProbe", kDrivenScriptAssembly); }
