// VexelEngine.Touch: one touch of the current frame as script code sees it. The engine copies
// the record of its touch table into it byte for byte, so the fields, their order and widths
// are shared with that table; script code reads six of them.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/Math/Vector2.h"

namespace VexelEngine
{
    struct Touch
    {
        int32_t fingerId;  // the engine's touch slot
        Vector2 position;  // screen pixels
        Vector2 rawPosition;
        Vector2 deltaPosition;
        float deltaTime;
        int32_t tapCount;
        int32_t phase;  // TouchPhase
        int32_t type;   // TouchType
        float pressure;
        float maximumPossiblePressure;
        float radius;
        float radiusVariance;
        float altitudeAngle;
        float azimuthAngle;
    };
    static_assert(offsetof(Touch, position) == 4);
    static_assert(offsetof(Touch, deltaTime) == 28);
    static_assert(offsetof(Touch, phase) == 36);
    static_assert(offsetof(Touch, pressure) == 44);
    static_assert(offsetof(Touch, azimuthAngle) == 64);
    static_assert(sizeof(Touch) == 68);

    extern ManagedClassRecord Touch_Class;

    // Getters: the receiver is the address of the value.
    int32_t Touch_get_fingerId(Touch* self, const MethodRecord* method);
    Vector2 Touch_get_position(Touch* self, const MethodRecord* method);
    int32_t Touch_get_tapCount(Touch* self, const MethodRecord* method);
    int32_t Touch_get_phase(Touch* self, const MethodRecord* method);
    float Touch_get_pressure(Touch* self, const MethodRecord* method);
    float Touch_get_maximumPossiblePressure(Touch* self, const MethodRecord* method);

    // The same getters reached with a boxed Touch: they read the value behind the header.
    int32_t Touch_get_fingerId_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    Vector2 Touch_get_position_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t Touch_get_tapCount_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    int32_t Touch_get_phase_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    float Touch_get_pressure_Boxed(ManagedObjectHeader* self, const MethodRecord* method);
    float Touch_get_maximumPossiblePressure_Boxed(ManagedObjectHeader* self, const MethodRecord* method);

    // The marshaling stubs: the native record has the managed layout; the fourteen fields are
    // copied in order. Clean-up has nothing to free.
    void Touch_MarshalToNative(const Touch* managed, Touch* native);
    void Touch_MarshalFromNative(const Touch* native, Touch* managed);
    void Touch_MarshalCleanup(Touch* native);

    void DefineTouchClass(ManagedImage* image);
}
