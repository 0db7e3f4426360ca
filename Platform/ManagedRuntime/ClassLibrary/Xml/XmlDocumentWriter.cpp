// WriteXmlDocument: the object graph as a pugixml document, saved into one string.
#include <pugixml.hpp>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlValueText.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

namespace
{
    class StringOutput : public pugi::xml_writer
    {
    public:
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
        std::string text;
    };

    class DocumentWriter
    {
    public:
        explicit DocumentWriter(const XmlSerializerMapping& mapping) : m_Mapping(mapping) {}

        void WriteRoot(pugi::xml_document& document, ManagedObjectHeader* value)
        {
            pugi::xml_node declaration = document.append_child(pugi::node_declaration);
            declaration.append_attribute("version") = "1.0";
            declaration.append_attribute("encoding") = "utf-8";
            const XmlTypeMapping& root = *m_Mapping.root;
            pugi::xml_node element = document.append_child(root.xmlName.c_str());
            element.append_attribute("xmlns:xsi") = kXmlSchemaInstanceNamespace;
            element.append_attribute("xmlns:xsd") = kXmlSchemaNamespace;
            if (value == nullptr)
            {
                element.append_attribute("xsi:nil") = "true";
                return;
            }
            if (root.kind != XmlValueKind::Object && !IsAssignableFrom(root.klass, value->klass))
                Fail("the value of type '" + ClassFullName(value->klass) + "' is not a '" + ClassFullName(root.klass) + "'");
            // A boxed root value is written from its box; references from the argument itself.
            const void* slot = IsXmlReferenceKind(root.kind) ? static_cast<const void*>(&value) : UnboxValue(value);
            WriteValue(element, root, slot, XmlValuePlace{nullptr, nullptr, nullptr, &root.xmlName, -1});
        }

    private:
        // A record, list or array being written, linked to the one it is written inside. The
        // frames live on the stack, where the collector sees the references they hold.
        struct OpenValue
        {
            ManagedObjectHeader* object;
            const OpenValue* outer;
            int32_t depth;
        };

        // Opens a record, list or array for the length of its writing: one that is already open
        // (the graph holds itself) or one nested deeper than the reader reads fails the write.
        class OpenScope
        {
        public:
            OpenScope(DocumentWriter& writer, ManagedObjectHeader* object, const XmlValuePlace& where)
                : m_Writer(writer), m_Frame{object, writer.m_Open, writer.m_Open != nullptr ? writer.m_Open->depth + 1 : 1}
            {
                for (const OpenValue* open = writer.m_Open; open != nullptr; open = open->outer)
                    if (open->object == object)
                        writer.Fail("a circular reference was detected while serializing an object of type '" + ClassFullName(object->klass) + "'");
                if (m_Frame.depth > kXmlMaxNestingDepth)
                    writer.Fail("the value at " + where.Text() + " nests records and lists deeper than " + std::to_string(kXmlMaxNestingDepth) + " levels");
                writer.m_Open = &m_Frame;
            }
            ~OpenScope() { m_Writer.m_Open = m_Frame.outer; }
            OpenScope(const OpenScope&) = delete;
            OpenScope& operator=(const OpenScope&) = delete;

        private:
            DocumentWriter& m_Writer;
            OpenValue m_Frame;
        };

        [[noreturn]] void Fail(const std::string& why)
        {
            const std::string message = "There was an error generating the XML document: " + why + ".";
            RaiseManagedExceptionMessage(&InvalidOperationException_Class, message.c_str());
        }

        std::string ScalarText(const XmlTypeMapping& type, const void* slot, const XmlValuePlace& where)
        {
            std::string text;
            if (!FormatXmlScalar(type, slot, text))
                Fail("the value " + text + " of " + where.Text() + " is no member of '" + ClassFullName(type.klass) + "'");
            return text;
        }

        void WriteValue(pugi::xml_node element, const XmlTypeMapping& declared, const void* slot, const XmlValuePlace& where)
        {
            switch (declared.kind)
            {
                case XmlValueKind::Record:
                    WriteRecord(element, declared, *static_cast<ManagedObjectHeader* const*>(slot), where);
                    return;
                case XmlValueKind::List:
                case XmlValueKind::Array:
                    WriteItems(element, declared, *static_cast<ManagedObjectHeader* const*>(slot), where);
                    return;
                case XmlValueKind::Object:
                    WriteObject(element, *static_cast<ManagedObjectHeader* const*>(slot), where);
                    return;
                default:
                {
                    const std::string text = ScalarText(declared, slot, where);
                    if (!text.empty())
                        element.append_child(pugi::node_pcdata).set_value(text.c_str());
                    return;
                }
            }
        }

