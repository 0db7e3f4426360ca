#include "tests/Player/Tests/StoredObjects.h"

namespace
{
    uint64_t Little(const std::vector<uint8_t>& bytes, size_t at, int size)
    {
        uint64_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= uint64_t(bytes[at + size_t(i)]) << (8 * i);
        return value;
    }

    void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }

    constexpr size_t kEntrySize = 28;
}

uint32_t StoredDataOffset(const std::vector<uint8_t>& file)
{
    if (file.size() < 20)
        return 0;
    return uint32_t(file[12]) << 24 | uint32_t(file[13]) << 16 | uint32_t(file[14]) << 8 | uint32_t(file[15]);
}

std::vector<StoredFileObject> ReadStoredObjects(const std::vector<uint8_t>& file)
{
    std::vector<StoredFileObject> objects;
    const uint32_t dataOffset = StoredDataOffset(file);
    if (dataOffset == 0 || dataOffset > file.size())
        return objects;
    for (size_t at = 20; at + 2 * kEntrySize <= dataOffset; ++at)
    {
        if (Little(file, at, 8) != 1 || Little(file, at + kEntrySize, 8) != 2)
            continue;
        for (size_t entry = at; entry + kEntrySize <= dataOffset; entry += kEntrySize)
        {
            StoredFileObject object;
            object.pathID = int64_t(Little(file, entry, 8));
            object.byteStart = uint32_t(Little(file, entry + 8, 4));
            object.byteSize = uint32_t(Little(file, entry + 12, 4));
            object.classID = int32_t(int16_t(Little(file, entry + 20, 2)));
            object.entryAt = entry;
            const bool ascending = objects.empty() || object.pathID > objects.back().pathID;
            if (!ascending || object.byteSize == 0 || uint64_t(dataOffset) + object.byteStart + object.byteSize > file.size())
                break;
            objects.push_back(object);
        }
        return objects;
    }
    return objects;
}

std::vector<StoredFileObject> StoredObjectsOfClass(const std::vector<uint8_t>& file, int32_t classID)
{
    std::vector<StoredFileObject> found;
    for (const StoredFileObject& object : ReadStoredObjects(file))
        if (object.classID == classID)
            found.push_back(object);
    return found;
}

void ZeroStoredObject(std::vector<uint8_t>& file, const StoredFileObject& object)
{
    const size_t start = size_t(StoredDataOffset(file)) + object.byteStart;
    for (size_t i = start; i < start + object.byteSize && i < file.size(); ++i)
        file[i] = 0;
}

void ExchangeStoredObjects(std::vector<uint8_t>& file, const StoredFileObject& a, const StoredFileObject& b)
{
    PutLittle(file, a.entryAt + 8, b.byteStart, 4);
    PutLittle(file, a.entryAt + 12, b.byteSize, 4);
    PutLittle(file, b.entryAt + 8, a.byteStart, 4);
    PutLittle(file, b.entryAt + 12, a.byteSize, 4);
}
