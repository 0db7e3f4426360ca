#include "Runtime/Mono/ScriptSerialization/ScriptFieldKinds.h"

namespace
{
    const ScriptValueSlotInfo kSlots[kScriptValueSlotCount] = {
        {"string", -1, false},      {"SInt8", 1, false},         {"UInt8", 1, false},    {"SInt16", 2, false},
        {"UInt16", 2, false},       {"int", 4, false},           {"unsigned int", 4, false}, {"SInt64", 8, false},
        {"UInt64", 8, false},       {"float", 4, false},         {"double", 8, false},   {"Vector3f", 12, false},
        {"Vector2f", 8, false},     {"Vector4f", 16, false},     {"Rectf", 16, false},   {"Quaternionf", 16, false},
        {"Matrix4x4f", 64, false},  {"AABB", 24, false},         {"ColorRGBA", 16, false}, {"ColorRGBA", 4, false},
        {"BitField", 4, false},     {"PPtr<$", -1, true},        {"AnimationCurve", -1, false}, {"GradientNEW", -1, false},
        {"RectOffset", 16, false},  {"GUIStyle", -1, true}};
    const ScriptValueSlotInfo kNoSlot = {"", -1, false};
}

const ScriptValueSlotInfo& GetScriptValueSlotInfo(ScriptValueSlot slot)
{
    if (slot < 0 || slot >= kScriptValueSlotCount)
        return kNoSlot;
    return kSlots[slot];
}
