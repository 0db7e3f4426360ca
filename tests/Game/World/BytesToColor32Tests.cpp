// Raw bytes as 32-bit colours: four bytes a colour in red, green, blue, alpha order; a tail that
// fills no colour is dropped; null raises ArgumentNullException.
#include <gtest/gtest.h>
#include "Game/World/BytesToColor32.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using BytesToColor32Test = GameSceneTest;

    ManagedArray* ColorTestBytes(std::vector<uint8_t> values)
    {
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(values.size()));
        for (size_t i = 0; i < values.size(); ++i)
            bytes->At<uint8_t>(uint32_t(i)) = values[i];
        return bytes;
    }

    TEST_F(BytesToColor32Test, FourBytesMakeAColourAndATailIsDropped)
    {
        struct Case { size_t length; int32_t colours; };
        for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{7, 1}, Case{8, 2}})
        {
            SCOPED_TRACE(std::to_string(c.length) + " bytes");
            std::vector<uint8_t> values;
            for (size_t i = 0; i < c.length; ++i)
                values.push_back(uint8_t(10 + i));
            ManagedArray* colours = BytesToColor32_Convert(nullptr, ColorTestBytes(values), nullptr);
            ASSERT_NE(colours, nullptr);
            ASSERT_EQ(int32_t(colours->GetLength()), c.colours);
            for (int32_t k = 0; k < c.colours; ++k)
            {
                const Color32 colour = colours->At<Color32>(uint32_t(k));
                EXPECT_EQ(colour.r, 10 + 4 * k);
                EXPECT_EQ(colour.g, 11 + 4 * k);
                EXPECT_EQ(colour.b, 12 + 4 * k);
                EXPECT_EQ(colour.a, 13 + 4 * k);
            }
        }
        EXPECT_EQ(DescribeGameException(ManagedTestText::Catch([] { BytesToColor32_Convert(nullptr, nullptr, nullptr); })).rfind("System.ArgumentNullException", 0), 0u);
    }
}
