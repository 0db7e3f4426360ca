// System.IO.StreamReader and StreamWriter over any stream, and TextWriter.
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord StreamReader_Class;
ManagedClassRecord TextWriter_Class;
ManagedClassRecord StreamWriter_Class;

namespace
{
    ManagedObjectHeader* CheckStream(ManagedObjectHeader* stream)
    {
        if (stream == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: stream"));
        return stream;
    }

    // The reader's text, decoded from the rest of its stream on the first read.
    ManagedString* ReaderText(ManagedStreamReader* self)
    {
        NullCheck(self);
        if (self->_stream == nullptr)
            RaiseObjectDisposed("StreamReader");
        if (self->_text == nullptr)
        {
            const std::string bytes = StreamReadAll(self->_stream);
            const size_t bom = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
            self->_text = StringFromUtf8Length(bytes.data() + bom, bytes.size() - bom);
            self->_pos = 0;
        }
        return self->_text;
    }

    ManagedObjectHeader* WriterStream(ManagedStreamWriter* self)
    {
        NullCheck(self);
        if (self->_stream == nullptr)
            RaiseObjectDisposed("StreamWriter");
        return self->_stream;
    }

    void WriteText(ManagedStreamWriter* self, ManagedString* text, bool lineEnd)
    {
        ManagedObjectHeader* stream = WriterStream(self);
        std::string bytes;
        if (text != nullptr)
        {
            char* utf8 = StringToUtf8(text);
            bytes = utf8;
            FreeNative(utf8);
        }
        if (lineEnd)
            bytes += '\n';
        if (!bytes.empty())
            StreamWriteBytes(stream, bytes.data(), bytes.size());
    }

    void TextReader_Dispose(ManagedStreamReader* self, const MethodRecord* method) { StreamReader_Close(self, method); }
    void TextWriter_Dispose(ManagedStreamWriter* self, const MethodRecord* method) { StreamWriter_Close(self, method); }
    void StreamWriter_WriteLineEnd(ManagedStreamWriter* self, const MethodRecord*) { WriteText(self, nullptr, true); }
}

void StreamReader_ctor(ManagedStreamReader* self, ManagedObjectHeader* stream, const MethodRecord*)
{
    NullCheck(self);
    self->_stream = CheckStream(stream);
}

void StreamReader_ctor_Path(ManagedStreamReader* self, ManagedString* path, const MethodRecord*)
{
    NullCheck(self);
    self->_stream = OpenFileStream(path, FileMode_Open, FileAccess_Read);
}

ManagedString* StreamReader_ReadLine(ManagedStreamReader* self, const MethodRecord*)
{
    return ReadTextLine(ReaderText(self), self->_pos);
}

ManagedString* StreamReader_ReadToEnd(ManagedStreamReader* self, const MethodRecord*)
{
    ManagedString* text = ReaderText(self);
    const int32_t start = self->_pos;
    self->_pos = text->length;
    return start == 0 ? text : StringFromUtf16(text->chars + start, text->length - start);
}

void StreamReader_Close(ManagedStreamReader* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->_stream != nullptr)
        StreamClose(self->_stream);
    self->_stream = nullptr;
    self->_text = nullptr;
}

void StreamWriter_ctor(ManagedStreamWriter* self, ManagedObjectHeader* stream, const MethodRecord*)
{
    NullCheck(self);
    self->_stream = CheckStream(stream);
}

void StreamWriter_ctor_Path(ManagedStreamWriter* self, ManagedString* path, const MethodRecord* method)
{
    StreamWriter_ctor_PathAppend(self, path, 0, method);
}

void StreamWriter_ctor_PathAppend(ManagedStreamWriter* self, ManagedString* path, ManagedBool append, const MethodRecord*)
{
    NullCheck(self);
    self->_stream = OpenFileStream(path, append != 0 ? FileMode_Append : FileMode_Create, FileAccess_Write);
}

void StreamWriter_Write(ManagedStreamWriter* self, ManagedString* text, const MethodRecord*) { WriteText(self, text, false); }
void StreamWriter_WriteLine(ManagedStreamWriter* self, ManagedString* text, const MethodRecord*) { WriteText(self, text, true); }

