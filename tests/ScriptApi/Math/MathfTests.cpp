// VexelEngine.Mathf: Epsilon from its static constructor, the functions with their edge
// cases (double-precision trigonometry and rounding, saturating integer conversions, NaN and
// signed-zero handling), the array walks, and RandomToLong over a random-number object.
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "ScriptApi/Math/Mathf.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"

using namespace VexelEngine;
using ObjectTests::Catch;

namespace
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();

    uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

    ManagedArray* Floats(std::initializer_list<float> values)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(&Single_Class), static_cast<int32_t>(values.size()));
        int32_t i = 0;
        for (float value : values)
            array->At<float>(static_cast<uint32_t>(i++)) = value;
        return array;
    }

    // MathTests.ByteSource: a System.Random whose NextBytes override writes 1, 2, ... or one byte.
    ManagedClassRecord ByteSource_Class;
    struct ByteSource_Instance : ManagedRandom
    {
        int32_t fill;  // 0: 1, 2, 3, ...; otherwise that byte everywhere
        int32_t calls;
    };

    void ByteSource_NextBytes(ByteSource_Instance* self, ManagedArray* buffer, const MethodRecord*)
    {
        ++self->calls;
        for (int32_t i = 0; i < buffer->GetLength(); ++i)
            buffer->At<uint8_t>(static_cast<uint32_t>(i)) = static_cast<uint8_t>(self->fill != 0 ? self->fill : i + 1);
    }

    MethodRecord s_NextBytes = MakeMethod<&ByteSource_NextBytes>("NextBytes");

    void DefineMathTestClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, ByteSource_Class, "MathTests", "ByteSource", &::Random_Class, sizeof(ByteSource_Instance))
            .Virtual(kSlotRandomNextBytes, s_NextBytes);
    }

    ManagedImage s_Image = {"MathTests.dll", &DefineMathTestClasses, nullptr, nullptr};
    const bool s_Added = AddScriptApiTestImage(&s_Image);
}

TEST(Mathf, EpsilonIsTheSmallestNormalFloatFromFloatLimits)
{
    (void)s_Added;
    EXPECT_EQ(Bits(Mathf_ReadEpsilon()), 0x00800000u);
    EXPECT_TRUE(Mathf_Class.IsValueType());
    EXPECT_NE(Mathf_Class.cctorFinished.load(), 0);
    EXPECT_NE(FloatLimits_Class.cctorFinished.load(), 0);
    const FieldRecord* epsilon = FindField(&Mathf_Class, "Epsilon");
    ASSERT_NE(epsilon, nullptr);
    EXPECT_TRUE(epsilon->IsStatic());
    EXPECT_EQ(Bits(*reinterpret_cast<float*>(static_cast<char*>(Mathf_Class.staticFields) + epsilon->offset)), 0x00800000u);
    const FieldRecord* minNormal = FindField(&FloatLimits_Class, "minNormal");
    ASSERT_NE(minNormal, nullptr);
    EXPECT_EQ(Bits(*reinterpret_cast<float*>(static_cast<char*>(FloatLimits_Class.staticFields) + minNormal->offset)), 0x00800000u);
}

TEST(Mathf, ApproximatelyUsesARelativeToleranceAndAnAbsoluteFloor)
{
    EXPECT_EQ(Mathf_Approximately(nullptr, 0, 0, nullptr), 1);
    EXPECT_EQ(Mathf_Approximately(nullptr, 1, 1.0000009f, nullptr), 1);
    EXPECT_EQ(Mathf_Approximately(nullptr, 1, 1.000002f, nullptr), 0);
    EXPECT_EQ(Mathf_Approximately(nullptr, 0, 1e-37f, nullptr), 0);
    EXPECT_EQ(Mathf_Approximately(nullptr, 0, 9e-38f, nullptr), 1);
    EXPECT_EQ(Mathf_Approximately(nullptr, -1000, -1000.0005f, nullptr), 1);
    EXPECT_EQ(Mathf_Approximately(nullptr, kNaN, kNaN, nullptr), 0);
    EXPECT_EQ(Mathf_Approximately(nullptr, 1, kNaN, nullptr), 0);
}

