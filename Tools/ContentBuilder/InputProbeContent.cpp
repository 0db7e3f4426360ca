#include "Tools/ContentBuilder/InputProbeContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

Object* MakeInputProbeScript() { return MakeScript("Driven", "InputProbe", kDrivenScriptAssembly); }
