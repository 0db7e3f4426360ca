#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlTypeMapping.h"
#include <cstring>
#include <deque>
#include <unordered_set>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Threads/Mutex.h"

namespace
{
    struct PrimitiveType
    {
        ManagedClassRecord* klass;
        XmlValueKind kind;
        const char* schemaType;
        uint32_t valueSize;
    };

    const PrimitiveType s_Primitives[] = {
        {&Boolean_Class, XmlValueKind::Boolean, "boolean", 1},
        {&SByte_Class, XmlValueKind::SByte, "byte", 1},
        {&Byte_Class, XmlValueKind::Byte, "unsignedByte", 1},
        {&Int16_Class, XmlValueKind::Int16, "short", 2},
        {&UInt16_Class, XmlValueKind::UInt16, "unsignedShort", 2},
        {&Int32_Class, XmlValueKind::Int32, "int", 4},
        {&UInt32_Class, XmlValueKind::UInt32, "unsignedInt", 4},
        {&Int64_Class, XmlValueKind::Int64, "long", 8},
        {&UInt64_Class, XmlValueKind::UInt64, "unsignedLong", 8},
        {&Single_Class, XmlValueKind::Single, "float", 4},
        {&Double_Class, XmlValueKind::Double, "double", 8},
        {&String_Class, XmlValueKind::String, "string", sizeof(void*)},
        {&Object_Class, XmlValueKind::Object, "anyType", sizeof(void*)},
    };

    ManagedClassRecord* FieldClass(const FieldRecord& field)
    {
        switch (field.typeCode)
        {
            case kTypeValueType:
            case kTypeClass:
            case kTypeGenericInst:
            case kTypeSzArray: return field.fieldClass;
            default: return ClassOfPrimitiveTypeCode(field.typeCode);
        }
    }

    bool IsScalar(XmlValueKind kind) { return kind <= XmlValueKind::Enum; }

    // Builds the mappings of everything reachable from the root: first a shell per type (so that
    // records may refer to each other), then each record's own members, then the members of
    // every record with its base class's first.
    class Resolver
    {
    public:
        explicit Resolver(ManagedClassRecord* root) : m_Root(root), m_Result(new XmlSerializerMapping) {}

        std::unique_ptr<XmlSerializerMapping> Run(ManagedClassRecord* const* extraTypes, int32_t extraTypeCount)
        {
            // Boxed primitives may turn up in any object member.
            for (const PrimitiveType& primitive : s_Primitives)
                Resolve(primitive.klass, "a primitive");
            m_Result->root = Resolve(m_Root, "the root type");
            for (int32_t i = 0; i < extraTypeCount; ++i)
                if (extraTypes[i] != nullptr)
                    Resolve(extraTypes[i], "an extra type");
            while (!m_Pending.empty())
            {
                XmlTypeMapping* record = m_Pending.front();
                m_Pending.pop_front();
                CollectOwnMembers(record);
            }
            for (auto& entry : m_Result->storage)
                if (entry->kind == XmlValueKind::Record)
                    ComposeMembers(entry.get());
            return std::move(m_Result);
        }

    private:
        [[noreturn]] void Fail(const std::string& why)
        {
            const std::string message = "There was an error reflecting type '" + ClassFullName(m_Root) + "': " + why;
            RaiseManagedExceptionMessage(&InvalidOperationException_Class, message.c_str());
        }

        XmlTypeMapping* NewMapping(ManagedClassRecord* klass, XmlValueKind kind)
        {
            m_Result->storage.emplace_back(new XmlTypeMapping);
            XmlTypeMapping* mapping = m_Result->storage.back().get();
            mapping->klass = klass;
            mapping->kind = kind;
            m_Result->byClass[klass] = mapping;
            return mapping;
        }

        void AddName(XmlTypeMapping* mapping)
        {
            auto inserted = m_Result->byName.emplace(mapping->xmlName, mapping);
            if (!inserted.second && inserted.first->second != mapping)
                Fail("the types '" + ClassFullName(inserted.first->second->klass) + "' and '" + ClassFullName(mapping->klass) + "' both use the XML name '" +
                     mapping->xmlName + "'");
        }

