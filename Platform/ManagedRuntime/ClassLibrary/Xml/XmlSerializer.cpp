#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/ClassLibraryInternal.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord XmlSerializer_Class;
ManagedClassRecord XmlWriter_Class;
ManagedClassRecord XmlWriterSettings_Class;

namespace
{
    ManagedClassRecord* RequireType(ManagedObjectHeader* type)
    {
        if (type == nullptr)
            RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: type"));
        ManagedClassRecord* klass = ClassFromSystemType(type);
        if (klass == nullptr)
            RaiseManagedException(GetArgumentException("The type must be a runtime type."));
        return klass;
    }

    void RequireArgument(const void* argument, const char* name)
    {
        if (argument == nullptr)
            RaiseManagedException(GetArgumentNullException((std::string("Value cannot be null.\nParameter name: ") + name).c_str()));
    }

    const XmlSerializerMapping& MappingOf(ManagedXmlSerializer* self)
    {
        NullCheck(self);
        return *self->_mapping;
    }

    void Write(ManagedXmlSerializer* self, ManagedObjectHeader* stream, ManagedObjectHeader* value, bool indent)
    {
        const XmlSerializerMapping& mapping = MappingOf(self);
        XmlOutputOptions options;
        options.indent = indent;
        const std::string document = WriteXmlDocument(mapping, value, options);
        StreamWriteBytes(stream, document.data(), document.size());
    }
}

void XmlSerializer_ctor(ManagedXmlSerializer* self, ManagedObjectHeader* type, const MethodRecord* method)
{
    XmlSerializer_ctor_Extra(self, type, nullptr, method);
}

void XmlSerializer_ctor_Extra(ManagedXmlSerializer* self, ManagedObjectHeader* type, ManagedArray* extraTypes, const MethodRecord*)
{
    NullCheck(self);
    ManagedClassRecord* root = RequireType(type);
    std::vector<ManagedClassRecord*> extras;
    if (extraTypes != nullptr)
        for (int32_t i = 0; i < extraTypes->GetLength(); ++i)
            extras.push_back(RequireType(extraTypes->At<ManagedObjectHeader*>(i)));
    self->_mapping = ResolveXmlMapping(root, extras.data(), int32_t(extras.size()));
}

void XmlSerializer_Serialize(ManagedXmlSerializer* self, ManagedObjectHeader* stream, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    RequireArgument(stream, "stream");
    Write(self, stream, value, true);
}

void XmlSerializer_Serialize_Writer(ManagedXmlSerializer* self, ManagedXmlWriter* writer, ManagedObjectHeader* value, const MethodRecord*)
{
    NullCheck(self);
    RequireArgument(writer, "xmlWriter");
    if (writer->_stream == nullptr)
        RaiseObjectDisposed("XmlWriter");
    Write(self, writer->_stream, value, writer->_indent != 0);
}

ManagedObjectHeader* XmlSerializer_Deserialize(ManagedXmlSerializer* self, ManagedObjectHeader* stream, const MethodRecord*)
{
    const XmlSerializerMapping& mapping = MappingOf(self);
    RequireArgument(stream, "stream");
    // A memory stream's array is read where it is (the parser copies what it keeps).
    const char* rest = nullptr;
    size_t restSize = 0;
    if (TakeMemoryStreamRest(stream, rest, restSize))
        return ReadXmlDocument(mapping, rest, restSize);
    const std::string bytes = StreamReadAll(stream);
    return ReadXmlDocument(mapping, bytes.data(), bytes.size());
}

void XmlWriterSettings_ctor(ManagedXmlWriterSettings* self, const MethodRecord*)
{
    NullCheck(self);
    self->_encoding = Encoding_get_UTF8(nullptr, nullptr);
    self->_indent = 0;
}

ManagedBool XmlWriterSettings_get_Indent(ManagedXmlWriterSettings* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_indent;
}

void XmlWriterSettings_set_Indent(ManagedXmlWriterSettings* self, ManagedBool indent, const MethodRecord*)
{
    NullCheck(self);
    self->_indent = indent != 0 ? 1 : 0;
}

ManagedObjectHeader* XmlWriterSettings_get_Encoding(ManagedXmlWriterSettings* self, const MethodRecord*)
{
    NullCheck(self);
    return self->_encoding;
}

void XmlWriterSettings_set_Encoding(ManagedXmlWriterSettings* self, ManagedObjectHeader* encoding, const MethodRecord*)
{
    NullCheck(self);
    RequireArgument(encoding, "value");
    self->_encoding = encoding;
}

