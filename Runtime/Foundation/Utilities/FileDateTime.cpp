#include "Runtime/Foundation/Utilities/FileDateTime.h"
#include <ctime>

FileDateTime FileDateTime::Now()
{
    return FromSeconds(int64_t(time(nullptr)));
}

FileDateTime FileDateTime::FromSeconds(int64_t seconds)
{
    FileDateTime result;
    result.highSeconds = uint16_t((uint64_t(seconds) >> 32) & 0xFFFF);
    result.lowSeconds = uint32_t(uint64_t(seconds) & 0xFFFFFFFFu);
    return result;
}
