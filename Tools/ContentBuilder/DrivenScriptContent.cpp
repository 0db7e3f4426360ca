#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

const char* const kDrivenScriptAssembly = "DrivenScripts.dll";
const char* const kDrivenGameObjectName = "Driven";

Object* MakeDrivenScript() { return MakeScript("Driven", "Spinner", kDrivenScriptAssembly); }

bool AddDrivenScript(GameObject& gameObject, Object& script) { return AddScriptComponent(gameObject, script) != nullptr; }
