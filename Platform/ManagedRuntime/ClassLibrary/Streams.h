// System.IO's text reader over a string and the growable memory stream.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

extern ManagedClassRecord TextReader_Class;
extern ManagedClassRecord StringReader_Class;
extern ManagedClassRecord Stream_Class;
extern ManagedClassRecord MemoryStream_Class;

struct ManagedStringReader : ManagedObjectHeader
{
    ManagedString* _s;  // null once disposed
    int32_t _pos;
};
static_assert(offsetof(ManagedStringReader, _s) == 16);

struct ManagedMemoryStream : ManagedObjectHeader
{
    ManagedArray* _buffer;  // byte[]
    int32_t _position;
    int32_t _length;
};
static_assert(offsetof(ManagedMemoryStream, _buffer) == 16);

// StringReader(string): a null string raises ArgumentNullException.
void StringReader_ctor(ManagedStringReader* self, ManagedString* text, const MethodRecord* method);
// The next line without its end (a line feed, a carriage return, or both); null at the end.
// A disposed reader raises ObjectDisposedException.
ManagedString* StringReader_ReadLine(ManagedStringReader* self, const MethodRecord* method);
void StringReader_Dispose(ManagedStringReader* self, const MethodRecord* method);

// MemoryStream(capacity): a negative capacity raises ArgumentOutOfRangeException.
void MemoryStream_ctor(ManagedMemoryStream* self, int32_t capacity, const MethodRecord* method);
// Write(buffer, offset, count) at the position, growing the stream (at least doubling).
void MemoryStream_Write(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
void MemoryStream_WriteByte(ManagedMemoryStream* self, uint8_t value, const MethodRecord* method);
// A new array of the stream's length.
ManagedArray* MemoryStream_ToArray(ManagedMemoryStream* self, const MethodRecord* method);
int64_t MemoryStream_get_Length(ManagedMemoryStream* self, const MethodRecord* method);
int32_t MemoryStream_get_Capacity(ManagedMemoryStream* self, const MethodRecord* method);
