// The XML form of a record class, declared once by the compiled code that defines the class:
// the stored members in order, each an attribute or a child element under its XML name, left out
// when it holds its type's default where the record says so, and the derived records that may
// stand where this one is declared. A class without a declaration stores every public instance
// field as a child element named after the field, in declaration order. Base-class members come
// before the class's own.
//
//     XmlRecord(PatternCell_Class).Attribute("index", "loc").Attribute("objectIndex", "class");
//     XmlRecord(ChildPlacement_Class)
//         .Attribute("id").Element("position").Element("rotation").Element("scale")
//         .Attribute("event_delay").OmitWhenDefault();
//
// The declaration takes effect when the builder's statement ends. One made again for the same
// class replaces the first for serializers made later.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

struct XmlMemberDeclaration
{
    std::string field;    // the field's name in the class
    std::string xmlName;  // the attribute or element name
    bool attribute = false;
    // Left out when it holds false, 0, the enumeration's zero member, or an empty or null text.
    bool omitWhenDefault = false;
};

struct XmlRecordDeclaration
{
    ManagedClassRecord* klass = nullptr;
    std::vector<XmlMemberDeclaration> members;
    // Derived classes that may stand where this record is declared (written with xsi:type).
    std::vector<ManagedClassRecord*> includes;
};

class XmlRecord
{
public:
    explicit XmlRecord(ManagedClassRecord& klass);
    ~XmlRecord();
    XmlRecord(const XmlRecord&) = delete;
    XmlRecord& operator=(const XmlRecord&) = delete;

    // The field stored as an attribute or as a child element; the XML name is the field's own
    // unless given.
    XmlRecord& Attribute(const char* field, const char* xmlName = nullptr);
    XmlRecord& Element(const char* field, const char* xmlName = nullptr);
    // The member declared last is left out while it holds its type's default.
    XmlRecord& OmitWhenDefault();
    XmlRecord& Include(ManagedClassRecord* derived);

private:
    XmlRecordDeclaration m_Declaration;
};

// A copy of the class's declaration; false when it has none.
bool FindXmlRecordDeclaration(ManagedClassRecord* klass, XmlRecordDeclaration& declaration);
// The count of declarations made so far (serializers resolve again after a new one).
uint32_t GetXmlRecordGeneration();