        // A record where declared stands: its own class's members, with xsi:type when it is a
        // derived record.
        void WriteRecord(pugi::xml_node element, const XmlTypeMapping& declared, ManagedObjectHeader* object, const XmlValuePlace& where)
        {
            const OpenScope open(*this, object, where);
            const XmlTypeMapping* type = &declared;
            if (object->klass != declared.klass)
            {
                auto known = m_Mapping.byClass.find(object->klass);
                if (known == m_Mapping.byClass.end() || known->second->kind != XmlValueKind::Record)
                    Fail("the type '" + ClassFullName(object->klass) + "' of " + where.Text() +
                         " was not expected: give it to the serializer among the extra types or include it in its base record");
                type = known->second;
                element.append_attribute("xsi:type") = type->xmlName.c_str();
            }
            char* base = reinterpret_cast<char*>(object);
            for (const XmlMemberMapping& member : type->members)
            {
                const void* slot = base + member.offset;
                const XmlTypeMapping& memberType = *member.type;
                if (IsXmlReferenceKind(memberType.kind) && *static_cast<ManagedObjectHeader* const*>(slot) == nullptr)
                    continue;
                if (member.omitWhenDefault && IsDefaultXmlScalar(memberType, slot))
                    continue;
                const XmlValuePlace memberWhere{nullptr, &type->xmlName, &member.fieldName, nullptr, -1};
                if (member.attribute)
                    element.append_attribute(member.xmlName.c_str()).set_value(ScalarText(memberType, slot, memberWhere).c_str());
                else
                    WriteValue(element.append_child(member.xmlName.c_str()), memberType, slot, memberWhere);
            }
        }

        void WriteItems(pugi::xml_node wrapper, const XmlTypeMapping& collection, ManagedObjectHeader* object, const XmlValuePlace& where)
        {
            const OpenScope open(*this, object, where);
            const char* items = nullptr;
            int32_t count = 0;
            if (collection.kind == XmlValueKind::List)
            {
                ManagedList* list = static_cast<ManagedList*>(object);
                count = list->_size;
                items = list->_items != nullptr ? static_cast<const char*>(list->_items->Elements()) : nullptr;
            }
            else
            {
                ManagedArray* array = static_cast<ManagedArray*>(object);
                count = array->GetLength();
                items = static_cast<const char*>(array->Elements());
            }
            const XmlTypeMapping& item = *collection.item;
            for (int32_t i = 0; i < count; ++i)
            {
                const void* slot = items + size_t(i) * item.valueSize;
                pugi::xml_node element = wrapper.append_child(item.xmlName.c_str());
                if (IsXmlReferenceKind(item.kind) && *static_cast<ManagedObjectHeader* const*>(slot) == nullptr)
                    element.append_attribute("xsi:nil") = "true";
                else
                    WriteValue(element, item, slot, XmlValuePlace{&where, nullptr, nullptr, nullptr, i});
            }
        }

        // An object member: the value's own type named by xsi:type ("xsd:int" for the
        // primitives, the class name for records and enumerations).
        void WriteObject(pugi::xml_node element, ManagedObjectHeader* value, const XmlValuePlace& where)
        {
            auto known = m_Mapping.byClass.find(value->klass);
            if (known == m_Mapping.byClass.end() || known->second->kind == XmlValueKind::List || known->second->kind == XmlValueKind::Array ||
                known->second->kind == XmlValueKind::Object)
                Fail("the type '" + ClassFullName(value->klass) + "' of " + where.Text() + " was not expected: give it to the serializer among the extra types");
            const XmlTypeMapping& type = *known->second;
            if (type.kind == XmlValueKind::Record)
            {
                element.append_attribute("xsi:type") = type.xmlName.c_str();
                WriteRecord(element, type, value, where);
                return;
            }
            const std::string typeName = type.kind == XmlValueKind::Enum ? type.xmlName : std::string("xsd:") + type.schemaType;
            element.append_attribute("xsi:type") = typeName.c_str();
            const void* slot = type.kind == XmlValueKind::String ? static_cast<const void*>(&value) : UnboxValue(value);
            WriteValue(element, type, slot, where);
        }

        const XmlSerializerMapping& m_Mapping;
        const OpenValue* m_Open = nullptr;
    };
}

std::string WriteXmlDocument(const XmlSerializerMapping& mapping, ManagedObjectHeader* value, const XmlOutputOptions& options)
{
    pugi::xml_document document;
    DocumentWriter(mapping).WriteRoot(document, value);
    StringOutput output;
    const unsigned int flags = (options.indent ? pugi::format_indent : pugi::format_raw) | (options.byteOrderMark ? pugi::format_write_bom : 0u);
    document.save(output, "  ", flags, pugi::encoding_utf8);
    return std::move(output.text);
}
