// The managed object model that every compiled script method reads and writes in place:
// object, array, string and delegate layouts, class and method records, and the exception wrapper.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

struct ManagedClassRecord;
struct MethodRecord;
struct ManagedImage;
struct ManagedString;
struct ManagedArray;

// Managed bool is one byte and keeps whatever byte was stored (a stored 2 reads back as 2).
typedef uint8_t ManagedBool;
typedef char16_t ManagedChar;

struct ManagedObjectHeader
{
    ManagedClassRecord* klass;
    // Null until the object is first locked; then the runtime's monitor record.
    std::atomic<void*> monitor;
};

struct ManagedArrayBounds
{
    uintptr_t length;
    int32_t lowerBound;
};

// One-dimensional, zero-based array; elements start at byte 32.
struct ManagedArray : ManagedObjectHeader
{
    ManagedArrayBounds* bounds;
    // 32-bit element count in a pointer-sized slot.
    uintptr_t length;

    int32_t GetLength() const { return static_cast<int32_t>(length); }
    void* Elements() { return reinterpret_cast<char*>(this) + kElementsOffset; }
    const void* Elements() const { return reinterpret_cast<const char*>(this) + kElementsOffset; }
    template<class T> T* Data() { return static_cast<T*>(Elements()); }
    template<class T> T& At(uint32_t index) { return Data<T>()[index]; }

    static constexpr size_t kElementsOffset = 32;
};

struct ManagedString : ManagedObjectHeader
{
    int32_t length;
    // length UTF-16 units, followed by a zero unit that is not part of the string.
    ManagedChar chars[1];
};

struct ManagedDelegate : ManagedObjectHeader
{
    void* code;
    void* invoker;
    ManagedObjectHeader* target;
    const MethodRecord* method;
    // Runtime-owned words (reflection caches, data).
    void* runtimeData[3];
    ManagedDelegate* previous;
};

// The captured trace is an array of MethodRecord pointers, innermost first.
struct ManagedException : ManagedObjectHeader
{
    ManagedString* message;
    ManagedException* innerException;
    ManagedArray* trace;
    ManagedString* stackTraceText;
    int32_t hResult;
};

// Boxed values: the value starts right behind the header.
struct ManagedBox : ManagedObjectHeader
{
    static constexpr size_t kValueOffset = 16;
    void* Value() { return reinterpret_cast<char*>(this) + kValueOffset; }
};

// ECMA-335 element-type codes of field, parameter and class types.
enum ManagedTypeCode : uint8_t
{
    kTypeEnd = 0x00,
    kTypeVoid = 0x01,
    kTypeBoolean = 0x02,
    kTypeChar = 0x03,
    kTypeI1 = 0x04,
    kTypeU1 = 0x05,
    kTypeI2 = 0x06,
    kTypeU2 = 0x07,
    kTypeI4 = 0x08,
    kTypeU4 = 0x09,
    kTypeI8 = 0x0a,
    kTypeU8 = 0x0b,
    kTypeR4 = 0x0c,
    kTypeR8 = 0x0d,
    kTypeString = 0x0e,
    kTypePtr = 0x0f,
    kTypeValueType = 0x11,
    kTypeClass = 0x12,
    kTypeVar = 0x13,
    kTypeArray = 0x14,
    kTypeGenericInst = 0x15,
    kTypeI = 0x18,
    kTypeU = 0x19,
    kTypeObject = 0x1c,
    kTypeSzArray = 0x1d,
    kTypeMVar = 0x1e
};

// Flags of ManagedClassRecord::flags.
enum ManagedClassFlags : uint32_t
{
    kClassValueType = 1u << 0,
    kClassHasReferences = 1u << 1,
    kClassHasFinalizer = 1u << 2,
    kClassLayoutDone = 1u << 3,
    kClassHasStaticConstructor = 1u << 4,
    kClassInterface = 1u << 5,
    kClassEnum = 1u << 6,
    kClassSealed = 1u << 7,
    kClassAbstract = 1u << 8,
    kClassArray = 1u << 9,
    kClassNullable = 1u << 10,
    kClassGenericDefinition = 1u << 11,
    kClassGenericInstance = 1u << 12,
    kClassGenericParameter = 1u << 13,
    kClassDelegate = 1u << 14,
    // A generic instance of an interface or delegate whose definition declares variant arguments:
    // type tests against it go through IsAssignableFrom.
    kClassVariant = 1u << 15
};

// Declared variance of a generic interface's or delegate's type argument.
enum ManagedGenericVariance : uint8_t
{
    kVarianceNone = 0,
    kVarianceCovariant = 1,     // out T: I<Derived> is an I<Base>
    kVarianceContravariant = 2  // in T: I<Base> is an I<Derived>
};

