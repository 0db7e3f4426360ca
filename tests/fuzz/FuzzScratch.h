// A scratch folder per fuzzing process, for loaders that read their input from a path.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzz
{
    // Created once under the temporary folder; parallel fuzzing jobs each get their own.
    inline const std::string& ScratchFolder()
    {
        static const std::string folder = [] {
            const char* base = std::getenv("TMPDIR");
            std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vexel-fuzz.XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr)
                std::abort();
            return pattern;
        }();
        return folder;
    }

    // Replaces the file at path with the bytes; aborts when it cannot, since every later run
    // would then test nothing.
    inline void WriteScratchFile(const std::string& path, const uint8_t* data, size_t size)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || (size != 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
            std::abort();
    }
}
