// The Game Center results that reach scripts on the main thread: the bridge's completion handlers
// (any thread) queue the name of a static method of the script class GameCenterPlatform with its
// argument, and the player loop sends the oldest one each frame to the bridge's script calls.
#pragma once
#include <cstddef>
#include <cstdint>

namespace GameCenterReportQueue
{
    // The argument that means: call the method without one.
    const int32_t kNoArgument = -1000;

    // Any thread; method is a static string.
    void Push(const char* method, int32_t argument);
    // Main thread, once a frame: takes the oldest report, if any, and hands it to the installed
    // script calls (SetGameCenterScriptCalls), which skip a method the script API lacks. At most
    // one report per call.
    void SendOne();
    size_t GetCount();
    void ClearForTests();
}
