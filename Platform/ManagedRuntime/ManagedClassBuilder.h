// Defines one class record of hand-written compiled code: identity, fields (offsets from
// offsetof), methods, virtual slots, interfaces and attributes. The layout itself (hierarchy,
// virtual table, reference maps, static block) is completed later by EnsureClassLayout.
#pragma once
#include <initializer_list>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

struct ManagedImage;

class ManagedClassBuilder
{
public:
    // instanceSize includes the header (for value types use ValueType, which sets it).
    ManagedClassBuilder(ManagedImage* image, ManagedClassRecord& klass, const char* namespaze, const char* name,
                        ManagedClassRecord* parent, uint32_t instanceSize, ManagedTypeCode typeCode = kTypeClass);

    // Field offsets of a value type are those of its boxed form (header included), as for classes.
    ManagedClassBuilder& ValueType(uint32_t valueSize, uint32_t alignment = 0);
    ManagedClassBuilder& Enum(ManagedClassRecord* underlying);
    // After Enum: the enumeration's named constants (the array outlives the record).
    template<size_t N>
    ManagedClassBuilder& EnumMembers(const ManagedEnumMember (&members)[N])
    {
        return EnumMembers(members, int32_t(N));
    }
    ManagedClassBuilder& EnumMembers(const ManagedEnumMember* members, int32_t count);
    ManagedClassBuilder& Nullable(ManagedClassRecord* valueClass);
    ManagedClassBuilder& Interface();
    ManagedClassBuilder& Sealed();
    ManagedClassBuilder& Abstract();
    ManagedClassBuilder& Delegate();
    ManagedClassBuilder& TypeAttributes(uint32_t attributes);
    ManagedClassBuilder& GenericDefinition(int32_t argumentCount);
    // After GenericDefinition, on an interface or delegate: the declared variance of one argument.
    ManagedClassBuilder& Variance(int32_t argument, ManagedGenericVariance variance);

    ManagedClassBuilder& Field(const char* name, uint32_t offset, ManagedTypeCode typeCode, ManagedClassRecord* fieldClass,
                               uint16_t attributes = kFieldAttrPublic);
    // A field whose type is the definition's type argument (or an array of it).
    ManagedClassBuilder& GenericField(const char* name, uint32_t offset, int8_t argument, bool arrayOfArgument,
                                      uint16_t attributes = kFieldAttrPrivate);
    ManagedClassBuilder& StaticField(const char* name, uint32_t offset, ManagedTypeCode typeCode, ManagedClassRecord* fieldClass,
                                     uint16_t attributes = kFieldAttrPublic);
    // Size of the static-field block (a struct of the class's statics).
    ManagedClassBuilder& StaticSize(uint32_t size);
    // Adds a custom attribute, with its constructor arguments and named values, to the field
    // declared last.
    ManagedClassBuilder& FieldAttribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments = {},
                                        std::initializer_list<CustomAttributeNamedValue> namedValues = {});

    ManagedClassBuilder& Method(MethodRecord& method);
    // A method that fills (or overrides) one virtual slot.
    ManagedClassBuilder& Virtual(int32_t slot, MethodRecord& method);
    ManagedClassBuilder& Implements(ManagedClassRecord* interfaceClass, int32_t firstSlot);
    ManagedClassBuilder& StaticConstructor(MethodRecord& method);
    // A custom attribute of the class, with its constructor arguments and named values.
    ManagedClassBuilder& Attribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments = {},
                                   std::initializer_list<CustomAttributeNamedValue> namedValues = {});
    // The same for the method added last.
    ManagedClassBuilder& MethodAttribute(ManagedClassRecord* attributeClass, std::initializer_list<CustomAttributeValue> arguments = {},
                                         std::initializer_list<CustomAttributeNamedValue> namedValues = {});

private:
    ManagedClassRecord& m_Class;
    MethodRecord* m_LastMethod = nullptr;
};

// Values of custom-attribute data.
inline CustomAttributeValue AttributeInt32(int32_t value) { return CustomAttributeValue{kTypeI4, nullptr, nullptr, value, 0.0}; }
inline CustomAttributeValue AttributeInt64(int64_t value) { return CustomAttributeValue{kTypeI8, nullptr, nullptr, value, 0.0}; }
inline CustomAttributeValue AttributeBool(bool value) { return CustomAttributeValue{kTypeBoolean, nullptr, nullptr, value ? 1 : 0, 0.0}; }
inline CustomAttributeValue AttributeSingle(float value) { return CustomAttributeValue{kTypeR4, nullptr, nullptr, 0, value}; }
inline CustomAttributeValue AttributeDouble(double value) { return CustomAttributeValue{kTypeR8, nullptr, nullptr, 0, value}; }
inline CustomAttributeValue AttributeString(const char* text) { return CustomAttributeValue{kTypeString, nullptr, text, 0, 0.0}; }
// A System.Type argument (typeof of the class; null gives a null type).
inline CustomAttributeValue AttributeType(ManagedClassRecord* klass) { return CustomAttributeValue{kTypeClass, klass, nullptr, 0, 0.0}; }
inline CustomAttributeValue AttributeEnum(ManagedClassRecord* enumClass, int64_t value)
{
    return CustomAttributeValue{kTypeValueType, enumClass, nullptr, value, 0.0};
}
inline CustomAttributeNamedValue AttributeField(const char* name, CustomAttributeValue value) { return CustomAttributeNamedValue{name, false, value}; }
inline CustomAttributeNamedValue AttributeProperty(const char* name, CustomAttributeValue value) { return CustomAttributeNamedValue{name, true, value}; }

// Virtual slots of System.Object, inherited by every class.
enum ObjectVirtualSlots
{
    kSlotEquals = 0,
    kSlotFinalize = 1,
    kSlotGetHashCode = 2,
    kSlotToString = 3,
    kObjectVirtualSlotCount = 4
};
