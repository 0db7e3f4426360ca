// ReadXmlDocument: a pugixml document read back into new objects; any fault raises before the
// result is handed out, so a caller never sees a partly read graph.
#include <pugixml.hpp>
#include <cstring>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlValueText.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

namespace
{
    const char* LocalName(const char* name)
    {
        const char* colon = std::strchr(name, ':');
        return colon != nullptr ? colon + 1 : name;
    }

    // The namespace bound to the prefix of a qualified name at the element (the default
    // namespace for a name without one).
    const char* NamespaceOf(pugi::xml_node element, const char* qualifiedName)
    {
        const char* colon = std::strchr(qualifiedName, ':');
        const size_t prefixLength = colon != nullptr ? size_t(colon - qualifiedName) : 0;
        for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent())
            for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
            {
                // "xmlns:<prefix>" binds a prefix, a bare "xmlns" the default namespace.
                const char* name = attribute.name();
                if (std::strncmp(name, "xmlns", 5) != 0)
                    continue;
                const bool binds = colon != nullptr ? name[5] == ':' && std::strncmp(name + 6, qualifiedName, prefixLength) == 0 && name[6 + prefixLength] == '\0'
                                                    : name[5] == '\0';
                if (binds)
                    return attribute.value();
            }
        return colon != nullptr && std::strncmp(qualifiedName, "xml:", 4) == 0 ? "http://www.w3.org/XML/1998/namespace" : "";
    }

    // The element's attribute of the schema-instance namespace with that local name.
    pugi::xml_attribute InstanceAttribute(pugi::xml_node element, const char* localName)
    {
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        {
            const char* name = attribute.name();
            if (std::strchr(name, ':') != nullptr && std::strcmp(LocalName(name), localName) == 0 &&
                std::strcmp(NamespaceOf(element, name), kXmlSchemaInstanceNamespace) == 0)
                return attribute;
        }
        return pugi::xml_attribute();
    }

    class DocumentReader
    {
    public:
        DocumentReader(const XmlSerializerMapping& mapping, const char* bytes, size_t size) : m_Mapping(mapping), m_Bytes(bytes), m_Size(size) {}

        [[noreturn]] void FailAt(ptrdiff_t offset, const std::string& why, ManagedException* inner = nullptr)
        {
            std::string message = "There is an error in the XML document";
            if (offset >= 0 && size_t(offset) <= m_Size)
            {
                int32_t line = 1;
                int32_t column = 1;
                for (ptrdiff_t i = 0; i < offset; ++i)
                {
                    // Columns count characters: UTF-8 continuation bytes add none.
                    if (m_Bytes[i] == '\n')
                    {
                        ++line;
                        column = 1;
                    }
                    else if ((static_cast<unsigned char>(m_Bytes[i]) & 0xC0) != 0x80)
                        ++column;
                }
                message += " at line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " + std::to_string(offset) + ")";
            }
            message += ": " + why + ".";
            ManagedException* exception = CreateManagedException(&InvalidOperationException_Class, message.c_str());
            exception->innerException = inner;
            RaiseManagedException(exception);
        }

        ManagedObjectHeader* ReadRoot(const pugi::xml_document& document)
        {
            pugi::xml_node element = document.document_element();
            const XmlTypeMapping& root = *m_Mapping.root;
            if (std::strcmp(element.name(), root.xmlName.c_str()) != 0)
                Fail(element, "the document element <" + std::string(element.name()) + "> was not expected (the serializer reads <" + root.xmlName + ">)");
            uint64_t value[1] = {0};
            ManagedObjectHeader* reference = nullptr;
            const XmlValuePlace place{nullptr, nullptr, nullptr, &root.xmlName, -1};
            const XmlTypeMapping& type = *ReadValue(element, root, IsXmlReferenceKind(root.kind) ? static_cast<void*>(&reference) : value, place);
            if (IsXmlReferenceKind(root.kind))
                return reference;
            return BoxValue(type.klass, value);
        }

    private:
        // At the element's "<" (pugixml places an element at its name).
        [[noreturn]] void Fail(pugi::xml_node node, const std::string& why, ManagedException* inner = nullptr)
        {
            const ptrdiff_t offset = node.offset_debug();
            FailAt(offset > 0 && node.type() == pugi::node_element ? offset - 1 : offset, why, inner);
        }

        // The type the element holds: its xsi:type, which must fit the declared type, or the
        // declared type (a text for an object member without one).
        const XmlTypeMapping* TypeOf(pugi::xml_node element, const XmlTypeMapping& declared, const XmlValuePlace& where)
        {
            pugi::xml_attribute typeAttribute = InstanceAttribute(element, "type");
            if (!typeAttribute)
                return declared.kind == XmlValueKind::Object ? m_Mapping.bySchemaType.at("string") : &declared;
            const char* qualified = typeAttribute.value();
            const char* local = LocalName(qualified);
            const XmlTypeMapping* type = nullptr;
            if (std::strcmp(NamespaceOf(element, qualified), kXmlSchemaNamespace) == 0)
            {
                auto found = m_Mapping.bySchemaType.find(local);
                type = found != m_Mapping.bySchemaType.end() ? found->second : nullptr;
            }
            else if (std::strchr(qualified, ':') == nullptr || *NamespaceOf(element, qualified) != '\0')
            {
                auto found = m_Mapping.byName.find(local);
                type = found != m_Mapping.byName.end() ? found->second : nullptr;
            }
            if (type == nullptr)
                Fail(element, "the type '" + std::string(qualified) + "' of " + where.Text() + " is not known to the serializer");
            const bool fits = declared.kind == XmlValueKind::Object ? type->kind != XmlValueKind::Object
                              : declared.kind == XmlValueKind::Record ? type->kind == XmlValueKind::Record && ClassIsSubclassOf(type->klass, declared.klass)
                                                                      : type == &declared;
            if (!fits)
                Fail(element, "the type '" + std::string(qualified) + "' does not fit " + where.Text());
            return type;
        }

        static bool IsNil(pugi::xml_node element)
        {
            pugi::xml_attribute nil = InstanceAttribute(element, "nil");
            return nil && (std::strcmp(nil.value(), "true") == 0 || std::strcmp(nil.value(), "1") == 0);
        }

        ManagedObjectHeader* NewInstance(pugi::xml_node element, ManagedClassRecord* klass)
        {
            try
            {
                return CreateInstanceOfClass(klass);
            }
            catch (const KavrelExceptionWrapper& wrapper)
            {
                Fail(element, "an instance of '" + ClassFullName(klass) + "' could not be made", wrapper.exception);
            }
        }

        // One more level of records and lists for the length of reading an element; the element
        // that goes beyond kXmlMaxNestingDepth fails the read.
        class NestingScope
        {
        public:
            NestingScope(DocumentReader& reader, pugi::xml_node element) : m_Reader(reader)
            {
                if (reader.m_Depth == kXmlMaxNestingDepth)
                    reader.Fail(element, "the document nests records and lists deeper than " + std::to_string(kXmlMaxNestingDepth) + " levels");
                ++reader.m_Depth;
            }
            ~NestingScope() { --m_Reader.m_Depth; }
            NestingScope(const NestingScope&) = delete;
            NestingScope& operator=(const NestingScope&) = delete;

        private:
            DocumentReader& m_Reader;
        };

        // Stores the element's value at destination (a reference slot for reference types, the
        // value otherwise; an object member gets the value boxed) and answers its type.
        const XmlTypeMapping* ReadValue(pugi::xml_node element, const XmlTypeMapping& declared, void* destination, const XmlValuePlace& where)
        {
            if (IsNil(element))
            {
                std::memset(destination, 0, declared.valueSize);
                return &declared;
            }
            const XmlTypeMapping* type = TypeOf(element, declared, where);
            switch (type->kind)
            {
                case XmlValueKind::Record:
                    *static_cast<ManagedObjectHeader**>(destination) = ReadRecord(element, *type);
                    return type;
                case XmlValueKind::List:
                case XmlValueKind::Array:
                    ReadItems(element, *type, destination, where);
                    return type;
                default:
                    break;
            }
            // An object member reads the value into a slot of its own first, then boxes it.
            union
            {
                uint64_t bits;
                ManagedObjectHeader* reference;
            } value = {0};
            void* target = declared.kind == XmlValueKind::Object ? static_cast<void*>(&value) : destination;
            const char* text = element.text().get();
            if (const char* why = ParseXmlScalar(*type, text, target))
                Fail(element, "the value \"" + std::string(text) + "\" of " + where.Text() + " " + why);
            if (declared.kind == XmlValueKind::Object)
                *static_cast<ManagedObjectHeader**>(destination) = type->kind == XmlValueKind::String ? value.reference : BoxValue(type->klass, &value);
            return type;
        }

        const XmlMemberMapping* FindMember(const XmlTypeMapping& type, const char* name, bool attribute)
        {
            for (const XmlMemberMapping& member : type.members)
                if (member.attribute == attribute && std::strcmp(member.xmlName.c_str(), name) == 0)
                    return &member;
            return nullptr;
        }

        ManagedObjectHeader* ReadRecord(pugi::xml_node element, const XmlTypeMapping& type)
        {
            const NestingScope nesting(*this, element);
            ManagedObjectHeader* object = NewInstance(element, type.klass);
            char* base = reinterpret_cast<char*>(object);
            for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
            {
                const XmlMemberMapping* member = FindMember(type, attribute.name(), true);
                if (member == nullptr)
                    continue;
                if (const char* why = ParseXmlScalar(*member->type, attribute.value(), base + member->offset))
                    Fail(element, "the value \"" + std::string(attribute.value()) + "\" of " + type.xmlName + "." + member->fieldName + " " + why);
            }
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            {
                if (child.type() != pugi::node_element)
                    continue;
                const XmlMemberMapping* member = FindMember(type, child.name(), false);
                if (member != nullptr)
                    ReadValue(child, *member->type, base + member->offset, XmlValuePlace{nullptr, &type.xmlName, &member->fieldName, nullptr, -1});
            }
            return object;
        }

        static void Append(ManagedArray*& items, int32_t& count, ManagedClassRecord* arrayClass, const void* value, uint32_t size)
        {
            if (items == nullptr || count == items->GetLength())
            {
                const int32_t capacity = items == nullptr ? 4 : items->GetLength() * 2;
                ManagedArray* grown = NewManagedArray(arrayClass, capacity);
                if (count > 0)
                    std::memcpy(grown->Elements(), items->Elements(), size_t(count) * size);
                items = grown;
            }
            std::memcpy(static_cast<char*>(items->Elements()) + size_t(count) * size, value, size);
            ++count;
        }

        // The items of a wrapper element: appended to the list the record already holds (or a new
        // one), or a new array of exactly the items read. Elements of other names are skipped.
        void ReadItems(pugi::xml_node wrapper, const XmlTypeMapping& collection, void* destination, const XmlValuePlace& where)
        {
            const NestingScope nesting(*this, wrapper);
            const XmlTypeMapping& item = *collection.item;
            ManagedList* list = nullptr;
            ManagedClassRecord* arrayClass = collection.klass;
            ManagedArray* items = nullptr;
            int32_t count = 0;
            if (collection.kind == XmlValueKind::List)
            {
                list = *static_cast<ManagedList**>(destination);
                if (list == nullptr || list->klass != collection.klass)
                {
                    list = static_cast<ManagedList*>(NewInstance(wrapper, collection.klass));
                    *static_cast<ManagedList**>(destination) = list;
                }
                arrayClass = CollectionStorageClass(list, kListItemsField);
                items = list->_items;
                count = list->_size;
            }
            int32_t index = 0;
            for (pugi::xml_node child = wrapper.first_child(); child; child = child.next_sibling())
            {
                if (child.type() != pugi::node_element || std::strcmp(child.name(), item.xmlName.c_str()) != 0)
                    continue;
                uint64_t value[1] = {0};
                ReadValue(child, item, value, XmlValuePlace{&where, nullptr, nullptr, nullptr, index++});
                Append(items, count, arrayClass, value, item.valueSize);
                if (list != nullptr)
                {
                    list->_items = items;
                    list->_size = count;
                    ++list->_version;
                }
            }
            if (list != nullptr)
                return;
            ManagedArray* exact = NewManagedArray(arrayClass, count);
            if (count > 0)
                std::memcpy(exact->Elements(), items->Elements(), size_t(count) * item.valueSize);
            *static_cast<ManagedArray**>(destination) = exact;
        }

        const XmlSerializerMapping& m_Mapping;
        const char* m_Bytes;
        size_t m_Size;
        int32_t m_Depth = 0;  // records and lists being read
    };
}

ManagedObjectHeader* ReadXmlDocument(const XmlSerializerMapping& mapping, const char* bytes, size_t size)
{
    DocumentReader reader(mapping, bytes, size);
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(bytes, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result)
        reader.FailAt(result.status == pugi::status_no_document_element ? ptrdiff_t(size) : result.offset,
                      result.status == pugi::status_no_document_element ? std::string("the document has no element") : result.description());
    return reader.ReadRoot(document);
}
