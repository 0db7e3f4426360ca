// Hostile objects read as a file the loader names, and what such a read makes resident: for the
// tests that give a loader counts its bytes cannot hold and check that the object is refused by
// name without the claim ever being allocated. The peak resident size is reset before the read and
// compared after it, so memory that was filled and freed again during the read still counts.
#pragma once
#include <fstream>
#include <string>
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"

// The bytes of an object as the file at a path would deliver them.
class NamedMemoryReader : public MemoryCacheReader
{
public:
    NamedMemoryReader(dynamic_array<uint8_t>& data, const char* path) : MemoryCacheReader(data), m_Path(path) {}
    EngineString GetPathName() const override { return EngineString(m_Path); }

private:
    const char* m_Path;
};

// Kibibytes of a line of /proc/self/status ("VmHWM", "VmRSS"); -1 when there is none.
inline long ProcessStatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Sets the peak resident size back to the current one.
inline bool ResetPeakResidentSize()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Reads the object from the bytes, named as the file at path, through the stream reader; answers
// by how many bytes the peak resident size passed the resident size before the read, or -1 when
// the peak cannot be reset.
inline long ReadAsNamedFile(Object& object, dynamic_array<uint8_t>& bytes, const char* path)
{
    if (!ResetPeakResidentSize())
        return -1;
    const long before = ProcessStatusKiB("VmRSS");
    {
        NamedMemoryReader cacher(bytes, path);
        StreamedDataReader reader(0, object.GetMemoryLabel());
        reader.SetupRead(cacher, 0, bytes.size());
        TransferObject(object, reader);
        reader.EndReading();
    }
    return (ProcessStatusKiB("VmHWM") - before) * 1024;
}
