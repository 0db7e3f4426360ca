// The registration of every internal call of InternalCallList.h with the runtime's table, run by
// InitializeScriptingRuntime before any managed code.
#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"

// One ScriptingAddInternalCall per list entry, in list order.
void RegisterAllInternalCalls();

// The list as data, in list order.
int32_t GetInternalCallCount();
// Null outside the list.
const char* GetInternalCallName(int32_t index);

#define VEXEL_INTERNAL_CALL_TYPE(Id, Name, Function) typedef decltype(&Function) InternalCallType_##Id;
VEXEL_INTERNAL_CALLS(VEXEL_INTERNAL_CALL_TYPE)
#undef VEXEL_INTERNAL_CALL_TYPE
