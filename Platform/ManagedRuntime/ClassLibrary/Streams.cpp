#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include <algorithm>
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord TextReader_Class;
ManagedClassRecord StringReader_Class;
ManagedClassRecord Stream_Class;
ManagedClassRecord MemoryStream_Class;

// ---- Stream through its slots ----
int32_t StreamRead(ManagedObjectHeader* stream, ManagedArray* buffer, int32_t offset, int32_t count)
{
    return VirtualCall<int32_t, ManagedArray*, int32_t, int32_t>(kSlotStreamRead, stream, buffer, offset, count);
}

void StreamWrite(ManagedObjectHeader* stream, ManagedArray* buffer, int32_t offset, int32_t count)
{
    VirtualCall<void, ManagedArray*, int32_t, int32_t>(kSlotStreamWrite, stream, buffer, offset, count);
}

int64_t StreamGetLength(ManagedObjectHeader* stream) { return VirtualCall<int64_t>(kSlotStreamGetLength, stream); }
void StreamClose(ManagedObjectHeader* stream) { VirtualCall<void>(kSlotStreamClose, stream); }

namespace
{
    void CheckOpen(ManagedMemoryStream* self);
}

bool TakeMemoryStreamRest(ManagedObjectHeader* stream, const char*& data, size_t& size)
{
    NullCheck(stream);
    if (stream->klass != &MemoryStream_Class)
        return false;
    auto* memory = static_cast<ManagedMemoryStream*>(stream);
    CheckOpen(memory);
    data = memory->_buffer->Data<char>() + memory->_position;
    size = memory->_length > memory->_position ? size_t(memory->_length - memory->_position) : 0;
    memory->_position = std::max(memory->_position, memory->_length);
    return true;
}

std::string StreamReadAll(ManagedObjectHeader* stream)
{
    NullCheck(stream);
    const char* rest = nullptr;
    size_t restSize = 0;
    if (TakeMemoryStreamRest(stream, rest, restSize))
        return std::string(rest, restSize);
    constexpr int32_t kChunk = 16384;
    ManagedArray* buffer = NewManagedArray(ArrayClassOf(&Byte_Class), kChunk);
    std::string bytes;
    for (;;)
    {
        const int32_t read = StreamRead(stream, buffer, 0, kChunk);
        if (read <= 0)
            return bytes;
        bytes.append(buffer->Data<char>(), size_t(read));
    }
}

void StreamWriteBytes(ManagedObjectHeader* stream, const void* bytes, size_t count)
{
    NullCheck(stream);
    if (count > 0x7FFFFFC7)
        RaiseManagedException(GetArgumentOutOfRangeException("Stream was too long."));
    ManagedArray* buffer = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(count));
    if (count > 0)
        std::memcpy(buffer->Elements(), bytes, count);
    StreamWrite(stream, buffer, 0, int32_t(count));
}

namespace
{
    // Stream's own members: Dispose closes; Close and Flush do nothing.
    void Stream_Dispose(ManagedObjectHeader* self, const MethodRecord*) { StreamClose(self); }
    void Stream_Nothing(ManagedObjectHeader* self, const MethodRecord*) { NullCheck(self); }

