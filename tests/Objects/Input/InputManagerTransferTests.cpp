#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/Input/InputManager.h"
#include "tests/Objects/GameObjects/TransferTestSupport.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    class InputManagerTransferTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            input = &ProduceBare<InputManager>();
            copy = &ProduceBare<InputManager>();
        }
        void TearDown() override
        {
            Object::DeleteObject(input);
            Object::DeleteObject(copy);
        }
        InputManager* input = nullptr;
        InputManager* copy = nullptr;
    };

    // Walks the native stream form: little-endian scalars, strings padded to 4 bytes.
    struct StreamWalker
    {
        const dynamic_array<uint8_t>& bytes;
        size_t at = 0;
        template<class T> T Read()
        {
            T value{};
            if (at + sizeof(T) <= bytes.size())
                std::memcpy(&value, bytes.data() + at, sizeof(T));
            at += sizeof(T);
            return value;
        }
        void Align() { at = (at + 3) & ~size_t(3); }
        std::string String()
        {
            const int32_t length = Read<int32_t>();
            std::string text;
            if (length > 0 && at + size_t(length) <= bytes.size())
                text.assign(reinterpret_cast<const char*>(bytes.data() + at), size_t(length));
            at += size_t(std::max(length, 0));
            Align();
            return text;
        }
    };

    void ExpectSameAxes(const InputManager& a, const InputManager& b)
    {
        ASSERT_EQ(a.GetAxes().size(), b.GetAxes().size());
        for (size_t i = 0; i < a.GetAxes().size(); ++i)
        {
            const InputAxis& x = a.GetAxes()[i];
            const InputAxis& y = b.GetAxes()[i];
            SCOPED_TRACE(testing::Message() << "axis " << i);
            EXPECT_EQ(x.GetName(), y.GetName());
            EXPECT_EQ(x.GetNameHash(), y.GetNameHash());
            EXPECT_EQ(x.GetDescriptiveName(), y.GetDescriptiveName());
            EXPECT_EQ(x.GetDescriptiveNegativeName(), y.GetDescriptiveNegativeName());
            EXPECT_EQ(x.GetPositiveButton(), y.GetPositiveButton());
            EXPECT_EQ(x.GetNegativeButton(), y.GetNegativeButton());
            EXPECT_EQ(x.GetAltPositiveButton(), y.GetAltPositiveButton());
            EXPECT_EQ(x.GetAltNegativeButton(), y.GetAltNegativeButton());
            EXPECT_EQ(x.GetGravity(), y.GetGravity());
            EXPECT_EQ(x.GetDead(), y.GetDead());
            EXPECT_EQ(x.GetSensitivity(), y.GetSensitivity());
            EXPECT_EQ(x.GetSnap(), y.GetSnap());
            EXPECT_EQ(x.GetInvert(), y.GetInvert());
            EXPECT_EQ(x.GetType(), y.GetType());
            EXPECT_EQ(x.GetAxisNumber(), y.GetAxisNumber());
            EXPECT_EQ(x.GetJoyNum(), y.GetJoyNum());
        }
    }

    // A hand-edited axis that differs from every default in every stored field.
    void AddCustomAxis(InputManager& manager)
    {
        InputAxis axis("Steer");
        axis.SetDescriptiveName("Steer right");
        axis.SetDescriptiveNegativeName("Steer left");
        axis.ConfigureKeyPair(StringToKey("f15"), StringToKey("joystick 11 button 19"), StringToKey("world 3"), StringToKey("[+]"));
        axis.SetGravity(2.5f);
        axis.SetDead(0.25f);
        axis.SetSensitivity(4.0f);
        axis.SetSnap(false);
        axis.SetInvert(true);
        axis.SetType(2);
        axis.SetAxisNumber(7);
        axis.SetJoyNum(5);
        manager.GetAxes().push_back(axis);
    }
}

