// The description of a set of animated values as the runtime lays them out: for each value its
// identifier, the identifier of its component kind, its kind and its position among the values of
// that kind. A clip's curve data can carry one (Clip::m_Binding).
#pragma once
#include <cstdint>
#include "Runtime/Animation/OffsetPtr.h"

namespace kinetra
{
// Value kinds; every other code (kValueTypeNone, the default) takes no slot in a value array.
enum ValueType : uint32_t
{
    kValueTypeFloat = 1,
    kValueTypeInt = 3,
    kValueTypeBool = 4,
    kValueTypePosition = 6,
    kValueTypeQuaternion = 7,
    kValueTypeScale = 8,
    kValueTypeTrigger = 9,
    kValueTypeNone = 10
};

struct ValueConstant
{
    // For a transform's component the CRC-32 of the transform's path, else of the property.
    uint32_t m_ID = 0;
    // The CRC-32 of the runtime's plug name for the component kind ("PositionX", "QuaternionW", ...).
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kValueTypeNone;
    uint32_t m_Index = 0;

    static constexpr bool kStoredAsBlock = true;
    static const char* GetTypeString() { return "ValueConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ValueArrayConstant
{
    uint32_t m_ValueArrayCount = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
}
