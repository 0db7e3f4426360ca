// The engine's script assembly for the iOS layer's script tests: started once per process on first
// use, as the player starts it, with the layer's own binding block; shut down after the last test.
#pragma once
#include <string>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "tests/Platform/ManagedRuntime/ManagedTestText.h"

// False when the runtime did not start (the metadata file is missing or unreadable).
bool StartPlatformScriptRuntime();

namespace PlatformScriptTests
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    // "Namespace.Class: message" of an exception, "<none>" for none.
    std::string Describe(ManagedException* exception);
}
