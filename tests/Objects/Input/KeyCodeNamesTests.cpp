#include <gtest/gtest.h>
#include <set>
#include <string>
#include "Runtime/Objects/Input/KeyCodeNames.h"

namespace
{
    const struct { const char* name; int code; } kNamedKeys[] = {
        {"backspace", 8}, {"tab", 9}, {"clear", 12}, {"return", 13}, {"pause", 19}, {"escape", 27}, {"space", 32},
        {"!", 33}, {"\"", 34}, {"&", 38}, {"'", 39}, {"0", 48}, {"9", 57}, {":", 58}, {"@", 64}, {"[", 91}, {"\\", 92},
        {"]", 93}, {"^", 94}, {"_", 95}, {"`", 96}, {"a", 97}, {"z", 122}, {"delete", 127}, {"world 0", 160},
        {"world 95", 255}, {"[0]", 256}, {"[9]", 265}, {"[.]", 266}, {"[+]", 270}, {"enter", 271}, {"equals", 272},
        {"up", 273}, {"left", 276}, {"page down", 281}, {"f1", 282}, {"f15", 296}, {"numlock", 300},
        {"left ctrl", 306}, {"right cmd", 309}, {"alt gr", 313}, {"undo", 322}, {"mouse 0", 323}, {"mouse 6", 329},
        {"joystick button 0", 330}, {"joystick button 19", 349}, {"joystick 1 button 0", 350},
        {"joystick 3 button 7", 397}, {"joystick 11 button 19", 569},
    };

    // The map and the table search behind it must agree.
    void ExpectLookups()
    {
        for (const auto& key : kNamedKeys)
        {
            EXPECT_EQ(StringToKey(key.name), key.code) << key.name;
            EXPECT_STREQ(KeyToString(key.code), key.name);
            EXPECT_EQ(StringToKey(KeyToString(key.code)), key.code);
        }
        for (const char* unknown : {"", "Space", "A", "%", " space", "world 96", "f16", "mouse 7", "joystick 12 button 0",
                                    "joystick 1 button 20"})
            EXPECT_EQ(StringToKey(unknown), 0) << '"' << unknown << '"';
        EXPECT_EQ(StringToKey(nullptr), 0);
    }
}

TEST(KeyCodeNames, NamesAndCodesRoundTripWithAndWithoutTheMap)
{
    ExpectLookups();
    CleanupKeyNames();
    ExpectLookups();
    InitKeyNames();
    InitKeyNames(); // once: a second call keeps the map
    ExpectLookups();
}

TEST(KeyCodeNames, UnnamedAndOutOfRangeCodesGiveTheEmptyName)
{
    for (int code : {0, 1, 7, 10, 11, 14, 18, 20, 26, 28, 31, 37, 65, 90, 123, 126, 128, 159, 297, 299, -1, 570, 600})
        EXPECT_STREQ(KeyToString(code), "") << code;

    // 478 distinct names, and each names its own code.
    std::set<std::string> names;
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        const std::string name = KeyToString(code);
        if (name.empty())
            continue;
        ++named;
        names.insert(name);
        EXPECT_EQ(StringToKey(name.c_str()), code) << name;
    }
    EXPECT_EQ(named, 478);
    EXPECT_EQ(names.size(), 478u);
}
