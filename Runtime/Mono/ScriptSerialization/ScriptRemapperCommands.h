// The commands of the reference remapper: every object reference a script instance holds is
// handed to the remapper's functor (in field order, nested fields in place) and, on passes that
// store the ids back (cloning), replaced by the functor's answer.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

// The command table that RegisterScriptFieldTransfers registers. Its lists keep only fields that
// can hold references; slot 25 (GUIStyle) has no command until the GUI module brings its type.
const ScriptTransferBackendFunctions& GetPPtrRemapperScriptCommands();
