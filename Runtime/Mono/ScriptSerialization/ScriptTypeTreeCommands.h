// The commands of the two backends that work from field names: the type-tree builder, which
// describes a script class's serialized fields as type-tree nodes (exactly the bytes the
// streamed writer produces), and the type-tree match reader, which reads data written under an
// older layout field by field by name, converting or skipping where the stored layout differs.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

// The command tables that RegisterScriptFieldTransfers registers (slot 25 only while the GUI
// style operations are installed, ScriptGUIStyleValue.h).
const ScriptTransferBackendFunctions& GetTypeTreeBuilderScriptCommands();
const ScriptTransferBackendFunctions& GetTypeTreeMatchReaderScriptCommands();

// The type name of a reference field's node: "PPtr<$" + class name + ">" (class names of up to
// 120 characters; longer ones are cut).
const char* ComposeScriptReferenceTypeName(ScriptingClassPtr klass, char (&buffer)[128]);
