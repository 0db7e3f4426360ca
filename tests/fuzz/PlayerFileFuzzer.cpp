// The player's readers of the files a test or a person hands it: one byte choosing the reader
// (bit 0), then the file.
//   0: an input script (-input): parsed whole; a script that parses keeps its frames in order
//      and every event on a line of the file.
//   1: a Game Center file (-gamecenter): checked, then loaded into the GameKit stand-in; the
//      check and the load agree.
// Each either accepts the file or refuses it with "<file>:<line>: <reason>".
#include <cstdint>
#include <string>
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Tools/VexelPlayer/GameCenterService.h"
#include "Tools/VexelPlayer/InputScript.h"
#include "tests/fuzz/FuzzScratch.h"

namespace
{
    void ReadInput(const uint8_t* data, size_t size)
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        InputScript script;
        std::string error;
        if (!ParseInputScript(text, "input.txt", script, error))
        {
            if (error.rfind("input.txt:", 0) != 0)
                __builtin_trap();  // a refusal that names no place
            return;
        }
        long frame = kInputScriptFirstFrame;
        int lines = 1;
        for (char c : text)
            lines += c == '\n' ? 1 : 0;
        for (const InputScriptEvent& event : script.events)
        {
            if (event.frame < frame || event.line < 1 || event.line > lines)
                __builtin_trap();  // frames out of order or an event of no line
            frame = event.frame;
        }
    }

    void ReadGameCenter(const uint8_t* data, size_t size)
    {
        const std::string file = fuzz::ScratchFolder() + "/gamecenter.txt";
        fuzz::WriteScratchFile(file, data, size);
        std::string checkError, loadError;
        const bool checked = CheckGameCenterService(file, checkError);
        const bool loaded = LoadGameCenterService(file, loadError);
        if (checked != loaded || checkError != loadError || (!loaded && loadError.rfind(file + ":", 0) != 0))
            __builtin_trap();  // the check and the load disagree, or a refusal names no place
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RuntimeInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0)
        ReadInput(data + 1, size - 1);
    else
        ReadGameCenter(data + 1, size - 1);
    return 0;
}
