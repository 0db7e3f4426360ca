#include "Runtime/Foundation/Logging/LogText.h"
#include <cstdio>
#include "Runtime/Foundation/Threads/Mutex.h"

namespace
{
    struct PathAlias
    {
        Mutex mutex;
        std::string temporaryRoot;
        std::string userRoot;
    };

    PathAlias& Alias()
    {
        static PathAlias* alias = new PathAlias();  // lives to the end: messages are printed during exit too
        return *alias;
    }

    void AppendEscaped(std::string& out, unsigned char byte)
    {
        char code[5];
        std::snprintf(code, sizeof(code), "\\x%02X", unsigned(byte));
        out += code;
    }
}

std::string EscapeForLog(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            AppendEscaped(out, byte);
        else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9F)
        {
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(text[++i]));
        }
        else
            out += char(byte);
    }
    return out;
}

void SetLogPathAlias(std::string_view temporaryRoot, std::string_view userRoot)
{
    PathAlias& alias = Alias();
    Mutex::AutoLock lock(alias.mutex);
    alias.temporaryRoot.assign(temporaryRoot);
    alias.userRoot.assign(userRoot);
    // Compared without a trailing separator, so that the root itself and everything under it match.
    while (alias.temporaryRoot.size() > 1 && alias.temporaryRoot.back() == '/')
        alias.temporaryRoot.pop_back();
    while (alias.userRoot.size() > 1 && alias.userRoot.back() == '/')
        alias.userRoot.pop_back();
}

std::string PathForLog(std::string_view path)
{
    PathAlias& alias = Alias();
    {
        Mutex::AutoLock lock(alias.mutex);
        const std::string& root = alias.temporaryRoot;
        if (!root.empty() && path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/'))
            return EscapeForLog(alias.userRoot + std::string(path.substr(root.size())));
    }
    return EscapeForLog(path);
}
