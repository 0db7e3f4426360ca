// System.IO's streams and text readers and writers: the abstract Stream with its virtual Read,
// Write, Length, Position, Flush and Close, the growable (or fixed, read-only) MemoryStream, the
// FileStream over a file descriptor, TextReader's StringReader and StreamReader (UTF-8, a leading
// byte-order mark skipped) and TextWriter's StreamWriter (UTF-8 without a byte-order mark, line
// end "\n", written through to its stream at once, so lines survive a crash). Compiled code and
// the class library's own readers call the functions below directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

extern ManagedClassRecord TextReader_Class;
extern ManagedClassRecord StringReader_Class;
extern ManagedClassRecord StreamReader_Class;
extern ManagedClassRecord TextWriter_Class;
extern ManagedClassRecord StreamWriter_Class;
extern ManagedClassRecord Stream_Class;
extern ManagedClassRecord MemoryStream_Class;
extern ManagedClassRecord FileStream_Class;
extern ManagedClassRecord FileMode_Class;
extern ManagedClassRecord FileAccess_Class;

// Stream's virtual slots after System.Object's (IDisposable.Dispose first).
enum StreamSlots
{
    kSlotStreamDispose = kObjectVirtualSlotCount,
    kSlotStreamClose,
    kSlotStreamRead,
    kSlotStreamWrite,
    kSlotStreamGetLength,
    kSlotStreamGetPosition,
    kSlotStreamSetPosition,
    kSlotStreamFlush,
    kSlotStreamGetCanRead,
    kSlotStreamGetCanWrite,
    kStreamSlotCount
};

enum FileMode : int32_t
{
    FileMode_CreateNew = 1,
    FileMode_Create = 2,
    FileMode_Open = 3,
    FileMode_OpenOrCreate = 4,
    FileMode_Truncate = 5,
    FileMode_Append = 6
};

enum FileAccess : int32_t
{
    FileAccess_Read = 1,
    FileAccess_Write = 2,
    FileAccess_ReadWrite = 3
};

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
    ManagedBool _expandable;  // false over a caller's array: it neither grows nor accepts writes
    ManagedBool _closed;
};
static_assert(offsetof(ManagedMemoryStream, _buffer) == 16);

struct ManagedFileStream : ManagedObjectHeader
{
    ManagedString* _name;  // the path it was opened with
    int32_t _fd;           // -1 once closed
    int32_t _access;       // FileAccess
};

// The reader decodes the whole rest of its stream on the first read; lines come from that text.
struct ManagedStreamReader : ManagedObjectHeader
{
    ManagedObjectHeader* _stream;  // null once closed
    ManagedString* _text;          // null until the first read
    int32_t _pos;
};

struct ManagedStreamWriter : ManagedObjectHeader
{
    ManagedObjectHeader* _stream;  // null once closed
};

// Stream calls through the virtual slots (any stream class). Read answers the bytes read (0 at
// the end); ReadAll reads to the end; WriteBytes writes native bytes through a byte[].
int32_t StreamRead(ManagedObjectHeader* stream, ManagedArray* buffer, int32_t offset, int32_t count);
void StreamWrite(ManagedObjectHeader* stream, ManagedArray* buffer, int32_t offset, int32_t count);
std::string StreamReadAll(ManagedObjectHeader* stream);
// The unread bytes of a memory stream (of that exact class, whose reads copy from its array),
// without a copy, and the stream moved to its end as reading them would; false, touching nothing,
// for any other stream. The bytes stay valid while the stream's array lives and is not written.
bool TakeMemoryStreamRest(ManagedObjectHeader* stream, const char*& data, size_t& size);
void StreamWriteBytes(ManagedObjectHeader* stream, const void* bytes, size_t count);
int64_t StreamGetLength(ManagedObjectHeader* stream);
void StreamClose(ManagedObjectHeader* stream);

// StringReader(string): a null string raises ArgumentNullException.
void StringReader_ctor(ManagedStringReader* self, ManagedString* text, const MethodRecord* method);
// The next line without its end (a line feed, a carriage return, or both); null at the end.
// A disposed reader raises ObjectDisposedException.
ManagedString* StringReader_ReadLine(ManagedStringReader* self, const MethodRecord* method);
// Peek: the next UTF-16 unit, -1 at the end; Read: the same, and moves past it. A disposed
// reader raises ObjectDisposedException.
int32_t StringReader_Peek(ManagedStringReader* self, const MethodRecord* method);
int32_t StringReader_Read(ManagedStringReader* self, const MethodRecord* method);
// The line of text that starts at position (null at the end), without its end ("\n", "\r" or
// "\r\n"); position moves past the end. The readers' ReadLine.
ManagedString* ReadTextLine(ManagedString* text, int32_t& position);
void StringReader_Dispose(ManagedStringReader* self, const MethodRecord* method);

