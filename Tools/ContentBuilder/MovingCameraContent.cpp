#include "Tools/ContentBuilder/MovingCameraContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

Object* MakeCameraMoverScript() { return MakeScript("Driven", "CameraMover", kDrivenScriptAssembly); }
