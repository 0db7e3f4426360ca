#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Runtime/Mono/MonoManager.h"

bool FillScriptManager(Object& manager)
{
    MonoManager* mono = dynamic_pptr_cast<MonoManager>(&manager);
    if (mono == nullptr)
        return false;
    MonoManager::AssemblyNames names;
    names.push_back("VexelEngine.dll");
    names.push_back("Assembly-CSharp.dll");
    mono->SetAssemblyNames(names);
    return true;
}