void StreamWriter_Flush(ManagedStreamWriter* self, const MethodRecord*)
{
    VirtualCall<void>(kSlotStreamFlush, WriterStream(self));
}

void StreamWriter_Close(ManagedStreamWriter* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->_stream != nullptr)
        StreamClose(self->_stream);
    self->_stream = nullptr;
}

namespace
{
    constexpr uint32_t kVirtual = kMethodVirtual;
    ManagedClassRecord* const s_StreamParameter[] = {&Stream_Class};
    ManagedClassRecord* const s_PathParameter[] = {&String_Class};
    MethodRecord s_ReaderCtor = WithParameterClasses(MakeMethod<&StreamReader_ctor>(".ctor"), s_StreamParameter);
    MethodRecord s_ReaderCtorPath = WithParameterClasses(MakeMethod<&StreamReader_ctor_Path>(".ctor"), s_PathParameter);
    MethodRecord s_ReaderReadLine = MakeMethod<&StreamReader_ReadLine>("ReadLine", 0, &String_Class);
    MethodRecord s_ReaderReadToEnd = MakeMethod<&StreamReader_ReadToEnd>("ReadToEnd", 0, &String_Class);
    MethodRecord s_ReaderClose = MakeMethod<&StreamReader_Close>("Close");
    MethodRecord s_ReaderDispose = MakeMethod<&TextReader_Dispose>("Dispose", kVirtual);

    MethodRecord s_WriterCtor = WithParameterClasses(MakeMethod<&StreamWriter_ctor>(".ctor"), s_StreamParameter);
    MethodRecord s_WriterCtorPath = WithParameterClasses(MakeMethod<&StreamWriter_ctor_Path>(".ctor"), s_PathParameter);
    MethodRecord s_WriterCtorAppend = MakeMethod<&StreamWriter_ctor_PathAppend>(".ctor");
    MethodRecord s_WriterWrite = MakeMethod<&StreamWriter_Write>("Write");
    MethodRecord s_WriterWriteLine = MakeMethod<&StreamWriter_WriteLine>("WriteLine");
    MethodRecord s_WriterWriteLineEnd = MakeMethod<&StreamWriter_WriteLineEnd>("WriteLine");
    MethodRecord s_WriterFlush = MakeMethod<&StreamWriter_Flush>("Flush");
    MethodRecord s_WriterClose = MakeMethod<&StreamWriter_Close>("Close");
    MethodRecord s_WriterDispose = MakeMethod<&TextWriter_Dispose>("Dispose", kVirtual);
}

void DefineTextStreamClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, StreamReader_Class, "System.IO", "StreamReader", &TextReader_Class, sizeof(ManagedStreamReader))
        .Field("_stream", offsetof(ManagedStreamReader, _stream), kTypeClass, &Stream_Class, kFieldAttrPrivate)
        .Field("_text", offsetof(ManagedStreamReader, _text), kTypeString, &String_Class, kFieldAttrPrivate)
        .Field("_pos", offsetof(ManagedStreamReader, _pos), kTypeI4, &Int32_Class, kFieldAttrPrivate)
        .Method(s_ReaderCtor)
        .Method(s_ReaderCtorPath)
        .Method(s_ReaderReadLine)
        .Method(s_ReaderReadToEnd)
        .Method(s_ReaderClose)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kDisposableDispose, s_ReaderDispose);
    ManagedClassBuilder(image, TextWriter_Class, "System.IO", "TextWriter", &Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .TypeAttributes(kTypeAttrSerializable)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, StreamWriter_Class, "System.IO", "StreamWriter", &TextWriter_Class, sizeof(ManagedStreamWriter))
        .Field("_stream", offsetof(ManagedStreamWriter, _stream), kTypeClass, &Stream_Class, kFieldAttrPrivate)
        .Method(s_WriterCtor)
        .Method(s_WriterCtorPath)
        .Method(s_WriterCtorAppend)
        .Method(s_WriterWrite)
        .Method(s_WriterWriteLine)
        .Method(s_WriterWriteLineEnd)
        .Method(s_WriterFlush)
        .Method(s_WriterClose)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kDisposableDispose, s_WriterDispose);
}