// MemoryStream(), MemoryStream(capacity) (a negative capacity raises ArgumentOutOfRangeException)
// and MemoryStream(byte[]): a read-only stream over the array (null raises ArgumentNullException).
void MemoryStream_ctor_Default(ManagedMemoryStream* self, const MethodRecord* method);
void MemoryStream_ctor(ManagedMemoryStream* self, int32_t capacity, const MethodRecord* method);
void MemoryStream_ctor_Bytes(ManagedMemoryStream* self, ManagedArray* bytes, const MethodRecord* method);
// Write(buffer, offset, count) at the position, growing the stream (at least doubling); a stream
// over a caller's array raises NotSupportedException.
void MemoryStream_Write(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
void MemoryStream_WriteByte(ManagedMemoryStream* self, uint8_t value, const MethodRecord* method);
int32_t MemoryStream_Read(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
// A new array of the stream's length.
ManagedArray* MemoryStream_ToArray(ManagedMemoryStream* self, const MethodRecord* method);
int64_t MemoryStream_get_Length(ManagedMemoryStream* self, const MethodRecord* method);
int64_t MemoryStream_get_Position(ManagedMemoryStream* self, const MethodRecord* method);
// A negative position or one beyond 2^31 - 1 raises ArgumentOutOfRangeException.
void MemoryStream_set_Position(ManagedMemoryStream* self, int64_t position, const MethodRecord* method);
int32_t MemoryStream_get_Capacity(ManagedMemoryStream* self, const MethodRecord* method);

// FileStream(path, mode) and (path, mode, access): Append and the creating modes write; a
// missing file raises FileNotFoundException "Could not find file \"<path>\".", a missing folder
// DirectoryNotFoundException, a refused one UnauthorizedAccessException, CreateNew over an existing
// file IOException; a null path ArgumentNullException, an empty one ArgumentException. Reading a
// write-only stream or writing a read-only one raises NotSupportedException, any call on a closed
// one ObjectDisposedException.
void FileStream_ctor(ManagedFileStream* self, ManagedString* path, int32_t mode, const MethodRecord* method);
void FileStream_ctor_Access(ManagedFileStream* self, ManagedString* path, int32_t mode, int32_t access, const MethodRecord* method);
int32_t FileStream_Read(ManagedFileStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
void FileStream_Write(ManagedFileStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord* method);
int64_t FileStream_get_Length(ManagedFileStream* self, const MethodRecord* method);
int64_t FileStream_get_Position(ManagedFileStream* self, const MethodRecord* method);
void FileStream_set_Position(ManagedFileStream* self, int64_t position, const MethodRecord* method);
void FileStream_Close(ManagedFileStream* self, const MethodRecord* method);
// A new FileStream (File.Open and the StreamReader and StreamWriter path constructors use it).
ManagedFileStream* OpenFileStream(ManagedString* path, int32_t mode, int32_t access);

// StreamReader(stream) (null raises ArgumentNullException) and StreamReader(path).
void StreamReader_ctor(ManagedStreamReader* self, ManagedObjectHeader* stream, const MethodRecord* method);
void StreamReader_ctor_Path(ManagedStreamReader* self, ManagedString* path, const MethodRecord* method);
ManagedString* StreamReader_ReadLine(ManagedStreamReader* self, const MethodRecord* method);
ManagedString* StreamReader_ReadToEnd(ManagedStreamReader* self, const MethodRecord* method);
void StreamReader_Close(ManagedStreamReader* self, const MethodRecord* method);

// StreamWriter(stream), StreamWriter(path) (created or truncated) and StreamWriter(path, append).
void StreamWriter_ctor(ManagedStreamWriter* self, ManagedObjectHeader* stream, const MethodRecord* method);
void StreamWriter_ctor_Path(ManagedStreamWriter* self, ManagedString* path, const MethodRecord* method);
void StreamWriter_ctor_PathAppend(ManagedStreamWriter* self, ManagedString* path, ManagedBool append, const MethodRecord* method);
// A null text writes nothing (WriteLine then only the line end).
void StreamWriter_Write(ManagedStreamWriter* self, ManagedString* text, const MethodRecord* method);
void StreamWriter_WriteLine(ManagedStreamWriter* self, ManagedString* text, const MethodRecord* method);
void StreamWriter_Flush(ManagedStreamWriter* self, const MethodRecord* method);
void StreamWriter_Close(ManagedStreamWriter* self, const MethodRecord* method);
