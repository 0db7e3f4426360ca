// The native type of each value slot (1 to 25) whose own transfer describes and reads the slot
// where fields are matched by name: the type-tree builder and the type-tree match reader.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Mono/ScriptSerialization/ScriptLayerMaskBits.h"
#include "Runtime/Mono/ScriptSerialization/ScriptWrappedValues.h"

template<int Slot> struct ScriptSlotNativeType;
#define VEXEL_SCRIPT_SLOT_TYPE(SLOT, TYPE) template<> struct ScriptSlotNativeType<SLOT> { typedef TYPE Type; };
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotSInt8, int8_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotUInt8, uint8_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotSInt16, int16_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotUInt16, uint16_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotInt32, int32_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotUInt32, uint32_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotInt64, int64_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotUInt64, uint64_t)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotFloat, float)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotDouble, double)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotVector3, Vector3f)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotVector2, Vector2f)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotVector4, Vector4f)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotRect, Rectf)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotQuaternion, Quaternionf)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotMatrix4x4, Matrix4x4f)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotBounds, AABB)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotColor, ColorRGBA)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotColor32, ColorRGBA32)
VEXEL_SCRIPT_SLOT_TYPE(kScriptSlotLayerMask, ScriptLayerMaskBits)
#undef VEXEL_SCRIPT_SLOT_TYPE
template<> struct ScriptSlotNativeType<kScriptSlotAnimationCurve> : ScriptWrappedValueType<kScriptSlotAnimationCurve> {};
template<> struct ScriptSlotNativeType<kScriptSlotGradient> : ScriptWrappedValueType<kScriptSlotGradient> {};
template<> struct ScriptSlotNativeType<kScriptSlotRectOffset> : ScriptWrappedValueType<kScriptSlotRectOffset> {};
template<> struct ScriptSlotNativeType<kScriptSlotGUIStyle> : ScriptWrappedValueType<kScriptSlotGUIStyle> {};

// Slots 1 to 20 lie in the managed field with their native layout.
constexpr bool IsInlineScriptValue(int slot) { return slot >= kScriptSlotSInt8 && slot <= kScriptSlotLayerMask; }
// Slots 22 to 25 are managed wrappers of their native type.
constexpr bool IsWrappedScriptValue(int slot) { return slot >= kScriptSlotAnimationCurve && slot <= kScriptSlotGUIStyle; }
