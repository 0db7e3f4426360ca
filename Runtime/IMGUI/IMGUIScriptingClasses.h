// The managed classes and methods that the native GUI calls back into, looked up by name in
// "VexelEngine.dll" at each domain load. Entries stay null while the managed GUI lacks them; the
// native GUI then works without them.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct IMGUIScriptingClasses
{
    ScriptingMethodPtr event_Internal_MakeMasterEventCurrent = nullptr;
    ScriptingMethodPtr gui_CallWindowDelegate = nullptr;
    ScriptingClassPtr guiSkin = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    ScriptingMethodPtr guiTargetAttribute_GetGUITargetAttrValue = nullptr;
    ScriptingMethodPtr guiUtility_EndGUIFromException = nullptr;
    ScriptingMethodPtr guiUtility_BeginGUI = nullptr;
    ScriptingMethodPtr guiUtility_EndGUI = nullptr;
    ScriptingClassPtr sliderState = nullptr;
};

// Filled on first use; its fill and clear run again with every domain load and unload.
const IMGUIScriptingClasses& GetIMGUIScriptingClasses();
