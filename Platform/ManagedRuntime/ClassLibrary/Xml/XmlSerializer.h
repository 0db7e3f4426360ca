// System.Xml.Serialization.XmlSerializer over XmlTypeMapping (records declared with XmlRecord),
// with System.Xml.XmlWriter and XmlWriterSettings, the stream writer the serializer can write
// through. Serialize builds the whole document before it writes a byte; Deserialize reads the
// rest of the stream and either answers the whole value or raises.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"

extern ManagedClassRecord XmlSerializer_Class;
extern ManagedClassRecord XmlWriter_Class;
extern ManagedClassRecord XmlWriterSettings_Class;

struct ManagedXmlSerializer : ManagedObjectHeader
{
    const XmlSerializerMapping* _mapping;  // process-lifetime native mapping
};

struct ManagedXmlWriterSettings : ManagedObjectHeader
{
    ManagedObjectHeader* _encoding;  // a System.Text.Encoding; UTF-8 by default
    ManagedBool _indent;             // false by default
};

struct ManagedXmlWriter : ManagedObjectHeader
{
    ManagedObjectHeader* _stream;  // null once closed (the stream itself stays open)
    ManagedBool _indent;
};

// XmlSerializer(type) and XmlSerializer(type, extraTypes): the mapping of the type and the extra
// types (derived records a member may hold, or types an object member may hold). A null type
// raises ArgumentNullException, a type the serializer cannot store InvalidOperationException.
void XmlSerializer_ctor(ManagedXmlSerializer* self, ManagedObjectHeader* type, const MethodRecord* method);
void XmlSerializer_ctor_Extra(ManagedXmlSerializer* self, ManagedObjectHeader* type, ManagedArray* extraTypes, const MethodRecord* method);
// Serialize(stream, value): indented, UTF-8 with a byte-order mark, declaration first; through a
// writer as its settings say. A null stream or writer raises ArgumentNullException, a closed
// writer ObjectDisposedException.
void XmlSerializer_Serialize(ManagedXmlSerializer* self, ManagedObjectHeader* stream, ManagedObjectHeader* value, const MethodRecord* method);
void XmlSerializer_Serialize_Writer(ManagedXmlSerializer* self, ManagedXmlWriter* writer, ManagedObjectHeader* value, const MethodRecord* method);
// Deserialize(stream): the value of the document that fills the rest of the stream.
ManagedObjectHeader* XmlSerializer_Deserialize(ManagedXmlSerializer* self, ManagedObjectHeader* stream, const MethodRecord* method);

void XmlWriterSettings_ctor(ManagedXmlWriterSettings* self, const MethodRecord* method);
ManagedBool XmlWriterSettings_get_Indent(ManagedXmlWriterSettings* self, const MethodRecord* method);
void XmlWriterSettings_set_Indent(ManagedXmlWriterSettings* self, ManagedBool indent, const MethodRecord* method);
ManagedObjectHeader* XmlWriterSettings_get_Encoding(ManagedXmlWriterSettings* self, const MethodRecord* method);
// A null encoding raises ArgumentNullException.
void XmlWriterSettings_set_Encoding(ManagedXmlWriterSettings* self, ManagedObjectHeader* encoding, const MethodRecord* method);
// XmlWriter.Create(stream, settings): null settings are the defaults; an encoding other than UTF-8
// raises NotSupportedException (the serializer writes UTF-8 only).
ManagedXmlWriter* XmlWriter_Create(void*, ManagedObjectHeader* stream, ManagedXmlWriterSettings* settings, const MethodRecord* method);
void XmlWriter_Flush(ManagedXmlWriter* self, const MethodRecord* method);
void XmlWriter_Close(ManagedXmlWriter* self, const MethodRecord* method);

// Builds the classes above; called by the core library's definition after the streams.
void DefineXmlClasses(ManagedImage* image);
