// Builds the command list of a script class for one backend: base classes first, then the
// class's own fields (through the field filter and the command choice), nested classes inlined
// after their command, and the serialization callbacks around the whole.
#pragma once
#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferCommands.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"

// The commands one backend supplies: one single-field command and one array element function
// per value slot, its array, nested-class and class-array element commands, and the callback
// command. A null entry means the backend has no command for it: such fields get none.
struct ScriptTransferBackendFunctions
{
    ScriptTransferCommandFunction fieldCommands[kScriptValueSlotCount];
    ScriptTransferCommandFunction elementFunctions[kScriptValueSlotCount];
    ScriptTransferCommandFunction arrayCommand;
    ScriptTransferCommandFunction nestedClassCommand;
    ScriptTransferCommandFunction classArrayElementCommand;
    ScriptTransferCommandFunction callbackCommand;
};

// One list being built.
struct ScriptTransferBuildContext
{
    // Starts as the class of the list and becomes each base class in turn.
    ScriptingClassPtr classWalked;
    ScriptingClassPtr classBuilt;
    const CommonScriptingClasses* common;
    // 0 for the script class itself, one more per nested class or array element level.
    int32_t depth;
    ScriptTransferBackendKey key;
    const ScriptTransferBackendFunctions* functions;
};

// One field while its commands are chosen.
struct ScriptFieldDescriptor
{
    ScriptingFieldPtr field;
    // For an array the array class, for a generic list the list class.
    ScriptingClassPtr klass;
    int32_t kind;
    int32_t attributes;
    const char* name;
    ScriptTransferBackendKey key;
    int32_t metaFlags;
    int32_t depth;
    const CommonScriptingClasses* common;
    const ScriptTransferBackendFunctions* functions;
    // Array and list descriptors only.
    ScriptingClassPtr elementClass;
    int32_t elementKind;
};

// Appends the commands for the context's class; isBaseClassPass leaves out the callbacks.
void BuildScriptTransferCommands(const ScriptTransferBuildContext& context, ScriptTransferCommandList& list, bool isBaseClassPass);

// Appends a callback command when the class implements VexelEngine.ISerializationCallbackReceiver
// and resolves the interface method.
void AddSerializationCallbackCommand(ScriptingMethodPtr interfaceMethod, ScriptingClassPtr receiverInterface, ScriptingClassPtr klass,
                                     const ScriptTransferBuildContext& context, ScriptTransferCommandList& list, bool isAfterDeserialize,
                                     bool isBeforeSerialize);

// Fills the descriptor and answers whether the field is serialized.
bool DescribeScriptField(ScriptFieldDescriptor& descriptor, ScriptingFieldPtr field, ScriptingClassPtr classWalked,
                         const ScriptTransferBuildContext& context, ScriptTransferCommandList& list);
// The field filter. Logs the depth-limit message at most once per list (the list's flag).
bool ShouldTransferScriptField(ScriptTransferCommandList& list, ScriptingClassPtr classWalked, int32_t depth, ScriptFieldDescriptor& descriptor,
                               const CommonScriptingClasses& common);

// Appends the commands of a field that passed the filter.
void AddScriptFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptTransferCommandList& list);
void AddScriptArrayFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptTransferCommandList& list);
void AddScriptClassArrayCommand(const ScriptFieldDescriptor& arrayDescriptor, ScriptTransferCommand& command, ScriptTransferCommandList& list);

// The value slot of a class and kind, or kScriptSlotNone; adds the bool and char meta flags to
// metaFlags and sets canHoldReferences. An enum with an unsupported base logs for the field.
ScriptValueSlot ChooseScriptValueSlot(ScriptingClassPtr klass, int32_t kind, ScriptingFieldPtr field, const CommonScriptingClasses& common,
                                      int32_t& metaFlags, bool& canHoldReferences);
// The backend's single-field command for the descriptor's field, or null.
ScriptTransferCommandFunction ChooseScriptFieldCommand(const ScriptFieldDescriptor& descriptor, ScriptFieldCommandData& data, uint8_t& refs);
// The backend's element function for the array descriptor's element, or null.
ScriptTransferCommandFunction ChooseScriptArrayElementFunction(const ScriptFieldDescriptor& arrayDescriptor, ScriptFieldCommandData& data,
                                                               uint8_t& refs);

bool IsScriptArrayOrList(ScriptingClassPtr klass);
// Serializable, concrete, not an interface, and from a loaded script assembly (never the core library).
bool IsInlinableSerializableClass(ScriptingClassPtr klass);
// Field handle, name, type class name, type class, kind and offset.
void FillScriptFieldCommandData(ScriptFieldCommandData& data, ScriptingFieldPtr field);
// The element class of an array or list class (null for anything else).
ScriptingClassPtr GetScriptArrayOrListElementClass(ScriptingClassPtr klass);

// The managed class treated as VexelEngine.GUIStyle (slot 25). The immediate-mode GUI module
// installs the answer; without it no class is the GUI style class.
typedef ScriptingClassPtr (*ScriptGUIStyleClassGetter)();
void SetScriptGUIStyleClassGetter(ScriptGUIStyleClassGetter getter);
ScriptingClassPtr GetScriptGUIStyleClass();
