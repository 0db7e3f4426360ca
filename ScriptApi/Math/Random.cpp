#include "ScriptApi/Math/Random.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Random_Class;

    namespace
    {


        MethodRecord s_Range = MakeMathMethod<&Random_Range, &Single_Class, &Single_Class>("Range", kMethodStatic, &Single_Class);
        MethodRecord s_RangeInt = MakeMathMethod<&Random_Range_Int, &Int32_Class, &Int32_Class>("Range", kMethodStatic, &Int32_Class);
        MethodRecord s_RandomRangeInt =
            MakeMathMethod<&Random_RandomRangeInt, &Int32_Class, &Int32_Class>("RandomRangeInt", kMethodStatic, &Int32_Class);
        MethodRecord s_GetValue = MakeMathMethod<&Random_get_value>("get_value", kMethodStatic, &Single_Class);
        MethodRecord s_GetInsideUnitSphere = MakeMathMethod<&Random_get_insideUnitSphere>("get_insideUnitSphere", kMethodStatic, &Vector3_Class);
        MethodRecord s_InternalGetInsideUnitSphere =
            MakeMathMethod<&Random_INTERNAL_get_insideUnitSphere>("INTERNAL_get_insideUnitSphere", kMethodStatic, nullptr);
    }

    float Random_Range(void*, float min, float max, const MethodRecord*) { return VEXEL_ICALL(Random_Range)(min, max); }

    int32_t Random_Range_Int(void*, int32_t min, int32_t max, const MethodRecord*) { return Random_RandomRangeInt(nullptr, min, max, nullptr); }

    int32_t Random_RandomRangeInt(void*, int32_t min, int32_t max, const MethodRecord*)
    {
        return VEXEL_ICALL(Random_RandomRangeInt)(min, max);
    }

    float Random_get_value(void*, const MethodRecord*) { return VEXEL_ICALL(Random_get_value)(); }

    Vector3 Random_get_insideUnitSphere(void*, const MethodRecord*)
    {
        Vector3 value{};
        Random_INTERNAL_get_insideUnitSphere(nullptr, &value, nullptr);
        return value;
    }

    void Random_INTERNAL_get_insideUnitSphere(void*, Vector3* value, const MethodRecord*)
    {
        VEXEL_ICALL(Random_INTERNAL_get_insideUnitSphere)(value);
    }

    void DefineRandomClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Random_Class, "VexelEngine", "Random", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .Method(s_Range)
            .Method(s_RangeInt)
            .Method(s_RandomRangeInt)
            .Method(s_GetValue)
            .Method(s_GetInsideUnitSphere)
            .Method(s_InternalGetInsideUnitSphere);
    }
}