// ECMA-335 type attributes used here.
enum ManagedTypeAttributes : uint32_t
{
    kTypeAttrPublic = 0x1,
    kTypeAttrInterface = 0x20,
    kTypeAttrAbstract = 0x80,
    kTypeAttrSealed = 0x100,
    kTypeAttrSerializable = 0x2000
};

// ECMA-335 field attributes used here.
enum ManagedFieldAttributes : uint16_t
{
    kFieldAttrPrivate = 0x1,
    kFieldAttrFamily = 0x4,
    kFieldAttrPublic = 0x6,
    kFieldAttrStatic = 0x10,
    kFieldAttrInitOnly = 0x20,
    kFieldAttrLiteral = 0x40,
    kFieldAttrNotSerialized = 0x80
};

// Flags of MethodRecord::flags (ECMA-335 method attributes).
enum ManagedMethodFlags : uint32_t
{
    kMethodStatic = 0x10,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
    kMethodGenericDefinition = 0x10000
};

// One value of a custom attribute's data, as the compiled code declares it: a constructor argument
// or the value of a named field or property. typeCode says which member holds it: kTypeBoolean to
// kTypeU8 (integer), kTypeR4 and kTypeR8 (real), kTypeString (text, null for a null string),
// kTypeClass (klass: a System.Type argument, null for a null type) or kTypeValueType (an
// enumeration value of klass in integer).
struct CustomAttributeValue
{
    ManagedTypeCode typeCode;
    ManagedClassRecord* klass;
    const char* text;
    int64_t integer;
    double real;
};

struct CustomAttributeNamedValue
{
    const char* name;
    bool isProperty;  // a property setter ("set_" and the name) rather than a field
    CustomAttributeValue value;
};

// One custom attribute on a class, field or method: its class, its constructor arguments in order
// and its named values in order. Reflection makes a new attribute object from it on every request.
struct CustomAttributeRecord
{
    ManagedClassRecord* attributeClass;
    const CustomAttributeValue* arguments;
    int32_t argumentCount;
    const CustomAttributeNamedValue* namedValues;
    int32_t namedValueCount;
};

struct VirtualSlot
{
    void* code;
    const MethodRecord* method;
};

struct InterfaceOffset
{
    ManagedClassRecord* interfaceClass;
    int32_t firstSlot;
};

// Reflective invocation of one compiled method: arguments are references for reference types
// and addresses of the values otherwise; a value result comes back boxed.
typedef ManagedObjectHeader* (*MethodInvoker)(const MethodRecord* method, void* target, void** arguments);

struct MethodRecord
{
    // Null when no code was compiled for the method.
    void* code;
    // Type handles, class records and method records a shared generic body reads.
    const void* const* genericContext;
    uint32_t flags;
    const char* name;
    ManagedClassRecord* declaringClass;
    MethodInvoker invoker;
    int32_t parameterCount;
    ManagedClassRecord* const* parameterClasses;
    ManagedClassRecord* returnClass;
    ManagedClassRecord* const* customAttributes;
    int32_t customAttributeCount;
    // The data of each attribute of customAttributes, in the same order.
    const CustomAttributeRecord* customAttributeData;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
};

struct FieldRecord
{
    const char* name;
    ManagedTypeCode typeCode;
    uint16_t attributes;
    // Generic definitions: the index of the type argument this field's type is, or whose array it is.
    int8_t genericArgument;
    bool genericArgumentArray;
    ManagedClassRecord* fieldClass;
    // From the object start (header included); for statics from the start of the static block.
    uint32_t offset;
    ManagedClassRecord* declaringClass;
    ManagedClassRecord* const* customAttributes;
    int32_t customAttributeCount;
    const CustomAttributeRecord* customAttributeData;

    bool IsStatic() const { return (attributes & kFieldAttrStatic) != 0; }
};

// One named constant of an enumeration, with the text of its System.ComponentModel
// DescriptionAttribute when it has one.
struct ManagedEnumMember
{
    const char* name;
    int64_t value;
    const char* description = nullptr;
};

struct ManagedClassRecord
{
    // What compiled code reads in place.
    const char* name;
    const char* namespaze;
    ManagedClassRecord* elementClass;
    VirtualSlot* vtable;
    InterfaceOffset* interfaceOffsets;
    void* staticFields;
    ManagedClassRecord** hierarchy;
    std::atomic<uint32_t> flags;
    std::atomic<int32_t> cctorStarted;
    std::atomic<int32_t> cctorFinished;
    std::atomic<uintptr_t> cctorThread;
    uint32_t instanceSize;
    uint16_t interfaceOffsetCount;
    uint8_t depth;
    ManagedTypeCode typeCode;

