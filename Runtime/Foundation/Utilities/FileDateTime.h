// FileDateTime: the date-time value that file systems report, a count of seconds since 1970
// split into its upper 16 bits and lower 32 bits; all zero when the time is not available.
#pragma once
#include <cstdint>

struct FileDateTime
{
    uint16_t highSeconds = 0;  // bits 32-47 of the seconds
    uint16_t reserved = 0;     // always 0
    uint32_t lowSeconds = 0;   // bits 0-31 of the seconds

    FileDateTime() = default;

    static FileDateTime Now();
    static FileDateTime FromSeconds(int64_t seconds);

    int64_t ToSeconds() const { return (int64_t(highSeconds) << 32) | int64_t(lowSeconds); }
    bool IsAvailable() const { return highSeconds != 0 || lowSeconds != 0; }
    bool operator==(const FileDateTime& other) const
    {
        return highSeconds == other.highSeconds && lowSeconds == other.lowSeconds;
    }
    bool operator!=(const FileDateTime& other) const { return !(*this == other); }
};
static_assert(sizeof(FileDateTime) == 8, "FileDateTime is an 8-byte value");
