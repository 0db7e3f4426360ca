#include "ScriptApi/Input/Touch.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Touch_Class;

    int32_t Touch_get_fingerId(Touch* self, const MethodRecord*) { return self->fingerId; }
    Vector2 Touch_get_position(Touch* self, const MethodRecord*) { return self->position; }
    int32_t Touch_get_tapCount(Touch* self, const MethodRecord*) { return self->tapCount; }
    int32_t Touch_get_phase(Touch* self, const MethodRecord*) { return self->phase; }
    float Touch_get_pressure(Touch* self, const MethodRecord*) { return self->pressure; }
    float Touch_get_maximumPossiblePressure(Touch* self, const MethodRecord*) { return self->maximumPossiblePressure; }

    int32_t Touch_get_fingerId_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_fingerId>::Call(self, method);
    }

    Vector2 Touch_get_position_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_position>::Call(self, method);
    }

    int32_t Touch_get_tapCount_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_tapCount>::Call(self, method);
    }

    int32_t Touch_get_phase_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_phase>::Call(self, method);
    }

    float Touch_get_pressure_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_pressure>::Call(self, method);
    }

    float Touch_get_maximumPossiblePressure_Boxed(ManagedObjectHeader* self, const MethodRecord* method)
    {
        return ValueTypeAdjustingEntry<&Touch_get_maximumPossiblePressure>::Call(self, method);
    }

    namespace
    {
        void CopyFields(const Touch* from, Touch* to)
        {
            to->fingerId = from->fingerId;
            to->position = from->position;
            to->rawPosition = from->rawPosition;
            to->deltaPosition = from->deltaPosition;
            to->deltaTime = from->deltaTime;
            to->tapCount = from->tapCount;
            to->phase = from->phase;
            to->type = from->type;
            to->pressure = from->pressure;
            to->maximumPossiblePressure = from->maximumPossiblePressure;
            to->radius = from->radius;
            to->radiusVariance = from->radiusVariance;
            to->altitudeAngle = from->altitudeAngle;
            to->azimuthAngle = from->azimuthAngle;
        }
    }

    void Touch_MarshalToNative(const Touch* managed, Touch* native) { CopyFields(managed, native); }
    void Touch_MarshalFromNative(const Touch* native, Touch* managed) { CopyFields(native, managed); }
    void Touch_MarshalCleanup(Touch*) {}

    namespace
    {
        MethodRecord s_Touch_get_fingerId = MakeMethod<&Touch_get_fingerId>("get_fingerId", 0, &Int32_Class);
        MethodRecord s_Touch_get_position = MakeMethod<&Touch_get_position>("get_position", 0, &Vector2_Class);
        MethodRecord s_Touch_get_tapCount = MakeMethod<&Touch_get_tapCount>("get_tapCount", 0, &Int32_Class);
        MethodRecord s_Touch_get_phase = MakeMethod<&Touch_get_phase>("get_phase", 0, &TouchPhase_Class);
        MethodRecord s_Touch_get_pressure = MakeMethod<&Touch_get_pressure>("get_pressure", 0, &Single_Class);
        MethodRecord s_Touch_get_maximumPossiblePressure =
            MakeMethod<&Touch_get_maximumPossiblePressure>("get_maximumPossiblePressure", 0, &Single_Class);
    }

    void DefineTouchClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Touch_Class, "VexelEngine", "Touch", &ValueType_Class, 0)
            .ValueType(sizeof(Touch), alignof(Touch))
            .Sealed()
            .Field("fingerId", BoxedFieldOffset(offsetof(Touch, fingerId)), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("position", BoxedFieldOffset(offsetof(Touch, position)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("rawPosition", BoxedFieldOffset(offsetof(Touch, rawPosition)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("deltaPosition", BoxedFieldOffset(offsetof(Touch, deltaPosition)), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("deltaTime", BoxedFieldOffset(offsetof(Touch, deltaTime)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("tapCount", BoxedFieldOffset(offsetof(Touch, tapCount)), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("phase", BoxedFieldOffset(offsetof(Touch, phase)), kTypeValueType, &TouchPhase_Class, kFieldAttrPrivate)
            .Field("type", BoxedFieldOffset(offsetof(Touch, type)), kTypeValueType, &TouchType_Class, kFieldAttrPrivate)
            .Field("pressure", BoxedFieldOffset(offsetof(Touch, pressure)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("maximumPossiblePressure", BoxedFieldOffset(offsetof(Touch, maximumPossiblePressure)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("radius", BoxedFieldOffset(offsetof(Touch, radius)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("radiusVariance", BoxedFieldOffset(offsetof(Touch, radiusVariance)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("altitudeAngle", BoxedFieldOffset(offsetof(Touch, altitudeAngle)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Field("azimuthAngle", BoxedFieldOffset(offsetof(Touch, azimuthAngle)), kTypeR4, &Single_Class, kFieldAttrPrivate)
            .Method(s_Touch_get_fingerId)
            .Method(s_Touch_get_position)
            .Method(s_Touch_get_tapCount)
            .Method(s_Touch_get_phase)
            .Method(s_Touch_get_pressure)
            .Method(s_Touch_get_maximumPossiblePressure);
    }
}
