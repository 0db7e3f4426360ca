// The registration of every internal call of InternalCallList.h that has an engine function
// (its binding rows) with the runtime's table, run by InitializeScriptingRuntime before any
// managed code.
#pragma once
#include <cstdint>

// One ScriptingAddInternalCall per binding row, in list order, under the row's signature.
void RegisterAllInternalCalls();

// The registered rows' signatures as data, in list order.
int32_t GetInternalCallCount();
// Null outside the list.
const char* GetInternalCallName(int32_t index);
