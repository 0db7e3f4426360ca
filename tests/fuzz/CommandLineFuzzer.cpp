// Splits arbitrary bytes at zero bytes into arguments, stores them as the process's command line
// and asks for the switches the engine and the player read.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/RuntimeInitialize.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += char(data[i]);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    ParseCommandLine(int32_t(argv.size()), argv.data());
    for (const char* name : {"batchmode", "frames", "screenshot", "screenshot-every", "datafolder", "stackTraceLogType", ""})
    {
        HasCommandLineArgument(name);
        GetCommandLineArgumentValues(name);
        GetCommandLineArgumentValue(name);
    }
    IsInteractiveMode();
    // The stored pointers are the fuzzer's: forget them before the arguments go away.
    ParseCommandLine(0, nullptr);
    return 0;
}