ManagedXmlWriter* XmlWriter_Create(void*, ManagedObjectHeader* stream, ManagedXmlWriterSettings* settings, const MethodRecord*)
{
    RequireArgument(stream, "output");
    if (settings != nullptr && Encoding_get_CodePage(static_cast<ManagedEncoding*>(settings->_encoding), nullptr) != kCodePageUtf8)
        RaiseManagedException(GetNotSupportedException("The XML writer writes UTF-8 only."));
    ManagedXmlWriter* writer = static_cast<ManagedXmlWriter*>(NewManagedObject(&XmlWriter_Class));
    writer->_stream = stream;
    writer->_indent = settings != nullptr ? settings->_indent : 0;
    return writer;
}

void XmlWriter_Flush(ManagedXmlWriter* self, const MethodRecord*) { NullCheck(self); }

void XmlWriter_Close(ManagedXmlWriter* self, const MethodRecord*)
{
    NullCheck(self);
    self->_stream = nullptr;
}

namespace
{
    MethodRecord s_SerializerCtor = MakeMethod<&XmlSerializer_ctor>(".ctor");
    MethodRecord s_SerializerCtorExtra = MakeMethod<&XmlSerializer_ctor_Extra>(".ctor");
    MethodRecord s_Serialize = MakeMethod<&XmlSerializer_Serialize>("Serialize");
    MethodRecord s_SerializeWriter = MakeMethod<&XmlSerializer_Serialize_Writer>("Serialize");
    MethodRecord s_Deserialize = MakeMethod<&XmlSerializer_Deserialize>("Deserialize", 0, &Object_Class);

    MethodRecord s_SettingsCtor = MakeMethod<&XmlWriterSettings_ctor>(".ctor");
    MethodRecord s_GetIndent = MakeMethod<&XmlWriterSettings_get_Indent>("get_Indent", 0, &Boolean_Class);
    MethodRecord s_SetIndent = MakeMethod<&XmlWriterSettings_set_Indent>("set_Indent");
    MethodRecord s_GetEncoding = MakeMethod<&XmlWriterSettings_get_Encoding>("get_Encoding", 0, &Encoding_Class);
    MethodRecord s_SetEncoding = MakeMethod<&XmlWriterSettings_set_Encoding>("set_Encoding");

    MethodRecord s_WriterCreate = MakeMethod<&XmlWriter_Create>("Create", kMethodStatic, &XmlWriter_Class);
    MethodRecord s_WriterFlush = MakeMethod<&XmlWriter_Flush>("Flush");
    MethodRecord s_WriterClose = MakeMethod<&XmlWriter_Close>("Close");
    MethodRecord s_WriterDispose = MakeMethod<&XmlWriter_Close>("Dispose", kMethodVirtual);
}

void DefineXmlClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, XmlSerializer_Class, "System.Xml.Serialization", "XmlSerializer", &Object_Class, sizeof(ManagedXmlSerializer))
        .Field("_mapping", offsetof(ManagedXmlSerializer, _mapping), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
        .Method(s_SerializerCtor)
        .Method(s_SerializerCtorExtra)
        .Method(s_Serialize)
        .Method(s_SerializeWriter)
        .Method(s_Deserialize);
    ManagedClassBuilder(image, XmlWriterSettings_Class, "System.Xml", "XmlWriterSettings", &Object_Class, sizeof(ManagedXmlWriterSettings))
        .Sealed()
        .Field("_encoding", offsetof(ManagedXmlWriterSettings, _encoding), kTypeClass, &Encoding_Class, kFieldAttrPrivate)
        .Field("_indent", offsetof(ManagedXmlWriterSettings, _indent), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_SettingsCtor)
        .Method(s_GetIndent)
        .Method(s_SetIndent)
        .Method(s_GetEncoding)
        .Method(s_SetEncoding);
    ManagedClassBuilder(image, XmlWriter_Class, "System.Xml", "XmlWriter", &Object_Class, sizeof(ManagedXmlWriter))
        .Field("_stream", offsetof(ManagedXmlWriter, _stream), kTypeClass, &Stream_Class, kFieldAttrPrivate)
        .Field("_indent", offsetof(ManagedXmlWriter, _indent), kTypeBoolean, &Boolean_Class, kFieldAttrPrivate)
        .Method(s_WriterCreate)
        .Method(s_WriterFlush)
        .Method(s_WriterClose)
        .Virtual(kObjectVirtualSlotCount, s_WriterDispose)
        .Implements(&IDisposable_Class, kObjectVirtualSlotCount);
}
