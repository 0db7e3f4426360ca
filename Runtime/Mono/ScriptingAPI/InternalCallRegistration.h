// The registration of every internal call of InternalCallList.h that has an engine function
// (its binding rows) with the runtime's table, run by InitializeScriptingRuntime before any
// managed code.
#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Registers one binding row under its row's signature; the function must have the row's type
// exactly (function pointers do not convert). Libraries above the scripting layer expand their
// binding block of InternalCallList.h with it.
#define VEXEL_REGISTER_INTERNAL_CALL(Id, Function) \
    ScriptingAddInternalCall<VexelEngine::InternalCalls::Id::Type>(VexelEngine::InternalCalls::Id::kSignature, &Function);

// One ScriptingAddInternalCall per binding row, in list order, under the row's signature.
void RegisterAllInternalCalls();
// The scripting runtime's start-up entry: RegisterAllInternalCalls, once.
void RegisterAllInternalCallsForRuntime();

// The registered rows' signatures as data, in list order.
int32_t GetInternalCallCount();
// Null outside the list.
const char* GetInternalCallName(int32_t index);
