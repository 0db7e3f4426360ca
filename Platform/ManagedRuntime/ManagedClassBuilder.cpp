#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include <algorithm>

namespace
{
    template<class T>
    const T* CopyToRecord(std::initializer_list<T> values)
    {
        if (values.size() == 0)
            return nullptr;
        T* copy = static_cast<T*>(VEXEL_MALLOC(kMemMono, sizeof(T) * values.size()));
        std::copy(values.begin(), values.end(), copy);
        return copy;
    }

    // Appends one attribute to an owner's class list and, in the same place, its data.
    void AddAttribute(ManagedClassRecord* const*& classes, const CustomAttributeRecord*& data, int32_t& count, ManagedClassRecord* attributeClass,
                      std::initializer_list<CustomAttributeValue> arguments, std::initializer_list<CustomAttributeNamedValue> namedValues)
    {
        CustomAttributeRecord record{attributeClass, CopyToRecord(arguments), static_cast<int32_t>(arguments.size()), CopyToRecord(namedValues),
                                     static_cast<int32_t>(namedValues.size())};
        ManagedClassRecord** classList = const_cast<ManagedClassRecord**>(classes);
        CustomAttributeRecord* dataList = const_cast<CustomAttributeRecord*>(data);
        int32_t dataCount = count;
        AppendToRecordArray(classList, count, attributeClass);
        AppendToRecordArray(dataList, dataCount, record);
        classes = classList;
        data = dataList;
    }
}

ManagedClassBuilder::ManagedClassBuilder(ManagedImage* image, ManagedClassRecord& klass, const char* namespaze, const char* name,
                                         ManagedClassRecord* parent, uint32_t instanceSize, ManagedTypeCode typeCode)
    : m_Class(klass)
{
    klass.name = name;
    klass.namespaze = namespaze;
    klass.elementClass = &klass;
    klass.parent = parent;
    klass.instanceSize = instanceSize;
    klass.typeCode = typeCode;
    klass.typeAttributes = kTypeAttrPublic;
    klass.definition = VexelNewWithLabel<ClassDefinitionData>(kMemMono, __FILE__, __LINE__);
    ManagedRuntimeInternal::AddToImage(image, &klass);
}

