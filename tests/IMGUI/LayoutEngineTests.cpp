// The automatic layout's tree on its own: how rows share their width (the fraction of the way from
// minimum to maximum, then stretching), margins that collapse, options, rounding of halves to the
// even neighbour, word-wrapped entries measured at their arranged width, and scroll groups.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "tests/IMGUI/IMGUIBindingsTestSupport.h"

using namespace imguitest;
using namespace VexelEngine;

namespace
{
    class LayoutEngineTest : public GUITest
    {
    protected:
        // A style that does not stretch, with the given margin on every side.
        GUIStyle_Instance* Style(int32_t margin = 0)
        {
            GUIStyle* native = nullptr;
            auto* style = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
            native->m_StretchWidth = false;
            native->m_Margin = RectOffset{margin, margin, margin, margin};
            m_Roots.push_back(ScriptingGCHandleNew(style));
            return style;
        }
        LayoutGroup_Instance* Row()
        {
            LayoutGroup_Instance* row = NewLayoutGroup();
            row->vertical = false;
            m_Roots.push_back(ScriptingGCHandleNew(row));
            return row;
        }
        static LayoutEntry_Instance* Add(LayoutGroup_Instance* group, LayoutEntry_Instance* entry)
        {
            LayoutGroup_Append(group, entry, nullptr);
            return entry;
        }
        static void ArrangeWidth(LayoutEntry_Instance* group, float width)
        {
            LayoutEntry_MeasureWidth(group);
            LayoutEntry_ArrangeHorizontally(group, 0, width);
        }
        void TearDown() override
        {
            for (uint32_t root : m_Roots)
                ScriptingGCHandleFree(root);
            GUITest::TearDown();
        }

        std::vector<uint32_t> m_Roots;
    };
}

TEST_F(LayoutEngineTest, ARowGivesEveryChildTheSameFractionTowardsItsMaximumThenTheRestToStretching)
{
    GUIStyle_Instance* style = Style();
    LayoutGroup_Instance* row = Row();
    LayoutEntry_Instance* children[3];
    for (LayoutEntry_Instance*& child : children)
        child = Add(row, NewLayoutEntry(50, 100, 0, 0, style, nullptr));

    // t = (240 - 150) / (300 - 150) = 0.6: each child 80 wide.
    ArrangeWidth(row, 240);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(children[i]->rect.x, 80.0f * float(i)) << i;
        EXPECT_EQ(children[i]->rect.width, 80.0f) << i;
    }

    // With a flexible space after them: every child at its maximum, the space takes what is left.
    LayoutOption_Instance* flexible = GUILayout_ExpandWidth(nullptr, true, nullptr);
    const int32_t weight = 10000;
    flexible->value = BoxValue(&::Int32_Class, &weight);
    LayoutEntry_Instance* space = Add(row, NewLayoutEntry(0, 0, 0, 0, GUILayoutUtility_SpaceStyle(nullptr, nullptr), NewLayoutOptions({flexible})));
    ArrangeWidth(row, 400);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i]->rect.width, 100.0f) << i;
    EXPECT_EQ(space->rect.x, 300.0f);
    EXPECT_EQ(space->rect.width, 100.0f);
}

TEST_F(LayoutEngineTest, NeighbouringMarginsCollapseAndAnEmptyStyledRowPassesTheOuterOnesOut)
{
    GUIStyle_Instance* style = Style(4);
    LayoutGroup_Instance* row = Row();
    LayoutEntry_Instance* first = Add(row, NewLayoutEntry(30, 30, 10, 10, style, nullptr));
    LayoutEntry_Instance* second = Add(row, NewLayoutEntry(30, 30, 10, 10, style, nullptr));
    ArrangeWidth(row, 64);
    EXPECT_EQ(row->minWidth, 64.0f) << "30 + 4 + 30: the margins between collapse to one";
    EXPECT_EQ(second->rect.x - (first->rect.x + first->rect.width), 4.0f);
    EXPECT_EQ(RectOffset_get_left(row->margin, nullptr), 4);
    EXPECT_EQ(RectOffset_get_right(row->margin, nullptr), 4);

    // A group of the empty style measures 0 by 0; a padded one its padding.
    LayoutGroup_Instance* empty = Row();
    LayoutEntry_MeasureWidth(empty);
    LayoutEntry_MeasureHeight(empty);
    EXPECT_EQ(empty->minWidth, 0.0f);
    EXPECT_EQ(empty->maxHeight, 0.0f);
    GUIStyle* native = nullptr;
    auto* padded = static_cast<GUIStyle_Instance*>(NewManagedStyle(native));
    native->m_Padding = RectOffset{3, 5, 7, 11};
    LayoutEntry_SetStyle(empty, padded, nullptr);
    LayoutEntry_MeasureWidth(empty);
    LayoutEntry_MeasureHeight(empty);
    EXPECT_EQ(empty->minWidth, 8.0f);
    EXPECT_EQ(empty->maxHeight, 18.0f);
}