    void CheckRange(ManagedArray* buffer, int32_t offset, int32_t count)
    {
        if (buffer == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
        if (offset < 0 || count < 0 || offset > buffer->GetLength() - count)
            RaiseManagedException(GetArgumentException("Offset and length were out of bounds for the array."));
    }

    void CheckOpen(ManagedMemoryStream* self)
    {
        NullCheck(self);
        if (self->_closed != 0)
            RaiseObjectDisposed("MemoryStream");
    }

    void Reserve(ManagedMemoryStream* self, int64_t needed)
    {
        const int32_t capacity = self->_buffer != nullptr ? self->_buffer->GetLength() : 0;
        if (needed <= capacity)
            return;
        if (needed > 0x7FFFFFC7)
            RaiseManagedException(GetArgumentOutOfRangeException("Stream was too long."));
        int64_t grown = capacity < 256 ? 256 : int64_t(capacity) * 2;
        if (grown < needed)
            grown = needed;
        if (grown > 0x7FFFFFC7)
            grown = 0x7FFFFFC7;
        ManagedArray* buffer = NewManagedArray(ArrayClassOf(&Byte_Class), static_cast<int32_t>(grown));
        if (self->_length > 0)
            std::memcpy(buffer->Elements(), self->_buffer->Elements(), size_t(self->_length));
        self->_buffer = buffer;
    }

    void MemoryStream_Close(ManagedMemoryStream* self, const MethodRecord*)
    {
        NullCheck(self);
        self->_closed = 1;
    }

    ManagedBool MemoryStream_get_CanRead(ManagedMemoryStream* self, const MethodRecord*) { return self->_closed == 0 ? 1 : 0; }
    ManagedBool MemoryStream_get_CanWrite(ManagedMemoryStream* self, const MethodRecord*) { return self->_closed == 0 && self->_expandable != 0 ? 1 : 0; }
}

void StringReader_ctor(ManagedStringReader* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    if (text == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: s"));
    self->_s = text;
    self->_pos = 0;
}

ManagedString* StringReader_ReadLine(ManagedStringReader* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* text = self->_s;
    if (text == nullptr)
        RaiseObjectDisposed("StringReader");
    return ReadTextLine(text, self->_pos);
}

int32_t StringReader_Peek(ManagedStringReader* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* text = self->_s;
    if (text == nullptr)
        RaiseObjectDisposed("StringReader");
    return self->_pos < text->length ? int32_t(text->chars[self->_pos]) : -1;
}

int32_t StringReader_Read(ManagedStringReader* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedString* text = self->_s;
    if (text == nullptr)
        RaiseObjectDisposed("StringReader");
    return self->_pos < text->length ? int32_t(text->chars[self->_pos++]) : -1;
}

ManagedString* ReadTextLine(ManagedString* text, int32_t& position)
{
    const int32_t start = position;
    if (start >= text->length)
        return nullptr;
    int32_t end = start;
    while (end < text->length && text->chars[end] != u'\n' && text->chars[end] != u'\r')
        ++end;
    int32_t next = end;
    if (next < text->length)
        next += text->chars[next] == u'\r' && next + 1 < text->length && text->chars[next + 1] == u'\n' ? 2 : 1;
    ManagedString* line = StringFromUtf16(text->chars + start, end - start);
    position = next;
    return line;
}

void StringReader_Dispose(ManagedStringReader* self, const MethodRecord*)
{
    NullCheck(self);
    self->_s = nullptr;
    self->_pos = 0;
}

void MemoryStream_ctor_Default(ManagedMemoryStream* self, const MethodRecord* method) { MemoryStream_ctor(self, 0, method); }

void MemoryStream_ctor(ManagedMemoryStream* self, int32_t capacity, const MethodRecord*)
{
    NullCheck(self);
    if (capacity < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("Capacity cannot be negative.\nParameter name: capacity"));
    self->_buffer = NewManagedArray(ArrayClassOf(&Byte_Class), capacity);
    self->_position = 0;
    self->_length = 0;
    self->_expandable = 1;
}

void MemoryStream_ctor_Bytes(ManagedMemoryStream* self, ManagedArray* bytes, const MethodRecord*)
{
    NullCheck(self);
    if (bytes == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
    self->_buffer = bytes;
    self->_position = 0;
    self->_length = bytes->GetLength();
    self->_expandable = 0;
}

void MemoryStream_Write(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    CheckOpen(self);
    CheckRange(buffer, offset, count);
    if (self->_expandable == 0)
        RaiseManagedException(GetNotSupportedException("Stream does not support writing."));
    if (count == 0)
        return;
    const int64_t end = int64_t(self->_position) + count;
    Reserve(self, end);
    // The source may be the stream's own buffer: memmove.
    std::memmove(self->_buffer->Data<uint8_t>() + self->_position, buffer->Data<uint8_t>() + offset, size_t(count));
    self->_position = static_cast<int32_t>(end);
    if (self->_position > self->_length)
        self->_length = self->_position;
}

void MemoryStream_WriteByte(ManagedMemoryStream* self, uint8_t value, const MethodRecord*)
{
    CheckOpen(self);
    if (self->_expandable == 0)
        RaiseManagedException(GetNotSupportedException("Stream does not support writing."));
    Reserve(self, int64_t(self->_position) + 1);
    self->_buffer->At<uint8_t>(self->_position++) = value;
    if (self->_position > self->_length)
        self->_length = self->_position;
}

int32_t MemoryStream_Read(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    CheckOpen(self);
    CheckRange(buffer, offset, count);
    const int32_t available = self->_length > self->_position ? self->_length - self->_position : 0;
    const int32_t read = count < available ? count : available;
    if (read > 0)
        std::memmove(buffer->Data<uint8_t>() + offset, self->_buffer->Data<uint8_t>() + self->_position, size_t(read));
    self->_position += read;
    return read;
}

ManagedArray* MemoryStream_ToArray(ManagedMemoryStream* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), self->_length);
    if (self->_length > 0)
        std::memcpy(bytes->Elements(), self->_buffer->Elements(), size_t(self->_length));
    return bytes;
}

int64_t MemoryStream_get_Length(ManagedMemoryStream* self, const MethodRecord*)
{
    CheckOpen(self);
    return self->_length;
}

int64_t MemoryStream_get_Position(ManagedMemoryStream* self, const MethodRecord*)
{
    CheckOpen(self);
    return self->_position;
}

void MemoryStream_set_Position(ManagedMemoryStream* self, int64_t position, const MethodRecord*)
{
    CheckOpen(self);
    if (position < 0 || position > 0x7FFFFFFF)
        RaiseManagedException(GetArgumentOutOfRangeException("The position must be between 0 and 2147483647.\nParameter name: value"));
    self->_position = int32_t(position);
}

int32_t MemoryStream_get_Capacity(ManagedMemoryStream* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_buffer != nullptr ? self->_buffer->GetLength() : 0;
}

namespace
{
    constexpr uint32_t kVirtual = kMethodVirtual;
    constexpr uint32_t kAbstract = kMethodVirtual | kMethodAbstract;
    MethodRecord s_ReaderCtor = MakeMethod<&StringReader_ctor>(".ctor");
    MethodRecord s_ReaderReadLine = MakeMethod<&StringReader_ReadLine>("ReadLine", 0, &String_Class);
    MethodRecord s_ReaderPeek = MakeMethod<&StringReader_Peek>("Peek", 0, &Int32_Class);
    MethodRecord s_ReaderRead = MakeMethod<&StringReader_Read>("Read", 0, &Int32_Class);
    MethodRecord s_ReaderDispose = MakeMethod<&StringReader_Dispose>("Dispose", kVirtual);

