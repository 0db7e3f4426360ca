// The object table of a serialized data file as the player's data stores it (a big-endian header,
// then little-endian metadata whose object entries are 28 aligned bytes: path id, byte start and
// size, type, class), for tests that damage one object of a file: zero it, or make two objects
// exchange their bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct StoredFileObject
{
    int64_t pathID = 0;
    uint32_t byteStart = 0;  // from the data offset
    uint32_t byteSize = 0;
    int32_t classID = 0;
    size_t entryAt = 0;  // where the entry lies in the file
};

// The table's entries, found as the run of entries from path id 1 on; empty when there is none.
std::vector<StoredFileObject> ReadStoredObjects(const std::vector<uint8_t>& file);
// Where the objects' bytes begin (the header's data offset).
uint32_t StoredDataOffset(const std::vector<uint8_t>& file);
// The objects of one class, in table order.
std::vector<StoredFileObject> StoredObjectsOfClass(const std::vector<uint8_t>& file, int32_t classID);
// Every byte of the object set to zero.
void ZeroStoredObject(std::vector<uint8_t>& file, const StoredFileObject& object);
// The two entries exchange their bytes' place: each object then reads the other's bytes.
void ExchangeStoredObjects(std::vector<uint8_t>& file, const StoredFileObject& a, const StoredFileObject& b);
