// What the GUI's internal calls share: the native record that a managed Event, GUIStyle or
// GUIStyleState keeps in its first field (a null object or a null record raises the script's
// NullReferenceException "GetRef"), a style handed over as its raw pointer, and the GUI state of
// the current display.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct GUIState;
class GUIStyle;

// The object's first field; raises "GetRef" for a null object only (Init and Cleanup fill and
// empty it).
void*& ScriptingNativeRecordSlot(ManagedObjectHeader* object);

// The object's record; raises "GetRef" for a null object or a null record.
template<class T>
inline T& ScriptingNativeRecord(ManagedObjectHeader* object)
{
    void* record = ScriptingNativeRecordSlot(object);
    if (record == nullptr)
        ScriptingRaiseNullReferenceException("GetRef");
    return *static_cast<T*>(record);
}

// A style passed as System.IntPtr; a null pointer (a managed style already cleaned up) raises
// "GetRef" instead of being followed.
GUIStyle& ScriptingStylePointer(void* style);

// GetCurrentGUIState for a script call: raises InvalidOperationException while the GUI module
// is not running (no GUI states), where GetCurrentGUIState would follow a null pointer.
GUIState& ScriptingCurrentGUIState();