TEST(Mathf, RoundIsExactTiesToEven)
{
    struct Case
    {
        float in;
        float out;
    };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-1.5f, -2}, Case{-2.5f, -2}, Case{2.4f, 2},
                   Case{-2.6f, -3}, Case{0.49999997f, 0}, Case{-0.49999997f, 0}, Case{8388609.0f, 8388609.0f}, Case{1e20f, 1e20f}})
        EXPECT_EQ(Mathf_Round(nullptr, c.in, nullptr), c.out) << c.in;
    EXPECT_EQ(Bits(Mathf_Round(nullptr, -0.5f, nullptr)), Bits(-0.0f));
    EXPECT_TRUE(std::isnan(Mathf_Round(nullptr, kNaN, nullptr)));
    EXPECT_EQ(Mathf_RoundToInt(nullptr, -0.5f, nullptr), 0);
    EXPECT_EQ(Mathf_RoundToInt(nullptr, -2.5f, nullptr), -2);
    EXPECT_EQ(Mathf_RoundToInt(nullptr, 3.5f, nullptr), 4);
    EXPECT_EQ(Mathf_RoundToInt(nullptr, -2.6f, nullptr), -3);
}

TEST(Mathf, IntegerConversionsSaturate)
{
    EXPECT_EQ(Mathf_RoundToInt(nullptr, 3e9f, nullptr), 2147483647);
    EXPECT_EQ(Mathf_RoundToInt(nullptr, -3e9f, nullptr), -2147483647 - 1);
    EXPECT_EQ(Mathf_RoundToInt(nullptr, kNaN, nullptr), 0);
    EXPECT_EQ(Mathf_CeilToInt(nullptr, 2147483648.0f, nullptr), 2147483647);
    EXPECT_EQ(Mathf_CeilToInt(nullptr, -2147483648.0f, nullptr), -2147483647 - 1);
    EXPECT_EQ(Mathf_FloorToInt(nullptr, -kInfinity, nullptr), -2147483647 - 1);
    EXPECT_EQ(Mathf_FloorToInt(nullptr, kInfinity, nullptr), 2147483647);
    EXPECT_EQ(Mathf_FloorToInt(nullptr, kNaN, nullptr), 0);
    EXPECT_EQ(Mathf_CeilToInt(nullptr, kNaN, nullptr), 0);
    EXPECT_EQ(Mathf_CeilToInt(nullptr, 1.2f, nullptr), 2);
    EXPECT_EQ(Mathf_CeilToInt(nullptr, -1.8f, nullptr), -1);
    EXPECT_EQ(Mathf_FloorToInt(nullptr, 1.8f, nullptr), 1);
    EXPECT_EQ(Mathf_FloorToInt(nullptr, -1.2f, nullptr), -2);
    EXPECT_EQ(Mathf_Ceil(nullptr, -0.5f, nullptr), -0.0f);
    EXPECT_EQ(Bits(Mathf_Ceil(nullptr, -0.5f, nullptr)), Bits(-0.0f));
    EXPECT_EQ(Mathf_Floor(nullptr, -0.5f, nullptr), -1.0f);
}

TEST(Mathf, SignClampAndAbs)
{
    EXPECT_EQ(Mathf_Sign(nullptr, -0.0f, nullptr), 1.0f);
    EXPECT_EQ(Mathf_Sign(nullptr, kNaN, nullptr), -1.0f);
    EXPECT_EQ(Mathf_Sign(nullptr, -3, nullptr), -1.0f);
    EXPECT_EQ(Mathf_Sign(nullptr, 0, nullptr), 1.0f);

    EXPECT_EQ(Mathf_Clamp_Int(nullptr, 5, 10, 0, nullptr), 10);
    EXPECT_EQ(Mathf_Clamp_Int(nullptr, 15, 10, 0, nullptr), 0);
    EXPECT_EQ(Mathf_Clamp_Int(nullptr, 5, 0, 10, nullptr), 5);
    EXPECT_EQ(Mathf_ClampFloat(nullptr, 5, 10, 0, nullptr), 10.0f);
    EXPECT_EQ(Mathf_ClampFloat(nullptr, 15, 10, 0, nullptr), 0.0f);
    EXPECT_TRUE(std::isnan(Mathf_ClampFloat(nullptr, kNaN, 0, 1, nullptr)));

    EXPECT_EQ(Bits(Mathf_Clamp01(nullptr, -0.0f, nullptr)), Bits(-0.0f));
    EXPECT_TRUE(std::isnan(Mathf_Clamp01(nullptr, kNaN, nullptr)));
    EXPECT_EQ(Mathf_Clamp01(nullptr, -2, nullptr), 0.0f);
    EXPECT_EQ(Mathf_Clamp01(nullptr, 2, nullptr), 1.0f);
    EXPECT_EQ(Mathf_Clamp01(nullptr, 0.25f, nullptr), 0.25f);

    EXPECT_EQ(Mathf_Abs_Int(nullptr, std::numeric_limits<int32_t>::min(), nullptr), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Mathf_Abs_Int(nullptr, -7, nullptr), 7);
    EXPECT_EQ(Mathf_Abs_Int(nullptr, 7, nullptr), 7);
    EXPECT_EQ(Bits(Mathf_Abs(nullptr, -0.0f, nullptr)), 0u);
    EXPECT_EQ(Mathf_Abs(nullptr, -2.5f, nullptr), 2.5f);
}

