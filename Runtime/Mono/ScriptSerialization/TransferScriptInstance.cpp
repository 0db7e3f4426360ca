#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptSerialization/ScriptRemapperCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptStreamedReaderCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptStreamedWriterCommands.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTypeTreeCommands.h"

void RegisterScriptFieldTransfers()
{
    // One RegisterScriptTransferCommands<Backend>(&commands) line per backend whose commands are
    // built; the others transfer only the behaviour's own fields.
    RegisterScriptTransferCommands<StreamedDataReader>(&GetStreamedDataReaderScriptCommands());
    RegisterScriptTransferCommands<SwappedStreamedDataReader>(&GetSwappedStreamedDataReaderScriptCommands());
    RegisterScriptTransferCommands<StreamedDataWriter>(&GetStreamedDataWriterScriptCommands());
    RegisterScriptTransferCommands<PPtrRemapper>(&GetPPtrRemapperScriptCommands());
    RegisterScriptTransferCommands<TypeTreeBuilder>(&GetTypeTreeBuilderScriptCommands());
    RegisterScriptTransferCommands<TypeTreeMatchReader>(&GetTypeTreeMatchReaderScriptCommands());
}
