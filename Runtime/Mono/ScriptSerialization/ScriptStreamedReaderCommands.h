// The commands of the two streamed reading backends: each consumes one field's bytes of streamed
// script-field data (in the machine's byte order, or in the opposite one) and stores the value
// into the managed instance, making arrays, lists, strings and nested objects where needed.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

// The command tables that RegisterScriptFieldTransfers registers, one command per value slot
// (slot 25 only while the GUI style operations are installed, ScriptGUIStyleValue.h).
const ScriptTransferBackendFunctions& GetStreamedDataReaderScriptCommands();
const ScriptTransferBackendFunctions& GetSwappedStreamedDataReaderScriptCommands();
