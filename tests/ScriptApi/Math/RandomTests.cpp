// VexelEngine.Random: a static class whose members are the engine's internal calls. The doubles
// stand for the engine's shared generator and record what reached them.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Random.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    struct RandomCalls
    {
        std::string last;
        float floatMin = 0;
        float floatMax = 0;
        int32_t intMin = 0;
        int32_t intMax = 0;
    };
    RandomCalls s_Calls;

    float RangeDouble(float min, float max)
    {
        s_Calls.last = "Range";
        s_Calls.floatMin = min;
        s_Calls.floatMax = max;
        return 0.25f;
    }

    int32_t RandomRangeIntDouble(int32_t min, int32_t max)
    {
        s_Calls.last = "RandomRangeInt";
        s_Calls.intMin = min;
        s_Calls.intMax = max;
        return min == max ? min : min + 1;
    }

    float GetValueDouble()
    {
        s_Calls.last = "get_value";
        return 1.0f;
    }

    void InsideUnitSphereDouble(Vector3* value)
    {
        s_Calls.last = "INTERNAL_get_insideUnitSphere";
        *value = Vector3{0.5f, -0.25f, 0.125f};
    }

    void ExpectMissing(void (*call)(), const char* signature)
    {
        ManagedException* e = Catch(call);
        ASSERT_NE(e, nullptr) << signature;
        EXPECT_EQ(e->klass, &MissingMethodException_Class);
        EXPECT_EQ(Utf8(e->message), signature);
    }
}

TEST(Random, IsAStaticClassWithoutFields)
{
    ASSERT_EQ(FindClass("VexelEngine", "Random"), &Random_Class);
    EXPECT_TRUE(Random_Class.HasFlag(kClassSealed));
    EXPECT_TRUE(Random_Class.HasFlag(kClassAbstract));
    EXPECT_EQ(Random_Class.fieldCount, 0);
}

TEST(Random, RangeOfFloatsIsTheInternalCall)
{
    ExpectMissing([] { Random_Range(nullptr, 1, 2, nullptr); }, "VexelEngine.Random::Range(System.Single,System.Single)");
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Random_Range>(&RangeDouble);
    s_Calls = RandomCalls();
    EXPECT_EQ(Random_Range(nullptr, -3.5f, 9.0f, nullptr), 0.25f);
    EXPECT_EQ(s_Calls.last, "Range");
    EXPECT_EQ(s_Calls.floatMin, -3.5f);
    EXPECT_EQ(s_Calls.floatMax, 9.0f);
}

TEST(Random, RangeOfIntsGoesThroughRandomRangeInt)
{
    ExpectMissing([] { Random_Range_Int(nullptr, 1, 2, nullptr); }, "VexelEngine.Random::RandomRangeInt(System.Int32,System.Int32)");
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Random_RandomRangeInt>(&RandomRangeIntDouble);
    s_Calls = RandomCalls();
    EXPECT_EQ(Random_Range_Int(nullptr, 10, 3, nullptr), 11);
    EXPECT_EQ(s_Calls.last, "RandomRangeInt");
    EXPECT_EQ(s_Calls.intMin, 10);
    EXPECT_EQ(s_Calls.intMax, 3);
    EXPECT_EQ(Random_Range_Int(nullptr, 5, 5, nullptr), 5);
    EXPECT_EQ(Random_RandomRangeInt(nullptr, -4, 4, nullptr), -3);
}

TEST(Random, ValueIsTheInternalCall)
{
    ExpectMissing([] { Random_get_value(nullptr, nullptr); }, "VexelEngine.Random::get_value()");
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Random_get_value>(&GetValueDouble);
    s_Calls = RandomCalls();
    EXPECT_EQ(Random_get_value(nullptr, nullptr), 1.0f);
    EXPECT_EQ(s_Calls.last, "get_value");
}

TEST(Random, InsideUnitSphereReturnsWhatTheEngineWrote)
{
    ExpectMissing([] { Random_get_insideUnitSphere(nullptr, nullptr); },
                  "VexelEngine.Random::INTERNAL_get_insideUnitSphere(VexelEngine.Vector3&)");
    RegisterInternalCallDouble<VexelEngine::InternalCalls::Random_INTERNAL_get_insideUnitSphere>(&InsideUnitSphereDouble);
    s_Calls = RandomCalls();
    Vector3 v = Random_get_insideUnitSphere(nullptr, nullptr);
    EXPECT_EQ(s_Calls.last, "INTERNAL_get_insideUnitSphere");
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(v.y, -0.25f);
    EXPECT_EQ(v.z, 0.125f);
}
