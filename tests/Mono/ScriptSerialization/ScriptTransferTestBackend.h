// A recording backend for the command-list tests: one distinct command per value slot and per
// command kind, whose runs append what they read to a trace, and a describer that names the
// commands of a built list ("a:5", "nested:nested(3)", "numbers:array(5)", "before").
#pragma once
#include <string>
#include <vector>
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"

namespace ScriptSerializationTests
{
    // The backend's functions (its callback command records "before"/"after" in the trace).
    const ScriptTransferBackendFunctions& TestFunctions();
    std::vector<std::string>& Trace();

    std::string DescribeCommand(const ScriptTransferCommand& command);
    std::vector<std::string> DescribeList(const ScriptTransferCommandList& list);
    // Builds the class's list with the test functions for a key.
    ScriptTransferCommandList BuildTestList(ScriptingClassPtr klass, ScriptTransferBackendKey key);
}
