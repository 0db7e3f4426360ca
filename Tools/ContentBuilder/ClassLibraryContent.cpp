#include "Tools/ContentBuilder/ClassLibraryContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

const char* const kLibraryProbeGameObjectName = "LibraryProbe";

Object* MakeLibraryProbeScript() { return MakeScript("Driven", "LibraryProbe", kDrivenScriptAssembly); }