TEST_F(InputManagerTransferTest, StreamFormHoldsTheAxesFieldsInOrderWithKeysAsNames)
{
    dynamic_array<uint8_t> bytes = WriteObject(*input);
    StreamWalker walk{bytes};
    ASSERT_EQ(walk.Read<int32_t>(), 18);
    // Axis 0, "Horizontal".
    EXPECT_EQ(walk.String(), "Horizontal");
    EXPECT_EQ(walk.String(), "");
    EXPECT_EQ(walk.String(), "");
    EXPECT_EQ(walk.String(), "left");
    EXPECT_EQ(walk.String(), "right");
    EXPECT_EQ(walk.String(), "a");
    EXPECT_EQ(walk.String(), "d");
    EXPECT_EQ(walk.Read<float>(), 3.0f);
    EXPECT_EQ(walk.Read<float>(), 0.001f);
    EXPECT_EQ(walk.Read<float>(), 3.0f);
    EXPECT_EQ(walk.Read<uint8_t>(), 1);
    EXPECT_EQ(walk.Read<uint8_t>(), 0);
    walk.Align();
    EXPECT_EQ(walk.Read<int32_t>(), 0);
    EXPECT_EQ(walk.Read<int32_t>(), 0);
    EXPECT_EQ(walk.Read<int32_t>(), 0);
    // Axis 1 starts right after.
    EXPECT_EQ(walk.String(), "Vertical");
}

TEST_F(InputManagerTransferTest, AxesRoundTripThroughTheStreamAndMatchReaders)
{
    AddCustomAxis(*input);
    input->GetAxes()[0].SetName("Turn");
    dynamic_array<uint8_t> bytes = WriteObject(*input);

    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    ExpectSameAxes(*input, *copy);
    // Names are found through the recomputed hash after loading.
    EXPECT_EQ(copy->GetAxes()[0].GetNameHash(), HashCString("Turn"));
    copy->SetKeyState(StringToKey("f15"), true);
    EXPECT_TRUE(copy->GetButton("Steer"));
    EXPECT_FALSE(copy->GetButton("Horizontal"));

    // Written again, the copy gives the same bytes.
    dynamic_array<uint8_t> again = WriteObject(*copy);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);

    // The type-tree match reader with the current tree, into a manager with fewer axes.
    TypeTree tree;
    BuildTypeTree(*input, tree);
    InputManager& matched = ProduceBare<InputManager>();
    matched.GetAxes().resize(1);
    ASSERT_TRUE(MatchReadObject(matched, bytes, tree));
    ExpectSameAxes(*input, matched);
    Object::DeleteObject(&matched);
}

TEST_F(InputManagerTransferTest, TypeTreeNamesTypesFlagsAndVersions)
{
    TypeTree tree;
    BuildTypeTree(*input, tree);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    EXPECT_EQ(DescribeRootFields(tree), (std::vector<std::string>{"m_Axes:vector:2048"}));

    TypeTreeIterator axes = tree.Root().Children();
    TypeTreeIterator array = axes.Children();
    ASSERT_TRUE(array);
    TypeTreeIterator element = array.Children().Next(); // size, then data
    ASSERT_TRUE(element);
    EXPECT_STREQ(element.Type(), "InputAxis");
    EXPECT_EQ(element.GetNode().m_Version, 3);
    // Inside the vector every field inherits its flag 0x800; an axis described on its own shows the
    // flags of each field.
    std::vector<std::string> fields;
    for (TypeTreeIterator it = element.Children(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & 0x800u));
    EXPECT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields.front(), "m_Name:string:2048");
    EXPECT_EQ(fields.back(), "joyNum:int:2048");

    TypeTree axisTree;
    TypeTreeBuilder builder(axisTree);
    InputAxis axis;
    builder.Transfer(axis, "Base");
    element = axisTree.Root();
    fields.clear();
    for (TypeTreeIterator it = element.Children(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & ~0xC000u));
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "m_Name:string:0", "descriptiveName:string:0", "descriptiveNegativeName:string:0",
                          "negativeButton:string:2048", "positiveButton:string:2048", "altNegativeButton:string:2048",
                          "altPositiveButton:string:2048", "gravity:float:0", "dead:float:0", "sensitivity:float:2048",
                          "snap:bool:0", "invert:bool:0", "type:int:2048", "axis:int:0", "joyNum:int:0"}));
    // The stream is aligned after "invert".
    for (TypeTreeIterator it = element.Children(); it; it = it.Next())
    {
        if (std::string(it.Name()) == "invert")
        {
            EXPECT_NE(it.GetNode().m_MetaFlag & kTransferMetaAlignBytes, 0u);
        }
    }
}

