#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include <cstring>

void AppendPathName(const std::string& a, const std::string& b, std::string& out)
{
    if (a.empty())
    {
        out = b;
        return;
    }
    if (b.empty())
    {
        out = a;
        return;
    }
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result = a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        result.append(b, 1, std::string::npos);
    else
    {
        if (!aSlash && !bSlash)
            result += '/';
        result += b;
    }
    out.swap(result);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    std::string out;
    AppendPathName(a, b, out);
    return out;
}

std::string AppendExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string GetPathExtension(const std::string& path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        const char c = path[i - 1];
        if (c == '/')
            break;
        if (c == '.')
            return path.substr(i);
    }
    return std::string();
}

std::string RemoveExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot)
        return path;
    return path.substr(0, dot);
}

std::string ParentPath(const std::string& path, const char* separators)
{
    const size_t last = path.find_last_not_of(separators);
    if (last == std::string::npos)
        return std::string();
    const size_t separator = path.find_last_of(separators, last);
    if (separator == std::string::npos)
        return std::string();
    const size_t before = separator == 0 ? std::string::npos : path.find_last_not_of(separators, separator - 1);
    if (before == std::string::npos)
        return "/";
    return path.substr(0, before + 1);
}

std::string LastPathComponent(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? std::string(slash + 1) : std::string(path);
}

std::string PathAfterFirstComponent(const std::string& path)
{
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string RemoveLeadingSlash(const std::string& path)
{
    if (path.size() >= 2 && path[0] == '/' && path[1] != '/')
        return path.substr(1);
    return path;
}

void ConvertBackslashesToSlashes(char* path)
{
    for (; *path != '\0'; ++path)
        if (*path == '\\')
            *path = '/';
}

const char* SkipPathPrefix(const char* text, const char* prefix, size_t prefixLength, bool mustStart)
{
    const char* p = text;
    if (mustStart)
    {
        if (strncmp(text, prefix, prefixLength) == 0)
            p = text + prefixLength;
    }
    else if (prefixLength > 0)
    {
        const std::string prefixText(prefix, prefixLength);
        const char* found = strstr(text, prefixText.c_str());
        if (found != nullptr)
            p = found + prefixLength;
    }
    while (*p == '/')
        ++p;
    return p;
}
