// The commands of the streamed writer: each writes one field of a script instance into the
// writer's byte stream in the layout the streamed readers consume (values in command order, no
// names; 1- and 2-byte values and strings padded to 4; 32-bit counts; a reference as a PPtr).
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

// The command table that RegisterScriptFieldTransfers registers (slot 25 only while the GUI
// style operations are installed, ScriptGUIStyleValue.h).
const ScriptTransferBackendFunctions& GetStreamedDataWriterScriptCommands();
