// The commands of the reference remapper: every object reference a script instance holds is
// handed to the remapper's functor (in field order, nested fields in place) and, on passes that
// store the ids back (cloning), replaced by the functor's answer.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

// The command table that RegisterScriptFieldTransfers registers. Its lists keep only fields that
// can hold references: engine object references and GUI styles (slot 25, whose nine references
// are remapped inside its native style while the GUI style operations are installed).
const ScriptTransferBackendFunctions& GetPPtrRemapperScriptCommands();
