// The managed GUI's small shared pieces: the temporary and empty contents of VexelEngine.GUIContent
// and the native offsets behind VexelEngine.RectOffset, owned or viewed in a style.
#include <gtest/gtest.h>
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/Math/RectOffset.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class GUIContentTest : public GUITest
    {
    protected:
        static RectOffset_Instance* NewOffset(int32_t left, int32_t right, int32_t top, int32_t bottom)
        {
            auto* offset = static_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
            RectOffset_ctor(offset, nullptr);
            RectOffset_set_left(offset, left, nullptr);
            RectOffset_set_right(offset, right, nullptr);
            RectOffset_set_top(offset, top, nullptr);
            RectOffset_set_bottom(offset, bottom, nullptr);
            return offset;
        }
    };
}

TEST_F(GUIContentTest, TheTemporaryContentsAreSharedAndClearedAndNoneStaysApart)
{
    GUIContent_Instance* first = GUIContent_Temp_Text(nullptr, ScriptingStringNew("one"), nullptr);
    first->m_Tooltip = ScriptingStringNew("tip");
    GUIContent_Instance* second = GUIContent_Temp_Text(nullptr, ScriptingStringNew("two"), nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Utf8(second->m_Text), "two");
    EXPECT_EQ(Utf8(second->m_Tooltip), "");
    EXPECT_EQ(second->m_Image, nullptr);  // the text overload never sets an image

    ManagedObjectHeader* image = NewManagedObject(&::Object_Class);
    GUIContent_Instance* imageContent = GUIContent_Temp_Image(nullptr, image, nullptr);
    EXPECT_NE(imageContent, second);
    EXPECT_EQ(imageContent->m_Image, image);
    EXPECT_EQ(Utf8(imageContent->m_Text), "");

    GUIContent_ClearStaticCache(nullptr, nullptr);
    EXPECT_EQ(second->m_Text, nullptr);  // null, not the empty string
    EXPECT_NE(second->m_Tooltip, nullptr);
    EXPECT_EQ(imageContent->m_Image, nullptr);

    GUIContent_Instance* none = GUIContent_get_none(nullptr, nullptr);
    EXPECT_EQ(Utf8(none->m_Text), "");
    auto* fresh = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
    GUIContent_ctor_Text(fresh, ScriptingStringNew(""), nullptr);
    EXPECT_NE(fresh, none);
    EXPECT_EQ(GUIContent_get_none(nullptr, nullptr), none);

    auto* copy = static_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
    GUIContent_ctor_Copy(copy, imageContent, nullptr);
    EXPECT_EQ(copy->m_Text, imageContent->m_Text);
    EXPECT_TRUE(Raises([&] { GUIContent_ctor_Copy(copy, nullptr, nullptr); }, ::NullReferenceException_Class, ""));
}

TEST_F(GUIContentTest, OffsetsShrinkARectAndSumTheirSides)
{
    RectOffset_Instance* offset = NewOffset(1, 2, 3, 4);
    const Rect shrunk = RectOffset_Remove(offset, Rect{10, 20, 100, 50}, nullptr);
    EXPECT_EQ(shrunk.x, 11.0f);
    EXPECT_EQ(shrunk.y, 23.0f);
    EXPECT_EQ(shrunk.width, 97.0f);
    EXPECT_EQ(shrunk.height, 43.0f);
    EXPECT_EQ(RectOffset_get_vertical(offset, nullptr), 7);
    RectOffset_Instance* uneven = NewOffset(5, -2, 0, 0);
    EXPECT_EQ(RectOffset_get_horizontal(uneven, nullptr), 3);
}

TEST_F(GUIContentTest, ViewsOfAStylesPaddingShareItsRecord)
{
    GUIStyle* native = nullptr;
    ManagedObjectHeader* managedStyle = NewManagedStyle(native);
    GUIStyle& style = *native;
    RectOffset_Instance* views[2];
    for (RectOffset_Instance*& view : views)
    {
        view = static_cast<RectOffset_Instance*>(NewManagedObject(&RectOffset_Class));
        RectOffset_ctor_View(view, managedStyle, &style.m_Padding, nullptr);
    }
    RectOffset_set_left(views[0], 9, nullptr);
    EXPECT_EQ(RectOffset_get_left(views[1], nullptr), 9);
    EXPECT_EQ(style.m_Padding.left, 9);
    style.m_Padding.bottom = 6;
    EXPECT_EQ(RectOffset_get_bottom(views[0], nullptr), 6);
    EXPECT_EQ(views[0]->m_SourceStyle, managedStyle);
    // A view frees nothing when it is finalised: the style keeps its offsets.
    RectOffset_Finalize(views[0], nullptr);
    EXPECT_EQ(RectOffset_get_left(views[1], nullptr), 9);
}
