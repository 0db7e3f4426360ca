// The vocabulary of script field serialization: the runtime's type kinds, field and class
// attribute bits that the field filter reads, the transfer meta flags it adds, and the 26 value
// slots (every backend has one single-field command and one array element function per slot).
#pragma once
#include <cstdint>

// Runtime type kinds (the runtime's type codes).
enum : int32_t
{
    kScriptKindBool = 2,
    kScriptKindChar = 3,
    kScriptKindSByte = 4,
    kScriptKindByte = 5,
    kScriptKindShort = 6,
    kScriptKindUShort = 7,
    kScriptKindInt = 8,
    kScriptKindUInt = 9,
    kScriptKindLong = 10,
    kScriptKindULong = 11,
    kScriptKindFloat = 12,
    kScriptKindDouble = 13,
    kScriptKindString = 14,
    kScriptKindValueType = 17,
    kScriptKindClass = 18,
    kScriptKindGenericInstance = 21,
    kScriptKindArray = 29
};

// Field attribute bits (static, init-only, not serialized) that exclude a field.
enum : int32_t
{
    kScriptFieldExcludedAttributes = 0xB0,
    kScriptFieldAccessMask = 0xF,
    kScriptFieldPublic = 6
};

// Class attribute bits.
enum : uint32_t
{
    kScriptClassSerializable = 0x2000,
    kScriptClassAbstract = 0x80,
    kScriptClassInterface = 0x20
};

// Transfer meta flags that script fields carry into their commands.
enum : int32_t
{
    kScriptFieldMetaDefault = 0x800,
    kScriptFieldMetaBool = 0x100,
    kScriptFieldMetaChar = 0x2000000
};

// Classes, array and list levels nested this deep or deeper are cut.
enum { kScriptSerializationDepthLimit = 8 };

enum ScriptValueSlot : int32_t
{
    kScriptSlotNone = -1,
    kScriptSlotString = 0,
    kScriptSlotSInt8 = 1,
    kScriptSlotUInt8 = 2,   // byte, bool, enums based on byte
    kScriptSlotSInt16 = 3,
    kScriptSlotUInt16 = 4,  // ushort, char
    kScriptSlotInt32 = 5,   // int, enums based on int
    kScriptSlotUInt32 = 6,
    kScriptSlotInt64 = 7,
    kScriptSlotUInt64 = 8,
    kScriptSlotFloat = 9,
    kScriptSlotDouble = 10,
    kScriptSlotVector3 = 11,
    kScriptSlotVector2 = 12,
    kScriptSlotVector4 = 13,
    kScriptSlotRect = 14,
    kScriptSlotQuaternion = 15,
    kScriptSlotMatrix4x4 = 16,
    kScriptSlotBounds = 17,
    kScriptSlotColor = 18,
    kScriptSlotColor32 = 19,
    kScriptSlotLayerMask = 20,
    kScriptSlotObjectReference = 21,
    kScriptSlotAnimationCurve = 22,
    kScriptSlotGradient = 23,
    kScriptSlotRectOffset = 24,
    kScriptSlotGUIStyle = 25,
    kScriptValueSlotCount = 26
};

// What the backends share about a slot: its type-tree type name, its byte size in streamed data
// (-1 when variable) and whether it can hold object references.
struct ScriptValueSlotInfo
{
    const char* typeTreeName;
    int32_t byteSize;
    bool canHoldReferences;
};
// Slot 21's type-tree name is "PPtr<$" + class name + ">"; the entry holds the prefix "PPtr<$".
const ScriptValueSlotInfo& GetScriptValueSlotInfo(ScriptValueSlot slot);