TEST(Mathf, MinMaxAndLerpOfTwoValues)
{
    EXPECT_EQ(Mathf_MinFloat(nullptr, 1, 2, nullptr), 1.0f);
    EXPECT_EQ(Mathf_MaxFloat(nullptr, 1, 2, nullptr), 2.0f);
    EXPECT_EQ(Mathf_MinFloat(nullptr, kNaN, 2, nullptr), 2.0f);
    EXPECT_TRUE(std::isnan(Mathf_MinFloat(nullptr, 2, kNaN, nullptr)));
    EXPECT_EQ(Mathf_MaxFloat(nullptr, kNaN, 2, nullptr), 2.0f);
    EXPECT_EQ(Mathf_MinInt(nullptr, 3, -3, nullptr), -3);
    EXPECT_EQ(Mathf_MaxInt(nullptr, 3, -3, nullptr), 3);
    EXPECT_EQ(Mathf_LerpFloat(nullptr, 10, 20, 0.5f, nullptr), 15.0f);
    EXPECT_EQ(Mathf_LerpFloat(nullptr, 10, 20, 5, nullptr), 20.0f);
    EXPECT_EQ(Mathf_LerpFloat(nullptr, 10, 20, -5, nullptr), 10.0f);
    EXPECT_EQ(Mathf_LerpFloat(nullptr, 0.1f, 0.7f, 0.3f, nullptr), (0.7f - 0.1f) * 0.3f + 0.1f);
}

