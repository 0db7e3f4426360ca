#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include <cstring>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord TextReader_Class;
ManagedClassRecord StringReader_Class;
ManagedClassRecord Stream_Class;
ManagedClassRecord MemoryStream_Class;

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
        RaiseManagedException(GetInvalidOperationException("Cannot read from a closed TextReader."));
    const int32_t start = self->_pos;
    if (start >= text->length)
        return nullptr;
    int32_t end = start;
    while (end < text->length && text->chars[end] != u'\n' && text->chars[end] != u'\r')
        ++end;
    ManagedString* line = StringFromUtf16(text->chars + start, end - start);
    int32_t next = end;
    if (next < text->length)
    {
        const bool carriageReturn = text->chars[next] == u'\r';
        ++next;
        if (carriageReturn && next < text->length && text->chars[next] == u'\n')
            ++next;
    }
    self->_pos = next;
    return line;
}

void StringReader_Dispose(ManagedStringReader* self, const MethodRecord*)
{
    NullCheck(self);
    self->_s = nullptr;
    self->_pos = 0;
}

namespace
{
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
}

void MemoryStream_ctor(ManagedMemoryStream* self, int32_t capacity, const MethodRecord*)
{
    NullCheck(self);
    if (capacity < 0)
        RaiseManagedException(GetArgumentOutOfRangeException("Capacity cannot be negative.\nParameter name: capacity"));
    self->_buffer = NewManagedArray(ArrayClassOf(&Byte_Class), capacity);
    self->_position = 0;
    self->_length = 0;
}

void MemoryStream_Write(ManagedMemoryStream* self, ManagedArray* buffer, int32_t offset, int32_t count, const MethodRecord*)
{
    NullCheck(self);
    if (buffer == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: buffer"));
    if (offset < 0 || count < 0 || offset > buffer->GetLength() - count)
        RaiseManagedException(GetArgumentException("Offset and length were out of bounds for the array."));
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
    NullCheck(self);
    Reserve(self, int64_t(self->_position) + 1);
    self->_buffer->At<uint8_t>(self->_position++) = value;
    if (self->_position > self->_length)
        self->_length = self->_position;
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
    NullCheck(self);
    return self->_length;
}

int32_t MemoryStream_get_Capacity(ManagedMemoryStream* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_buffer != nullptr ? self->_buffer->GetLength() : 0;
}

namespace
{
    MethodRecord s_ReaderCtor = MakeMethod<&StringReader_ctor>(".ctor");
    MethodRecord s_ReaderReadLine = MakeMethod<&StringReader_ReadLine>("ReadLine", 0, &String_Class);
    MethodRecord s_ReaderDispose = MakeMethod<&StringReader_Dispose>("Dispose");
    MethodRecord s_StreamCtor = MakeMethod<&MemoryStream_ctor>(".ctor");
    MethodRecord s_StreamWrite = MakeMethod<&MemoryStream_Write>("Write");
    MethodRecord s_StreamWriteByte = MakeMethod<&MemoryStream_WriteByte>("WriteByte");
    MethodRecord s_StreamToArray = MakeMethod<&MemoryStream_ToArray>("ToArray");
    MethodRecord s_StreamGetLength = MakeMethod<&MemoryStream_get_Length>("get_Length", 0, &Int64_Class);
    MethodRecord s_StreamGetCapacity = MakeMethod<&MemoryStream_get_Capacity>("get_Capacity", 0, &Int32_Class);
}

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
        .Virtual(int32_t(kObjectVirtualSlotCount) + kDisposableDispose, s_ReaderDispose);
    ManagedClassBuilder(image, Stream_Class, "System.IO", "Stream", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, MemoryStream_Class, "System.IO", "MemoryStream", &Stream_Class, sizeof(ManagedMemoryStream))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("_buffer", offsetof(ManagedMemoryStream, _buffer), kTypeSzArray, nullptr, kFieldAttrPrivate)
        .Field("_position", offsetof(ManagedMemoryStream, _position), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Field("_length", offsetof(ManagedMemoryStream, _length), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_StreamCtor)
        .Method(s_StreamWrite)
        .Method(s_StreamWriteByte)
        .Method(s_StreamToArray)
        .Method(s_StreamGetLength)
        .Method(s_StreamGetCapacity);
}
