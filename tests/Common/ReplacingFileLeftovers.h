// Temporary files of the whole-file replacement (Platform/Darwin/FileReplacing.h) as writers leave
// them, for the tests of the folders that clean them up when they are opened.
#pragma once
#include <fstream>
#include <string>
#include <unistd.h>
#include <utime.h>

// The temporary file beside target of a writer of this process's id: when `leftBehind`, one that an
// earlier process with this id left when it was killed before its rename (last written in 2001,
// long before this process started); otherwise a write of this process still in flight. Answers
// its path.
inline std::string MakeReplacingTemporaryFile(const std::string& target, unsigned serial, bool leftBehind)
{
    const std::string path = target + "." + std::to_string(getpid()) + "-" + std::to_string(serial) + ".tmp";
    std::ofstream(path) << "part of a write";
    if (leftBehind)
    {
        const utimbuf old{1000000000, 1000000000};
        utime(path.c_str(), &old);
    }
    return path;
}
