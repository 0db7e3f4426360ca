#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Platform/Foundation/PropertyList.h"

TEST(PropertyList, ParsesNestedValuesEntitiesAndEmptyElements)
{
    const std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE plist><plist version=\"1.0\"><dict>"
        "<key>Name</key><string>A &amp; B &#x41;</string><key>Count</key><integer>-12</integer>"
        "<key>Ratio</key><real>0.5</real><key>On</key><true/><key>Off</key><false/>"
        "<key>List</key><array><string>x</string><dict/><array/></array><key>Bytes</key><data>AQID</data>"
        "<key>Empty</key><string/></dict></plist>";
    PlistValue root;
    std::string error;
    ASSERT_TRUE(ParsePropertyList(text.data(), text.size(), root, &error)) << error;
    ASSERT_EQ(root.type, PlistValue::kDictionary);
    EXPECT_EQ(root.Find("Name")->text, "A & B A");
    EXPECT_EQ(root.Find("Count")->integer, -12);
    EXPECT_DOUBLE_EQ(root.Find("Ratio")->real, 0.5);
    EXPECT_TRUE(root.Find("On")->IsTrue());
    EXPECT_FALSE(root.Find("Off")->IsTrue());
    ASSERT_EQ(root.Find("List")->array.size(), 3u);
    EXPECT_EQ(root.Find("List")->array[1].type, PlistValue::kDictionary);
    EXPECT_EQ(root.Find("Bytes")->text, std::string("\x01\x02\x03"));
    EXPECT_EQ(root.Find("Empty")->text, "");
    EXPECT_EQ(root.Find("Missing"), nullptr);
}

TEST(PropertyList, MalformedInputFailsAndLeavesTheOutputAlone)
{
    const char* cases[] = {
        "<plist><dict><key>a</key></dict></plist>",           // key without a value
        "<plist><dict><string>a</string></dict></plist>",     // value without a key
        "<plist><integer>12x</integer></plist>",
        "<plist><string>a &bogus; b</string></plist>",
        "<plist><array><string>a</string></plist>",
        "<plist><string>unterminated",
        "<plist><dict/></plist> trailing",
        "",
    };
    for (const char* text : cases)
    {
        PlistValue out;
        out.type = PlistValue::kString;
        out.text = "kept";
        std::string error;
        EXPECT_FALSE(ParsePropertyList(text, strlen(text), out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(out.text, "kept") << text;
    }
}

TEST(PropertyList, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string text = "<plist>";
    for (int i = 0; i < 100000; ++i)
        text += "<array>";
    PlistValue out;
    std::string error;
    EXPECT_FALSE(ParsePropertyList(text.data(), text.size(), out, &error));
    EXPECT_NE(error.find("deeply"), std::string::npos);
}
