#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"

void RegisterScriptFieldTransfers()
{
    // One RegisterScriptTransferCommands<Backend>(&commands) line per backend whose commands are
    // built. None is yet: every backend transfers only the behaviour's own fields.
}
