#include "Game/Core/WholeFileWrite.h"
#include "Platform/Darwin/FileReplacing.h"

bool Game::WriteWholeFile(ManagedString* path, ManagedArray* bytes, std::string* error)
{
    if (path == nullptr || bytes == nullptr)
    {
        if (error != nullptr)
            *error = path == nullptr ? "no path" : "no bytes";
        return false;
    }
    return WriteFileReplacing(Utf8(path), bytes->Elements(), size_t(bytes->length), error);
}
