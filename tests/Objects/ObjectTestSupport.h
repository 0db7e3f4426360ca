// Shared helpers of the object tests: the generated stand-ins for classes whose real classes live in
// other libraries, a log capture, and the registration the test environment performs once.
#pragma once
#include <string>
#include <vector>
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "tests/Common/StandInClass.h"
#include "tests/Common/TestClassIDs.h"

// The ids of the first two objects the process created at run time.
extern InstanceID g_FirstRuntimeIDs[2];

// Collects the messages logged while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    int Count(const std::string& text) const;
    const std::vector<std::string>& Messages() const;
};

// Collects what the console prints while it lives, trailers included (the stack-trace setting is
// raised so that every message prints its "(Filename: ... Line: ...)" trailer).
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    std::string Text() const;
};