TEST_F(InputManagerTransferTest, VersionOneSettingsGainSubmitAndCancel)
{
    input->GetAxes().resize(1); // only "Horizontal"
    dynamic_array<uint8_t> bytes = WriteObject(*input);
    TypeTree tree;
    BuildTypeTree(*input, tree);
    tree.GetNode(tree.Root()).m_Version = 1;

    ASSERT_TRUE(MatchReadObject(*copy, bytes, tree));
    ASSERT_EQ(copy->GetAxes().size(), 4u);
    const char* names[] = {"Horizontal", "Submit", "Submit", "Cancel"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(copy->GetAxes()[i].GetName(), names[i]);
    EXPECT_EQ(copy->GetAxes()[3].GetPositiveButton(), StringToKey("escape"));

    // Version 2 data gains nothing, and neither does the stream reader.
    tree.GetNode(tree.Root()).m_Version = 2;
    ASSERT_TRUE(MatchReadObject(*copy, bytes, tree));
    EXPECT_EQ(copy->GetAxes().size(), 1u);
    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    EXPECT_EQ(copy->GetAxes().size(), 1u);
}

TEST_F(InputManagerTransferTest, UnknownStoredKeyNamesLoadAsNoKeyAndWriteBackEmpty)
{
    input->GetAxes().clear();
    InputAxis axis("Odd");
    axis.ConfigureKeyPair(StringToKey("f15"), 37 /* a code without a name */, 0, 0);
    input->GetAxes().push_back(axis);
    dynamic_array<uint8_t> bytes = WriteObject(*input);
    // "f15" becomes "F15", which is no key name (names match exactly).
    const char wanted[] = "f15";
    uint8_t* found = std::search(bytes.begin(), bytes.end(), wanted, wanted + 3);
    ASSERT_NE(found, bytes.end());
    *found = 'F';

    ASSERT_TRUE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    ASSERT_EQ(copy->GetAxes().size(), 1u);
    EXPECT_EQ(copy->GetAxes()[0].GetPositiveButton(), 0);
    EXPECT_EQ(copy->GetAxes()[0].GetNegativeButton(), 0);
    dynamic_array<uint8_t> again = WriteObject(*copy);
    StreamWalker walk{again};
    ASSERT_EQ(walk.Read<int32_t>(), 1);
    EXPECT_EQ(walk.String(), "Odd");
    walk.String();
    walk.String();
    EXPECT_EQ(walk.String(), ""); // negative
    EXPECT_EQ(walk.String(), ""); // positive
}

TEST_F(InputManagerTransferTest, TruncatedOrOversizedDataIsReportedWithoutCrashing)
{
    dynamic_array<uint8_t> bytes = WriteObject(*input);
    for (size_t keep : {size_t(0), size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 1})
    {
        dynamic_array<uint8_t> cut(kMemTempAlloc);
        cut.assign(bytes.begin(), bytes.begin() + keep);
        EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*copy, cut)) << keep;
    }
    // A count far beyond the bytes that follow is bounded by them.
    int32_t huge = 0x7FFFFFFF;
    std::memcpy(bytes.data(), &huge, sizeof(huge));
    EXPECT_FALSE(ReadObjectWith<StreamedDataReader>(*copy, bytes));
    EXPECT_LE(copy->GetAxes().size(), bytes.size());
}