TEST_F(LayoutEngineTest, OptionsAreReadInOrderAndAWrongValueTypeRaisesKeepingWhatWasRead)
{
    LayoutEntry_Instance* entry =
        NewLayoutEntry(0, 0, 0, 0, nullptr, NewLayoutOptions({GUILayout_MinWidth(nullptr, 200, nullptr), GUILayout_MaxWidth(nullptr, 100, nullptr)}));
    EXPECT_EQ(entry->minWidth, 100.0f);
    EXPECT_EQ(entry->maxWidth, 100.0f);
    EXPECT_EQ(entry->stretchWidth, 0);

    const int32_t notAFloat = 5;
    ManagedArray* options = NewLayoutOptions({GUILayout_Height(nullptr, 12, nullptr), NewLayoutOption(kLayoutFixedWidth, BoxValue(&::Int32_Class, &notAFloat))});
    LayoutEntry_Instance* target = NewLayoutEntry(0, 0, 0, 0, nullptr, nullptr);
    ManagedException* raised = RaisedBy([&] { LayoutEntry_ReadOptions(target, options, nullptr); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->klass, &::InvalidCastException_Class);
    EXPECT_EQ(target->minHeight, 12.0f);
    EXPECT_EQ(target->maxHeight, 12.0f);

    // A width option on a group keeps its top and bottom margins inside; spacing is read by groups only.
    LayoutGroup_Instance* group = Row();
    VirtualCall<void, ManagedArray*>(kSlotLayoutReadOptions, group,
                                     NewLayoutOptions({GUILayout_Width(nullptr, 50, nullptr), NewLayoutOptionInt(kLayoutSpacing, 6)}));
    EXPECT_TRUE(group->absorbMarginsY);
    EXPECT_FALSE(group->absorbMarginsX);
    EXPECT_EQ(group->spacing, 6.0f);
}

TEST_F(LayoutEngineTest, PositionsAndSizesAlongARowRoundHalvesToTheEvenNeighbour)
{
    const struct
    {
        float firstWidth, roundedWidth, secondX;
    } rows[] = {{2.5f, 2.0f, 2.0f}, {3.5f, 4.0f, 4.0f}};
    for (const auto& r : rows)
    {
        LayoutGroup_Instance* row = Row();
        LayoutEntry_Instance* first = Add(row, NewLayoutEntry(r.firstWidth, r.firstWidth, 0, 0, Style(), nullptr));
        LayoutEntry_Instance* second = Add(row, NewLayoutEntry(10, 10, 0, 0, Style(), nullptr));
        ArrangeWidth(row, r.firstWidth + 10);
        EXPECT_EQ(first->rect.width, r.roundedWidth) << r.firstWidth;
        EXPECT_EQ(second->rect.x, r.secondX) << r.firstWidth;
    }
}

TEST_F(LayoutEngineTest, AWordWrappedEntryIsMeasuredAtTheWidthItsRowGaveIt)
{
    std::vector<float> askedWidths;
    ScopedCallDouble<InternalCalls::GUIStyle_Internal_CalcMinMaxWidth> minMax([](void*, ManagedObjectHeader*, float* minWidth, float* maxWidth) {
        *minWidth = 20;
        *maxWidth = 1000;
    });
    static std::vector<float>* s_Asked = nullptr;
    s_Asked = &askedWidths;
    ScopedCallDouble<InternalCalls::GUIStyle_Internal_CalcHeight> height([](void*, ManagedObjectHeader*, float width) {
        s_Asked->push_back(width);
        return 4000.0f / width;
    });

    LayoutGroup_Instance* row = Row();
    Add(row, NewLayoutEntry(40, 40, 10, 10, Style(), nullptr));
    LayoutEntry_Instance* wrapped = Add(row, NewWordWrapLayoutEntry(Style(), GUIContent_get_none(nullptr, nullptr), nullptr));
    // min 60, max 1040: t = 180 / 980, so the wrapped entry gets 20 + 180 = 200.
    ArrangeWidth(row, 240);
    LayoutEntry_MeasureHeight(row);
    EXPECT_EQ(wrapped->rect.width, 200.0f);
    EXPECT_EQ(askedWidths, std::vector<float>{200.0f});
    EXPECT_EQ(wrapped->minHeight, 20.0f);
    EXPECT_EQ(wrapped->maxHeight, 20.0f);
    EXPECT_EQ(row->minHeight, 20.0f);
}

TEST_F(LayoutEngineTest, AScrollGroupAsksForAtMost32PointsAndShowsItsHorizontalBarWhenNarrowerThanItsContent)
{
    auto* scroll = static_cast<ScrollLayoutGroup_Instance*>(NewManagedObject(&ScrollLayoutGroup_Class));
    ScrollLayoutGroup_ctor(scroll, nullptr);
    m_Roots.push_back(ScriptingGCHandleNew(scroll));
    GUIStyle* nativeBar = nullptr;
    auto* bar = static_cast<GUIStyle_Instance*>(NewManagedStyle(nativeBar));
    nativeBar->m_FixedWidth = nativeBar->m_FixedHeight = 15;
    scroll->horizontalBarStyle = scroll->verticalBarStyle = bar;
    Add(scroll, NewLayoutEntry(100, 100, 100, 100, Style(), nullptr));

    LayoutEntry_MeasureWidth(scroll);
    EXPECT_EQ(scroll->minWidth, 32.0f);
    EXPECT_EQ(scroll->contentMinWidth, 100.0f);
    LayoutEntry_ArrangeHorizontally(scroll, 0, 50);
    EXPECT_TRUE(scroll->showsHorizontalBar);
    EXPECT_EQ(scroll->viewWidth, 100.0f);
    EXPECT_EQ(scroll->rect.width, 50.0f);
    LayoutEntry_MeasureHeight(scroll);
    EXPECT_EQ(scroll->minHeight, 32.0f);
    EXPECT_EQ(scroll->contentMinHeight, 100.0f);
    // 60 high less the 15 of the horizontal bar: the content keeps its 100 and scrolls.
    LayoutEntry_ArrangeVertically(scroll, 0, 60);
    EXPECT_EQ(scroll->viewHeight, 100.0f);
    EXPECT_EQ(scroll->rect.height, 60.0f);

    // A content that fits shows no bar and is viewed at the group's size.
    LayoutEntry_ArrangeHorizontally(scroll, 0, 300);
    EXPECT_FALSE(scroll->showsHorizontalBar);
    EXPECT_EQ(scroll->viewWidth, 300.0f);
}

TEST_F(LayoutEngineTest, GroupsAreMadeOnlyFromLayoutGroupTypesThroughTheirParameterlessConstructor)
{
    EXPECT_TRUE(Raises([] { GUILayoutUtility_CreateGroupOfType(nullptr, TypeFromHandle(&LayoutEntry_Class), nullptr); },
                       ::ArgumentException_Class, "LayoutGroup"));
    LayoutGroup_Instance* group = GUILayoutUtility_CreateGroupOfType(nullptr, TypeFromHandle(&ScrollLayoutGroup_Class), nullptr);
    ASSERT_EQ(group->klass, &ScrollLayoutGroup_Class);
    auto* scroll = static_cast<ScrollLayoutGroup_Instance*>(group);
    EXPECT_TRUE(scroll->scrollsHorizontally && scroll->scrollsVertically);
    EXPECT_TRUE(scroll->vertical);
    EXPECT_EQ(scroll->windowId, -1);
    EXPECT_EQ(scroll->childStretchX, 100);
}