ManagedClassBuilder& ManagedClassBuilder::ValueType(uint32_t valueSize, uint32_t alignment)
{
    if (alignment == 0)
    {
        alignment = 8;
        while (alignment > 1 && valueSize % alignment != 0)
            alignment /= 2;
    }
    m_Class.valueAlignment = alignment;
    m_Class.flags.fetch_or(kClassValueType | kClassSealed, std::memory_order_relaxed);
    m_Class.typeAttributes |= kTypeAttrSealed;
    m_Class.valueSize = valueSize;
    m_Class.instanceSize = static_cast<uint32_t>(sizeof(ManagedObjectHeader)) + valueSize;
    if (m_Class.typeCode == kTypeClass)
        m_Class.typeCode = kTypeValueType;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Enum(ManagedClassRecord* underlying)
{
    m_Class.flags.fetch_or(kClassEnum, std::memory_order_relaxed);
    m_Class.underlyingClass = underlying;
    return ValueType(underlying->valueSize, underlying->valueAlignment);
}

ManagedClassBuilder& ManagedClassBuilder::EnumMembers(const ManagedEnumMember* members, int32_t count)
{
    VEXEL_ASSERT(m_Class.HasFlag(kClassEnum));
    m_Class.enumMembers = members;
    m_Class.enumMemberCount = count;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Nullable(ManagedClassRecord* valueClass)
{
    m_Class.flags.fetch_or(kClassNullable, std::memory_order_relaxed);
    m_Class.underlyingClass = valueClass;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Interface()
{
    m_Class.flags.fetch_or(kClassInterface, std::memory_order_relaxed);
    m_Class.typeAttributes |= kTypeAttrInterface | kTypeAttrAbstract;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Sealed()
{
    m_Class.flags.fetch_or(kClassSealed, std::memory_order_relaxed);
    m_Class.typeAttributes |= kTypeAttrSealed;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Abstract()
{
    m_Class.flags.fetch_or(kClassAbstract, std::memory_order_relaxed);
    m_Class.typeAttributes |= kTypeAttrAbstract;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Delegate()
{
    m_Class.flags.fetch_or(kClassDelegate | kClassSealed, std::memory_order_relaxed);
    m_Class.typeAttributes |= kTypeAttrSealed;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::TypeAttributes(uint32_t attributes)
{
    m_Class.typeAttributes |= attributes;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::GenericDefinition(int32_t argumentCount)
{
    m_Class.flags.fetch_or(kClassGenericDefinition, std::memory_order_relaxed);
    m_Class.genericArgumentCount = argumentCount;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Variance(int32_t argument, ManagedGenericVariance variance)
{
    if (argument < 0 || argument >= m_Class.genericArgumentCount)
        return *this;
    if (m_Class.genericVariance == nullptr)
    {
        m_Class.genericVariance = static_cast<ManagedGenericVariance*>(VEXEL_MALLOC(kMemMono, sizeof(ManagedGenericVariance) * m_Class.genericArgumentCount));
        std::fill(m_Class.genericVariance, m_Class.genericVariance + m_Class.genericArgumentCount, kVarianceNone);
    }
    m_Class.genericVariance[argument] = variance;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Field(const char* name, uint32_t offset, ManagedTypeCode typeCode,
                                                ManagedClassRecord* fieldClass, uint16_t attributes)
{
    FieldRecord field{};
    field.name = name;
    field.typeCode = typeCode;
    field.attributes = attributes;
    field.genericArgument = -1;
    field.fieldClass = fieldClass;
    field.offset = offset;
    field.declaringClass = &m_Class;
    AppendToRecordArray(m_Class.fields, m_Class.fieldCount, field);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::GenericField(const char* name, uint32_t offset, int8_t argument, bool arrayOfArgument,
                                                       uint16_t attributes)
{
    Field(name, offset, arrayOfArgument ? kTypeSzArray : kTypeVar, nullptr, attributes);
    FieldRecord& field = m_Class.fields[m_Class.fieldCount - 1];
    field.genericArgument = argument;
    field.genericArgumentArray = arrayOfArgument;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::StaticField(const char* name, uint32_t offset, ManagedTypeCode typeCode,
                                                      ManagedClassRecord* fieldClass, uint16_t attributes)
{
    return Field(name, offset, typeCode, fieldClass, attributes | kFieldAttrStatic);
}

ManagedClassBuilder& ManagedClassBuilder::StaticSize(uint32_t size)
{
    m_Class.staticSize = size;
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::FieldAttribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments,
                                                        std::initializer_list<CustomAttributeNamedValue> namedValues)
{
    if (m_Class.fieldCount == 0)
        return *this;
    FieldRecord& field = m_Class.fields[m_Class.fieldCount - 1];
    AddAttribute(field.customAttributes, field.customAttributeData, field.customAttributeCount, attributeClass, arguments, namedValues);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Method(MethodRecord& method)
{
    method.declaringClass = &m_Class;
    m_LastMethod = &method;
    AppendToRecordArray(m_Class.methods, m_Class.methodCount, static_cast<const MethodRecord*>(&method));
    ManagedRuntimeInternal::RegisterMethodCode(&method);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Virtual(int32_t slot, MethodRecord& method)
{
    method.flags |= kMethodVirtual;
    Method(method);
    AppendToRecordArray(m_Class.definition->virtuals, m_Class.definition->virtualCount, PendingVirtual{slot, &method});
    // System.Object's empty Finalize does not make every object finalizable.
    if (slot == kSlotFinalize && m_Class.parent != nullptr)
        m_Class.flags.fetch_or(kClassHasFinalizer, std::memory_order_relaxed);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Implements(ManagedClassRecord* interfaceClass, int32_t firstSlot)
{
    AppendToRecordArray(m_Class.definition->interfaceOffsets, m_Class.definition->interfaceOffsetCount,
                        InterfaceOffset{interfaceClass, firstSlot});
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::StaticConstructor(MethodRecord& method)
{
    method.flags |= kMethodStatic;
    Method(method);
    m_Class.staticConstructor = &method;
    m_Class.flags.fetch_or(kClassHasStaticConstructor, std::memory_order_relaxed);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::Attribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments,
                                                   std::initializer_list<CustomAttributeNamedValue> namedValues)
{
    AddAttribute(m_Class.customAttributes, m_Class.customAttributeData, m_Class.customAttributeCount, attributeClass, arguments, namedValues);
    return *this;
}

ManagedClassBuilder& ManagedClassBuilder::MethodAttribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments,
                                                         std::initializer_list<CustomAttributeNamedValue> namedValues)
{
    if (m_LastMethod != nullptr)
        AddAttribute(m_LastMethod->customAttributes, m_LastMethod->customAttributeData, m_LastMethod->customAttributeCount, attributeClass,
                     arguments, namedValues);
    return *this;
}