        const XmlTypeMapping* Resolve(ManagedClassRecord* klass, const std::string& where)
        {
            if (klass == nullptr)
                Fail(where + " has a type that cannot be stored");
            auto known = m_Result->byClass.find(klass);
            if (known != m_Result->byClass.end())
                return known->second;
            for (const PrimitiveType& primitive : s_Primitives)
                if (primitive.klass == klass)
                {
                    XmlTypeMapping* mapping = NewMapping(klass, primitive.kind);
                    mapping->xmlName = primitive.schemaType;
                    mapping->schemaType = primitive.schemaType;
                    mapping->valueSize = primitive.valueSize;
                    m_Result->bySchemaType[primitive.schemaType] = mapping;
                    return mapping;
                }
            EnsureClassLayout(klass);
            if (klass->HasFlag(kClassEnum) && klass->underlyingClass != nullptr)
            {
                XmlTypeMapping* mapping = NewMapping(klass, XmlValueKind::Enum);
                mapping->xmlName = klass->name;
                mapping->valueSize = klass->underlyingClass->valueSize;
                AddName(mapping);
                return mapping;
            }
            const bool list = klass->genericDefinition == &List_Class && klass->genericArgumentCount == 1;
            if (list || (klass->HasFlag(kClassArray) && klass->elementClass != nullptr))
            {
                XmlTypeMapping* mapping = NewMapping(klass, list ? XmlValueKind::List : XmlValueKind::Array);
                const XmlTypeMapping* item = Resolve(list ? klass->genericArguments[0] : klass->elementClass, "the items of " + where);
                mapping->item = item;
                std::string itemName = item->xmlName;
                if (!itemName.empty() && itemName[0] >= 'a' && itemName[0] <= 'z')
                    itemName[0] = char(itemName[0] - 'a' + 'A');
                mapping->xmlName = "ArrayOf" + itemName;
                return mapping;
            }
            const uint32_t unsupported = kClassValueType | kClassInterface | kClassDelegate | kClassGenericDefinition | kClassGenericParameter |
                                         kClassNullable | kClassArray;
            if ((klass->flags.load(std::memory_order_acquire) & unsupported) != 0 || klass->genericDefinition != nullptr)
                Fail(where + " is of type '" + ClassFullName(klass) + "', which the XML serializer cannot store");
            XmlTypeMapping* mapping = NewMapping(klass, XmlValueKind::Record);
            mapping->xmlName = klass->name;
            AddName(mapping);
            m_Pending.push_back(mapping);
            return mapping;
        }

        const FieldRecord* OwnField(ManagedClassRecord* klass, const std::string& name)
        {
            for (int32_t i = 0; i < klass->fieldCount; ++i)
                if (name == klass->fields[i].name)
                    return &klass->fields[i];
            return nullptr;
        }

        void AddMember(XmlTypeMapping* record, const FieldRecord& field, const std::string& xmlName, bool attribute, bool omitWhenDefault)
        {
            const std::string where = "the member '" + ClassFullName(record->klass) + "." + field.name + "'";
            if (field.IsStatic())
                Fail(where + " is static");
            XmlMemberMapping member;
            member.fieldName = field.name;
            member.xmlName = xmlName;
            member.offset = field.offset;
            member.attribute = attribute;
            member.omitWhenDefault = omitWhenDefault;
            member.type = Resolve(FieldClass(field), where);
            if (attribute && !IsScalar(member.type->kind))
                Fail(where + " holds a record, list or object and cannot be an XML attribute");
            for (const XmlMemberMapping& other : m_OwnMembers[record])
                if (other.attribute == attribute && other.xmlName == xmlName)
                    Fail(where + " reuses the XML name '" + xmlName + "'");
            m_OwnMembers[record].push_back(member);
        }

