// The engine's script assembly for the camera tests that run script classes, with the tests' own
// (CameraTestScripts.h): the runtime started once for the whole binary, whichever test suite comes
// first.
#pragma once
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Camera/CameraTestScripts.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

inline bool StartCameraTestsScriptRuntime()
{
    static const bool started = StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetCameraTestScriptImage()});
    return started;
}
