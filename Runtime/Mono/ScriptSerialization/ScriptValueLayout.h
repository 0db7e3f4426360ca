// How the fixed-size values of slots 1 to 20 lie in streamed script-field data, shared by the
// streamed writer and readers: components of one width, each byte-reversed as a whole by the
// swapped reader. Color32 is four single bytes, so it keeps its stream order r, g, b, a.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"

struct ScriptValueLayout
{
    uint8_t componentSize;
    uint8_t componentCount;
};

inline constexpr ScriptValueLayout kScriptValueLayouts[kScriptValueSlotCount] = {
    {0, 0},            // string
    {1, 1},  {1, 1},   // sbyte; byte, bool, byte enums
    {2, 1},  {2, 1},   // short; ushort, char
    {4, 1},  {4, 1},   // int, int enums; uint
    {8, 1},  {8, 1},   // long; ulong
    {4, 1},  {8, 1},   // float; double
    {4, 3},            // Vector3
    {4, 2},            // Vector2
    {4, 4},            // Vector4
    {4, 4},            // Rect
    {4, 4},            // Quaternion
    {4, 16},           // Matrix4x4: row by row in the stream, column-major in memory
    {4, 6},            // Bounds: center, extent
    {4, 4},            // Color
    {1, 4},            // Color32
    {4, 1},            // LayerMask
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};

constexpr size_t ScriptValueSize(int slot)
{
    return size_t(kScriptValueLayouts[slot].componentSize) * kScriptValueLayouts[slot].componentCount;
}
// Single fields and elements narrower than 4 bytes are padded (fields each, arrays once).
constexpr bool IsPaddedScriptValue(int slot) { return slot >= kScriptSlotSInt8 && slot <= kScriptSlotUInt16; }
// Memory index of stream component i of a slot's value: a matrix's stream component i is row
// i / 4, column i % 4, at memory index row + 4 · column.
constexpr int ScriptValueMemoryIndex(int slot, int i) { return slot == kScriptSlotMatrix4x4 ? (i / 4) + 4 * (i % 4) : i; }
// Stream bytes a reference takes: int32 file id, int64 path id.
inline constexpr size_t kScriptReferenceStreamBytes = 12;