TEST(Mathf, MinAndMaxOfArrays)
{
    EXPECT_EQ(Mathf_Min_Array(nullptr, Floats({}), nullptr), 0.0f);
    EXPECT_EQ(Mathf_Max_Array(nullptr, Floats({}), nullptr), 0.0f);
    EXPECT_EQ(Mathf_Min_Array(nullptr, Floats({3, -1, 2}), nullptr), -1.0f);
    EXPECT_EQ(Mathf_Max_Array(nullptr, Floats({3, -1, 7}), nullptr), 7.0f);
    EXPECT_TRUE(std::isnan(Mathf_Max_Array(nullptr, Floats({kNaN, 3}), nullptr)));
    EXPECT_EQ(Mathf_Max_Array(nullptr, Floats({3, kNaN}), nullptr), 3.0f);
    EXPECT_TRUE(std::isnan(Mathf_Min_Array(nullptr, Floats({kNaN, -3}), nullptr)));
    EXPECT_EQ(Mathf_Min_Array(nullptr, Floats({3, kNaN, 1}), nullptr), 1.0f);
    // Only strictly smaller replaces: -0 stays ahead of a later +0.
    EXPECT_EQ(Bits(Mathf_Min_Array(nullptr, Floats({-0.0f, 0.0f}), nullptr)), Bits(-0.0f));
    for (auto walk : {&Mathf_Min_Array, &Mathf_Max_Array})
    {
        ManagedException* e = Catch([&] { walk(nullptr, nullptr, nullptr); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->klass, &NullReferenceException_Class);
    }
}

TEST(Mathf, SmoothStep)
{
    EXPECT_EQ(Mathf_SmoothStep(nullptr, 0, 10, 0.5f, nullptr), 5.0f);
    EXPECT_EQ(Mathf_SmoothStep(nullptr, 0, 10, 2, nullptr), 10.0f);
    EXPECT_EQ(Mathf_SmoothStep(nullptr, 0, 10, -1, nullptr), 0.0f);
    EXPECT_EQ(Mathf_SmoothStep(nullptr, 4, 8, 0, nullptr), 4.0f);
    float t = 0.3f;
    float s = t * (t * (t * -2.0f)) + t * (t * 3.0f);
    EXPECT_EQ(Mathf_SmoothStep(nullptr, 1, 3, t, nullptr), 3.0f * s + 1.0f * (1.0f - s));
}

TEST(Mathf, TranscendentalsGoThroughDoublePrecision)
{
    for (float f : {0.5f, 1.0f, 2.0f, 100.0f, -3.25f, 1e-3f})
    {
        EXPECT_EQ(Bits(Mathf_Sin(nullptr, f, nullptr)), Bits(static_cast<float>(std::sin(static_cast<double>(f))))) << f;
        EXPECT_EQ(Bits(Mathf_Cos(nullptr, f, nullptr)), Bits(static_cast<float>(std::cos(static_cast<double>(f))))) << f;
        EXPECT_EQ(Bits(Mathf_Tan(nullptr, f, nullptr)), Bits(static_cast<float>(std::tan(static_cast<double>(f))))) << f;
        EXPECT_EQ(Bits(Mathf_Pow(nullptr, f, 1.5f, nullptr)), Bits(static_cast<float>(std::pow(static_cast<double>(f), 1.5)))) << f;
        EXPECT_EQ(Bits(Mathf_Log(nullptr, f, nullptr)), Bits(static_cast<float>(std::log(static_cast<double>(f))))) << f;
    }
    EXPECT_EQ(Bits(Mathf_Acos(nullptr, 0.3f, nullptr)), Bits(static_cast<float>(std::acos(static_cast<double>(0.3f)))));
    EXPECT_EQ(Mathf_Sqrt(nullptr, 2.0f, nullptr), std::sqrt(2.0f));
    EXPECT_TRUE(std::isnan(Mathf_Sqrt(nullptr, -1.0f, nullptr)));
    EXPECT_TRUE(std::isnan(Mathf_Acos(nullptr, 2.0f, nullptr)));
}

TEST(Mathf, LogarithmOfABase)
{
    EXPECT_EQ(Bits(Mathf_Log_Base(nullptr, 1, 10, nullptr)), 0u);
    // ln 1 / ln 0.5 is -0 in double, returned as +0.
    EXPECT_EQ(Bits(Mathf_Log_Base(nullptr, 1, 0.5f, nullptr)), 0u);
    EXPECT_EQ(Mathf_Log_Base(nullptr, 8, 2, nullptr), 3.0f);
    EXPECT_EQ(Mathf_Log_Base(nullptr, 1000, 10, nullptr), 3.0f);
    EXPECT_EQ(Mathf_Log_Base(nullptr, 0, 2, nullptr), -kInfinity);
    EXPECT_TRUE(std::isnan(Mathf_Log_Base(nullptr, -1, 2, nullptr)));
}

TEST(Mathf, RandomToLongReadsEightBytesLittleEndianWithTheTopBitCleared)
{
    auto* source = static_cast<ByteSource_Instance*>(NewManagedObject(&ByteSource_Class));
    EXPECT_EQ(Mathf_RandomToLong(nullptr, source, nullptr), 0x0807060504030201ll);
    EXPECT_EQ(source->calls, 1);
    source->fill = 0xFF;
    EXPECT_EQ(Mathf_RandomToLong(nullptr, source, nullptr), 0x7FFFFFFFFFFFFFFFll);
    source->fill = 0x80;
    EXPECT_EQ(Mathf_RandomToLong(nullptr, source, nullptr), 0x0080808080808080ll);
    // The class library's own generator: the bytes its NextBytes draws for the same seed.
    auto* seeded = static_cast<ManagedRandom*>(NewManagedObject(&::Random_Class));
    Random_ctor_Seed(seeded, 42, nullptr);
    auto* twin = static_cast<ManagedRandom*>(NewManagedObject(&::Random_Class));
    Random_ctor_Seed(twin, 42, nullptr);
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), 8);
    Random_NextBytes(twin, bytes, nullptr);
    uint64_t expected = 0;
    for (int32_t i = 7; i >= 0; --i)
        expected = (expected << 8) | bytes->At<uint8_t>(static_cast<uint32_t>(i));
    EXPECT_EQ(Mathf_RandomToLong(nullptr, seeded, nullptr), static_cast<int64_t>(expected & 0x7FFFFFFFFFFFFFFFull));
    ManagedException* e = Catch([] { Mathf_RandomToLong(nullptr, nullptr, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &NullReferenceException_Class);
}

TEST(Mathf, OverloadsAreToldApartByTheirParameterClasses)
{
    int clamps = 0;
    bool intClamp = false;
    bool floatClamp = false;
    for (int32_t i = 0; i < Mathf_Class.methodCount; ++i)
    {
        const MethodRecord* m = Mathf_Class.methods[i];
        if (std::string(m->name) != "Clamp")
            continue;
        ++clamps;
        ASSERT_NE(m->parameterClasses, nullptr);
        EXPECT_TRUE(m->IsStatic());
        intClamp |= m->parameterClasses[0] == &Int32_Class && m->returnClass == &Int32_Class;
        floatClamp |= m->parameterClasses[0] == &Single_Class && m->returnClass == &Single_Class;
    }
    EXPECT_EQ(clamps, 2);
    EXPECT_TRUE(intClamp);
    EXPECT_TRUE(floatClamp);

    const MethodRecord* approximately = FindMethod(&Mathf_Class, "Approximately", 2);
    ASSERT_NE(approximately, nullptr);
    float a = 1;
    float b = 1.0000009f;
    void* arguments[] = {&a, &b};
    ManagedException* exception = nullptr;
    ManagedObjectHeader* result = InvokeMethod(approximately, nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(*static_cast<ManagedBool*>(UnboxValue(result)), 1);
}