    // What the runtime, the bridge and field serialization query.
    ManagedClassRecord* parent;
    ManagedImage* image;
    uint32_t typeAttributes;
    int32_t vtableCount;
    // Value types: the size of the value; arrays: the element size.
    uint32_t valueSize;
    uint32_t valueAlignment;
    uint32_t elementSize;
    uint32_t staticSize;
    FieldRecord* fields;
    int32_t fieldCount;
    const MethodRecord** methods;
    int32_t methodCount;
    ManagedClassRecord** interfaces;
    int32_t interfaceCount;
    ManagedClassRecord* const* customAttributes;
    int32_t customAttributeCount;
    const CustomAttributeRecord* customAttributeData;
    ManagedClassRecord* genericDefinition;
    ManagedClassRecord** genericArguments;
    int32_t genericArgumentCount;
    // Generic definitions of interfaces and delegates: the declared variance of each type argument
    // (null when every argument is invariant).
    ManagedGenericVariance* genericVariance;
    // Enums: the underlying integer class; nullable: the wrapped value class.
    ManagedClassRecord* underlyingClass;
    // Enums: the named constants, which Enum.ToString prints (none: the value in decimal).
    const struct ManagedEnumMember* enumMembers;
    int32_t enumMemberCount;
    const MethodRecord* staticConstructor;
    // Offsets (from the object start, or the value start for value types) of every reference
    // slot of an instance, inline value fields included; and of the static block.
    uint32_t* referenceOffsets;
    int32_t referenceOffsetCount;
    uint32_t* staticReferenceOffsets;
    int32_t staticReferenceOffsetCount;
    std::atomic<ManagedClassRecord*> arrayClass;
    std::atomic<ManagedObjectHeader*> systemType;
    // Generic instances made from this definition.
    std::atomic<ManagedClassRecord*> firstGenericInstance;
    ManagedClassRecord* nextGenericInstance;
    ManagedClassRecord* nextInImage;
    // Definition data gathered by the builder until the layout is done.
    struct ClassDefinitionData* definition;

    bool HasFlag(uint32_t flag) const { return (flags.load(std::memory_order_acquire) & flag) != 0; }
    bool IsValueType() const { return HasFlag(kClassValueType); }
    bool IsInterface() const { return HasFlag(kClassInterface); }
};

// Carries a managed exception through native frames as a C++ exception. The C++ exception
// storage is not scanned by the collector, so the wrapper also holds a strong handle on the
// exception for as long as it exists.
class KavrelExceptionWrapper
{
public:
    explicit KavrelExceptionWrapper(ManagedException* exception);
    KavrelExceptionWrapper(const KavrelExceptionWrapper& other);
    KavrelExceptionWrapper& operator=(const KavrelExceptionWrapper&) = delete;
    ~KavrelExceptionWrapper();

    ManagedException* exception;
private:
    uint32_t m_Handle;
};

static_assert(sizeof(void*) == 8, "the managed layouts are those of the 64-bit target");
static_assert(offsetof(ManagedObjectHeader, klass) == 0);
static_assert(offsetof(ManagedObjectHeader, monitor) == 8);
static_assert(sizeof(ManagedObjectHeader) == 16);
static_assert(offsetof(ManagedArray, bounds) == 16);
static_assert(offsetof(ManagedArray, length) == 24);
static_assert(sizeof(ManagedArray) == ManagedArray::kElementsOffset);
static_assert(offsetof(ManagedString, length) == 16);
static_assert(offsetof(ManagedString, chars) == 20);
static_assert(offsetof(ManagedDelegate, code) == 16);
static_assert(offsetof(ManagedDelegate, invoker) == 24);
static_assert(offsetof(ManagedDelegate, target) == 32);
static_assert(offsetof(ManagedDelegate, method) == 40);
static_assert(offsetof(ManagedDelegate, previous) == 72);
static_assert(offsetof(ManagedException, message) == 16);
static_assert(offsetof(MethodRecord, code) == 0);
static_assert(offsetof(ManagedClassRecord, name) == 0);
static_assert(offsetof(ManagedClassRecord, namespaze) == 8);
static_assert(offsetof(ManagedClassRecord, elementClass) == 16);
static_assert(offsetof(ManagedClassRecord, vtable) == 24);
static_assert(sizeof(ManagedBool) == 1 && sizeof(ManagedChar) == 2);
