#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/IMGUI/EventScriptBindings.h"
#include "Runtime/IMGUI/GUIElementScriptBindings.h"
#include "Runtime/IMGUI/GUIScriptBindings.h"
#include "Runtime/IMGUI/GUIStyleScriptBindings.h"
#include "Runtime/IMGUI/GUIUtilityScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"

void RegisterIMGUIInternalCalls() { VEXEL_IMGUI_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
