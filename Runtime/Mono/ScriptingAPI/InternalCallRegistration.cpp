#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace
{
#define VEXEL_INTERNAL_CALL_REGISTRAR(Id, Function) \
    void RegisterIcall_##Id() { VEXEL_REGISTER_INTERNAL_CALL(Id, Function) }
    VEXEL_INTERNAL_CALL_BINDINGS(VEXEL_INTERNAL_CALL_REGISTRAR)
#undef VEXEL_INTERNAL_CALL_REGISTRAR

    struct InternalCallListEntry
    {
        const char* name;
        void (*registrar)();
    };

#define VEXEL_INTERNAL_CALL_ENTRY(Id, Function) {VexelEngine::InternalCalls::Id::kSignature, &RegisterIcall_##Id},
    // The closing null entry keeps the array valid while no binding exists.
    const InternalCallListEntry kInternalCallList[] = {VEXEL_INTERNAL_CALL_BINDINGS(VEXEL_INTERNAL_CALL_ENTRY){nullptr, nullptr}};
#undef VEXEL_INTERNAL_CALL_ENTRY

    const int32_t kInternalCallCount = static_cast<int32_t>(sizeof(kInternalCallList) / sizeof(kInternalCallList[0])) - 1;
}

void RegisterAllInternalCalls()
{
    for (int32_t i = 0; i < kInternalCallCount; ++i)
        kInternalCallList[i].registrar();
}

void RegisterAllInternalCallsForRuntime() { RegisterAllInternalCalls(); }

int32_t GetInternalCallCount()
{
    return kInternalCallCount;
}

const char* GetInternalCallName(int32_t index)
{
    return index >= 0 && index < kInternalCallCount ? kInternalCallList[index].name : nullptr;
}
