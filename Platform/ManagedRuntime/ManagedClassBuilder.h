// Defines one class record of hand-written compiled code: identity, fields (offsets from
// offsetof), methods, virtual slots, interfaces and attributes. The layout itself (hierarchy,
// virtual table, reference maps, static block) is completed later by EnsureClassLayout.
#pragma once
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
    ManagedClassBuilder& Nullable(ManagedClassRecord* valueClass);
    ManagedClassBuilder& Interface();
    ManagedClassBuilder& Sealed();
    ManagedClassBuilder& Abstract();
    ManagedClassBuilder& Delegate();
    ManagedClassBuilder& TypeAttributes(uint32_t attributes);
    ManagedClassBuilder& GenericDefinition(int32_t argumentCount);

    ManagedClassBuilder& Field(const char* name, uint32_t offset, ManagedTypeCode typeCode, ManagedClassRecord* fieldClass,
                               uint16_t attributes = kFieldAttrPublic);
    // A field whose type is the definition's type argument (or an array of it).
    ManagedClassBuilder& GenericField(const char* name, uint32_t offset, int8_t argument, bool arrayOfArgument,
                                      uint16_t attributes = kFieldAttrPrivate);
    ManagedClassBuilder& StaticField(const char* name, uint32_t offset, ManagedTypeCode typeCode, ManagedClassRecord* fieldClass,
                                     uint16_t attributes = kFieldAttrPublic);
    // Size of the static-field block (a struct of the class's statics).
    ManagedClassBuilder& StaticSize(uint32_t size);
    // Adds a custom attribute to the field declared last.
    ManagedClassBuilder& FieldAttribute(ManagedClassRecord* attributeClass);

    ManagedClassBuilder& Method(MethodRecord& method);
    // A method that fills (or overrides) one virtual slot.
    ManagedClassBuilder& Virtual(int32_t slot, MethodRecord& method);
    ManagedClassBuilder& Implements(ManagedClassRecord* interfaceClass, int32_t firstSlot);
    ManagedClassBuilder& StaticConstructor(MethodRecord& method);
    ManagedClassBuilder& Attribute(ManagedClassRecord* attributeClass);

private:
    ManagedClassRecord& m_Class;
};

// Virtual slots of System.Object, inherited by every class.
enum ObjectVirtualSlots
{
    kSlotEquals = 0,
    kSlotFinalize = 1,
    kSlotGetHashCode = 2,
    kSlotToString = 3,
    kObjectVirtualSlotCount = 4
};
