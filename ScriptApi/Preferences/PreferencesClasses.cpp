#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Preferences/PlayerPrefsException.h"

void DefinePreferencesClasses(ManagedImage* image)
{
    VexelEngine::DefinePlayerPrefsExceptionClass(image);
    VexelEngine::DefinePlayerPrefsClass(image);
}
