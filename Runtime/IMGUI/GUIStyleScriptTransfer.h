// What script field serialization needs of the GUI's styles (value slot 25): the managed style
// class of the running GUI module and the operations on the native style (GUIStyle::Transfer for
// each backend, GUIStyle::operator=). The player installs both with the serialization's setters.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptGUIStyleValue.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// IIMGUI::GetGUIStyleClass while the GUI module runs, else null.
ScriptingClassPtr GetGUIModuleStyleClass();
const ScriptGUIStyleOperations& GetGUIStyleScriptOperations();
