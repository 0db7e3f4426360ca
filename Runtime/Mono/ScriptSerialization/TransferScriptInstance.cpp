#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptRemapperCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptStreamedReaderCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptStreamedWriterCommands.h"

void RegisterScriptFieldTransfers()
{
    // One RegisterScriptTransferCommands<Backend>(&commands) line per backend whose commands are
    // built; the others transfer only the behaviour's own fields.
    RegisterScriptTransferCommands<StreamedDataReader>(&GetStreamedDataReaderScriptCommands());
    RegisterScriptTransferCommands<SwappedStreamedDataReader>(&GetSwappedStreamedDataReaderScriptCommands());
    RegisterScriptTransferCommands<StreamedDataWriter>(&GetStreamedDataWriterScriptCommands());
    RegisterScriptTransferCommands<PPtrRemapper>(&GetPPtrRemapperScriptCommands());
}