        void CollectOwnMembers(XmlTypeMapping* record)
        {
            ManagedClassRecord* klass = record->klass;
            if (klass->parent != nullptr && klass->parent != &Object_Class)
                Resolve(klass->parent, "the base of '" + ClassFullName(klass) + "'");
            m_OwnMembers[record];
            XmlRecordDeclaration declaration;
            if (!FindXmlRecordDeclaration(klass, declaration))
            {
                for (int32_t i = 0; i < klass->fieldCount; ++i)
                {
                    const FieldRecord& field = klass->fields[i];
                    const uint16_t access = field.attributes & 0x7;
                    if (field.IsStatic() || access != kFieldAttrPublic || (field.attributes & (kFieldAttrInitOnly | kFieldAttrLiteral)) != 0)
                        continue;
                    AddMember(record, field, field.name, false, false);
                }
                return;
            }
            for (const XmlMemberDeclaration& declared : declaration.members)
            {
                const FieldRecord* field = OwnField(klass, declared.field);
                if (field == nullptr)
                    Fail("the XML declaration of '" + ClassFullName(klass) + "' names the member '" + declared.field + "', which the class does not declare");
                AddMember(record, *field, declared.xmlName, declared.attribute, declared.omitWhenDefault);
            }
            for (ManagedClassRecord* derived : declaration.includes)
            {
                if (!ClassIsSubclassOf(derived, klass))
                    Fail("the type '" + ClassFullName(derived) + "', included by '" + ClassFullName(klass) + "', does not derive from it");
                Resolve(derived, "a type included by '" + ClassFullName(klass) + "'");
            }
        }

        void ComposeMembers(XmlTypeMapping* record)
        {
            if (m_Composed.count(record) != 0)
                return;
            m_Composed.insert(record);
            ManagedClassRecord* parent = record->klass->parent;
            if (parent != nullptr && parent != &Object_Class)
            {
                XmlTypeMapping* base = const_cast<XmlTypeMapping*>(m_Result->byClass[parent]);
                ComposeMembers(base);
                record->members = base->members;
            }
            for (const XmlMemberMapping& member : m_OwnMembers[record])
            {
                for (const XmlMemberMapping& inherited : record->members)
                    if (inherited.attribute == member.attribute && inherited.xmlName == member.xmlName)
                        Fail("the member '" + ClassFullName(record->klass) + "." + member.fieldName + "' reuses the inherited XML name '" + member.xmlName + "'");
                record->members.push_back(member);
            }
        }

        ManagedClassRecord* m_Root;
        std::unique_ptr<XmlSerializerMapping> m_Result;
        std::deque<XmlTypeMapping*> m_Pending;
        std::unordered_map<const XmlTypeMapping*, std::vector<XmlMemberMapping>> m_OwnMembers;
        std::unordered_set<const XmlTypeMapping*> m_Composed;
    };

    struct CachedMapping
    {
        ManagedClassRecord* root;
        std::vector<ManagedClassRecord*> extraTypes;
        uint32_t generation;
        std::unique_ptr<XmlSerializerMapping> mapping;
    };

    struct MappingCache
    {
        Mutex lock;
        // Entries are never removed: serializers made earlier keep using theirs.
        std::vector<CachedMapping> entries;
    };

    MappingCache& GetCache()
    {
        static MappingCache* cache = new MappingCache;
        return *cache;
    }
}

const XmlSerializerMapping* ResolveXmlMapping(ManagedClassRecord* root, ManagedClassRecord* const* extraTypes, int32_t extraTypeCount)
{
    std::vector<ManagedClassRecord*> extras(extraTypes, extraTypes + extraTypeCount);
    const uint32_t generation = GetXmlRecordGeneration();
    MappingCache& cache = GetCache();
    {
        Mutex::AutoLock lock(cache.lock);
        for (const CachedMapping& entry : cache.entries)
            if (entry.root == root && entry.extraTypes == extras && entry.generation == generation)
                return entry.mapping.get();
    }
    // Resolved outside the lock: a failure raises a managed exception.
    std::unique_ptr<XmlSerializerMapping> mapping = Resolver(root).Run(extraTypes, extraTypeCount);
    Mutex::AutoLock lock(cache.lock);
    cache.entries.push_back(CachedMapping{root, std::move(extras), generation, std::move(mapping)});
    return cache.entries.back().mapping.get();
}
