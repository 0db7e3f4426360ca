#include "Runtime/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"

void*& ScriptingNativeRecordSlot(ManagedObjectHeader* object)
{
    if (object == nullptr)
        ScriptingRaiseNullReferenceException("GetRef");
    return static_cast<ScriptingNativeRecordWrapper*>(object)->nativeRecord;
}

GUIStyle& ScriptingStylePointer(void* style)
{
    if (style == nullptr)
        ScriptingRaiseNullReferenceException("GetRef");
    return *static_cast<GUIStyle*>(style);
}

GUIState& ScriptingCurrentGUIState()
{
    const int display = GetCurrentDisplayIndex();
    GUIState* state = GetGUIState(display);
    if (state == nullptr)
        ScriptingRaiseInvalidOperationException("The GUI is not running: display %d has no GUI state", display);
    return *state;
}
