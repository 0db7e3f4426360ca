// GameRules: which world names the name-entry screens refuse and with which message (the
// character test before the file test), the int wrap and the larger double.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include "Game/World/Steps/GameRules.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Serialization/Common/TempFolder.h"

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    class GameRulesTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            ASSERT_FALSE(m_Worlds.Path().empty());
            // A world already saved as "Canyon", and a file "Ridge" without the world extension.
            std::ofstream(m_Worlds / (std::string("Canyon") + kWorldFileExtension)) << "<WorldDocument />";
            std::ofstream(m_Worlds / "Ridge") << "not a world";
            GameRules_set_WorldsFolder(nullptr, Text(m_Worlds.Path().c_str()), nullptr);
        }

        // The answer and its message.
        std::pair<bool, std::string> Validate(const char* name)
        {
            ManagedString* message = Text("unchanged");
            const bool valid = GameRules_ValidateWorldName(nullptr, name != nullptr ? Text(name) : nullptr, &message, nullptr) != 0;
            return {valid, Utf8(message)};
        }

        TempFolder m_Worlds;
    };
}

TEST_F(GameRulesTest, WorldNamesAreRefusedWithTheirOwnMessages)
{
    const struct
    {
        const char* name;
        bool valid;
        const char* message;
    } kCases[] = {
        {nullptr, false, kWorldNameEmptyMessage},
        {"", false, kWorldNameEmptyMessage},
        {"my.world", false, kWorldNameCharacterMessage},
        {"back\\slash", false, kWorldNameCharacterMessage},
        {"up/down", false, kWorldNameCharacterMessage},
        // "Canyon." would name a file beside "Canyon": the dot refuses it before the file test.
        {"Canyon.", false, kWorldNameCharacterMessage},
        {"Canyon", false, kWorldNameTakenMessage},
        {"Ridge", true, ""},
        {"High Mesa Run", true, ""},
        {"  ", true, ""},
        {"caf\xC3\xA9 #1!", true, ""},
    };
    for (const auto& test : kCases)
    {
        const auto [valid, message] = Validate(test.name);
        EXPECT_EQ(valid, test.valid) << (test.name != nullptr ? test.name : "null");
        EXPECT_EQ(message, test.message) << (test.name != nullptr ? test.name : "null");
    }
    EXPECT_EQ(Utf8(GameRules_NormalizeWorldName(nullptr, Text(" As Typed. "), nullptr)), " As Typed. ");
}

TEST_F(GameRulesTest, WrapIntLandsInTheRangeAndAnEmptyRangeRaises)
{
    const struct
    {
        int32_t value, min, max, expected;
    } kCases[] = {
        {5, 0, 3, 1}, {-1, 0, 3, 3}, {10, 10, 10, 10}, {3, 0, 3, 3}, {4, 0, 3, 0}, {-9, 0, 3, 3}, {-8, 0, 3, 0}, {7, -2, 2, 2},
        {INT32_MIN, 0, 9, 2}, {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(GameRules_WrapInt(nullptr, test.value, test.min, test.max, nullptr), test.expected)
            << test.value << " in [" << test.min << ", " << test.max << "]";
    EXPECT_EQ(DescribeGameException(ManagedTestText::Catch([] { GameRules_WrapInt(nullptr, 1, 3, 2, nullptr); })).rfind("System.ArgumentOutOfRangeException", 0), 0u);
}

TEST_F(GameRulesTest, MaxDoubleTakesTheSecondUnlessTheFirstIsLarger)
{
    const double nan = std::nan("");
    EXPECT_EQ(GameRules_MaxDouble(nullptr, 2.0, 1.0, nullptr), 2.0);
    EXPECT_EQ(GameRules_MaxDouble(nullptr, 1.0, 2.0, nullptr), 2.0);
    EXPECT_EQ(GameRules_MaxDouble(nullptr, nan, 2.0, nullptr), 2.0);
    EXPECT_TRUE(std::isnan(GameRules_MaxDouble(nullptr, 2.0, nan, nullptr)));
}
