// A scratch folder per fuzzing process, for loaders that read their input from a path.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz
{
    // Created once under the temporary folder and removed when the process exits normally;
    // parallel fuzzing jobs each get their own.
    inline const std::string& ScratchFolder()
    {
        struct Folder
        {
            std::string path;
            Folder()
            {
                const char* base = std::getenv("TMPDIR");
                path = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vexel-fuzz.XXXXXX";
                if (mkdtemp(path.data()) == nullptr)
                    std::abort();
            }
            ~Folder()
            {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        };
        static const Folder folder;
        return folder.path;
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
