// The common string table: a fixed buffer of type and field names that every type tree shares.
// Offsets into it are stored in serialized files, so its contents and order are a file format.
#pragma once
#include <cstdint>
#include <cstddef>

namespace CommonString
{
    enum : size_t { kBufferSize = 1043, kEmptyStringOffset = 1042 };
    enum { kBucketCount = 19 };

    const char* GetBuffer();
    bool IsInBuffer(const char* text);
    // The table's copy of the text, or null when the table lacks it (or text is null).
    const char* Find(const char* text);
    const char* GetEmptyString();
    // ELF symbol hash over sign-extended bytes.
    uint32_t Hash(const char* text);
}

// Two table pointers are equal only when identical; otherwise the texts are compared.
bool CommonStringEqual(const char* a, const char* b);