    MethodRecord s_StreamDispose = MakeMethod<&Stream_Dispose>("Dispose", kVirtual);
    MethodRecord s_StreamClose = MakeMethod<&Stream_Nothing>("Close", kVirtual);
    MethodRecord s_StreamFlush = MakeMethod<&Stream_Nothing>("Flush", kVirtual);
    MethodRecord s_StreamAbstract[] = {
        MakeMethodWithoutCode("Read", kAbstract, 3),         MakeMethodWithoutCode("Write", kAbstract, 3),
        MakeMethodWithoutCode("get_Length", kAbstract, 0),   MakeMethodWithoutCode("get_Position", kAbstract, 0),
        MakeMethodWithoutCode("set_Position", kAbstract, 1), MakeMethodWithoutCode("get_CanRead", kAbstract, 0),
        MakeMethodWithoutCode("get_CanWrite", kAbstract, 0),
    };

    MethodRecord s_MemoryCtorDefault = MakeMethod<&MemoryStream_ctor_Default>(".ctor");
    ManagedClassRecord* const s_CapacityParameters[] = {&Int32_Class};
    MethodRecord s_MemoryCtor = WithParameterClasses(MakeMethod<&MemoryStream_ctor>(".ctor"), s_CapacityParameters);
    MethodRecord s_MemoryCtorBytes = MakeMethod<&MemoryStream_ctor_Bytes>(".ctor");
    MethodRecord s_MemoryWriteByte = MakeMethod<&MemoryStream_WriteByte>("WriteByte");
    MethodRecord s_MemoryToArray = MakeMethod<&MemoryStream_ToArray>("ToArray");
    MethodRecord s_MemoryGetCapacity = MakeMethod<&MemoryStream_get_Capacity>("get_Capacity", 0, &Int32_Class);
    MethodRecord s_MemoryClose = MakeMethod<&MemoryStream_Close>("Close", kVirtual);
    MethodRecord s_MemoryRead = MakeMethod<&MemoryStream_Read>("Read", kVirtual, &Int32_Class);
    MethodRecord s_MemoryWrite = MakeMethod<&MemoryStream_Write>("Write", kVirtual);
    MethodRecord s_MemoryGetLength = MakeMethod<&MemoryStream_get_Length>("get_Length", kVirtual, &Int64_Class);
    MethodRecord s_MemoryGetPosition = MakeMethod<&MemoryStream_get_Position>("get_Position", kVirtual, &Int64_Class);
    MethodRecord s_MemorySetPosition = MakeMethod<&MemoryStream_set_Position>("set_Position", kVirtual);
    MethodRecord s_MemoryGetCanRead = MakeMethod<&MemoryStream_get_CanRead>("get_CanRead", kVirtual, &Boolean_Class);
    MethodRecord s_MemoryGetCanWrite = MakeMethod<&MemoryStream_get_CanWrite>("get_CanWrite", kVirtual, &Boolean_Class);
}

void DefineFileStreamClasses(ManagedImage* image);
void DefineTextStreamClasses(ManagedImage* image);

void DefineStreamClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, TextReader_Class, "System.IO", "TextReader", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, StringReader_Class, "System.IO", "StringReader", &TextReader_Class, sizeof(ManagedStringReader))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_s", offsetof(ManagedStringReader, _s), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("_pos", offsetof(ManagedStringReader, _pos), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_ReaderCtor)
        .Method(s_ReaderReadLine)
        .Method(s_ReaderPeek)
        .Method(s_ReaderRead)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kDisposableDispose, s_ReaderDispose);
    {
        ManagedClassBuilder stream(image, Stream_Class, "System.IO", "Stream", &Object_Class, sizeof(ManagedObjectHeader));
        stream.Abstract()
            .TypeAttributes(kTypeAttrSerializable)
            .Virtual(kSlotStreamDispose, s_StreamDispose)
            .Virtual(kSlotStreamClose, s_StreamClose)
            .Virtual(kSlotStreamFlush, s_StreamFlush)
            .Implements(&IDisposable_Class, kSlotStreamDispose);
        const int32_t abstractSlots[] = {kSlotStreamRead,        kSlotStreamWrite,       kSlotStreamGetLength, kSlotStreamGetPosition,
                                         kSlotStreamSetPosition, kSlotStreamGetCanRead, kSlotStreamGetCanWrite};
        for (int32_t i = 0; i < int32_t(sizeof(abstractSlots) / sizeof(abstractSlots[0])); ++i)
            stream.Virtual(abstractSlots[i], s_StreamAbstract[i]);
    }
    ManagedClassBuilder(image, MemoryStream_Class, "System.IO", "MemoryStream", &Stream_Class, sizeof(ManagedMemoryStream))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_buffer", offsetof(ManagedMemoryStream, _buffer), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_position", offsetof(ManagedMemoryStream, _position), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_length", offsetof(ManagedMemoryStream, _length), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_expandable", offsetof(ManagedMemoryStream, _expandable), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Field("_closed", offsetof(ManagedMemoryStream, _closed), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_MemoryCtorDefault)
        .Method(s_MemoryCtor)
        .Method(s_MemoryCtorBytes)
        .Method(s_MemoryWriteByte)
        .Method(s_MemoryToArray)
        .Method(s_MemoryGetCapacity)
        .Virtual(kSlotStreamClose, s_MemoryClose)
        .Virtual(kSlotStreamRead, s_MemoryRead)
        .Virtual(kSlotStreamWrite, s_MemoryWrite)
        .Virtual(kSlotStreamGetLength, s_MemoryGetLength)
        .Virtual(kSlotStreamGetPosition, s_MemoryGetPosition)
        .Virtual(kSlotStreamSetPosition, s_MemorySetPosition)
        .Virtual(kSlotStreamGetCanRead, s_MemoryGetCanRead)
        .Virtual(kSlotStreamGetCanWrite, s_MemoryGetCanWrite);
    DefineFileStreamClasses(image);
    DefineTextStreamClasses(image);
}
