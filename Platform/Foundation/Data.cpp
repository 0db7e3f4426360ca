#include "Platform/Foundation/Data.h"
#include <cstdio>
#include "Platform/Foundation/URLConnection.h"

bool DataWithContentsOfURL(const URL& url, std::vector<uint8_t>& out)
{
    out.clear();
    if (!url.IsFileURL())
        return false;
    const std::string path = url.Path();
    FILE* file = path.empty() || !URLLoadingIsInsideSandbox(path) ? nullptr : std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    uint8_t buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        out.insert(out.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        out.clear();
    return !failed;
}
