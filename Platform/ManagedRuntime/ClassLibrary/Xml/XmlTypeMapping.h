// What the XML serializer knows of a root type: the kind, XML name and members of every type
// reachable from it (record declarations, public fields, lists, arrays), the known records by
// XML name for xsi:type, and the writing and reading of a whole document over pugixml.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

enum class XmlValueKind : uint8_t
{
    Boolean,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Enum,
    Record,
    List,    // System.Collections.Generic.List`1
    Array,   // a one-dimensional array
    Object   // System.Object: a boxed value, a text or a known record, named by xsi:type
};

struct XmlTypeMapping;

constexpr const char* kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
// How deep records, lists and arrays may nest in one another, the document's root counted as the
// first level: the reader refuses a deeper document, so that no input can exhaust the stack, and
// the writer refuses a deeper graph, so that it never writes what cannot be read back.
constexpr int32_t kXmlMaxNestingDepth = 256;

inline bool IsXmlReferenceKind(XmlValueKind kind) { return kind >= XmlValueKind::String && kind != XmlValueKind::Enum; }

struct XmlMemberMapping
{
    std::string fieldName;
    std::string xmlName;
    uint32_t offset = 0;  // from the object start, header included
    bool attribute = false;
    bool omitWhenDefault = false;
    const XmlTypeMapping* type = nullptr;
};

struct XmlTypeMapping
{
    ManagedClassRecord* klass = nullptr;
    XmlValueKind kind = XmlValueKind::Object;
    // The element name of the type as a document root or a list item, and its xsi:type name:
    // the XML Schema name of a primitive ("int"), a record's or enumeration's class name, and
    // "ArrayOf" with the item's name for lists and arrays.
    std::string xmlName;
    // Primitives, the XML Schema built-in type of xsi:type ("int"); empty for the others.
    const char* schemaType = "";
    // Lists and arrays: the item type.
    const XmlTypeMapping* item = nullptr;
    // Records: the stored members, base class's first.
    std::vector<XmlMemberMapping> members;
    // The size of a value of the type where it is stored (a reference for reference types).
    uint32_t valueSize = sizeof(void*);
};

struct XmlSerializerMapping
{
    const XmlTypeMapping* root = nullptr;
    std::unordered_map<ManagedClassRecord*, const XmlTypeMapping*> byClass;
    // Every known record and enumeration by its XML name (xsi:type without a schema prefix).
    std::unordered_map<std::string, const XmlTypeMapping*> byName;
    // The primitives (always known, for boxed values) by their XML Schema name.
    std::unordered_map<std::string, const XmlTypeMapping*> bySchemaType;
    std::vector<std::unique_ptr<XmlTypeMapping>> storage;
};

// The mapping of the root type with the extra types (shared by every serializer of the same
// types while no record declaration changes; mappings live for the process). A type it cannot
// store raises InvalidOperationException "There was an error reflecting type '<name>': <why>".
const XmlSerializerMapping* ResolveXmlMapping(ManagedClassRecord* root, ManagedClassRecord* const* extraTypes, int32_t extraTypeCount);

// Where a value sits, for messages: a record's member ("Record.member"), an item of a list
// ("Record.member[3]") or the document root. Made for every value, rendered only on a failure.
struct XmlValuePlace
{
    const XmlValuePlace* list = nullptr;  // items: the list's place
    const std::string* record = nullptr;  // members: the record's XML name and the field's name
    const std::string* member = nullptr;
    const std::string* root = nullptr;
    int32_t index = -1;

    std::string Text() const
    {
        if (list != nullptr)
            return list->Text() + "[" + std::to_string(index) + "]";
        if (record != nullptr)
            return *record + "." + *member;
        return root != nullptr ? *root : std::string();
    }
};

struct XmlOutputOptions
{
    bool indent = true;
    bool byteOrderMark = true;
};

// The document of the value: declaration, the root element (with the XML Schema instance and
// XML Schema namespaces) and everything below it, built whole before any byte is returned. A
// value the mapping cannot write, a graph that holds itself (a circular reference) or one nested
// deeper than kXmlMaxNestingDepth raises InvalidOperationException "There was an error
// generating the XML document: <why>".
std::string WriteXmlDocument(const XmlSerializerMapping& mapping, ManagedObjectHeader* value, const XmlOutputOptions& options);
// The value of a whole document, or a raise of InvalidOperationException "There is an error in
// the XML document at line L, column C (offset O): <why>" (naming the member where one is at
// fault) with nothing returned; unknown attributes and elements are skipped. A document whose
// records and lists nest deeper than kXmlMaxNestingDepth fails at the element beyond.
ManagedObjectHeader* ReadXmlDocument(const XmlSerializerMapping& mapping, const char* bytes, size_t size);
