// VexelEngine.CharacterInfo's accessors as one table: pixel bounds from vert, the advance from
// width (truncated toward zero), and the texture corners from uv with the rotated glyph's corners
// swapped; each accessor answering the same on a boxed value; and the obsolete messages of its
// four raw fields read back as attribute data.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "ScriptApi/Text/TextClasses.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"

using namespace VexelEngine;

namespace
{
    CharacterInfo Glyph(Rect uv, Rect vert, float width, bool flipped)
    {
        CharacterInfo info{};
        info.index = 'V';
        info.uv = uv;
        info.vert = vert;
        info.width = width;
        info.size = 32;
        info.flipped = flipped ? 1 : 0;
        return info;
    }

    bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}

TEST(CharacterInfoTest, TheAccessorsDeriveBoundsAdvanceAndCornersOnValuesAndBoxes)
{
    struct Case
    {
        const char* name;
        CharacterInfo info;
        int32_t advance, minX, maxX, minY, maxY;
        Vector2 bottomLeft, bottomRight, topRight, topLeft;
    };
    const Rect uv{0.5f, 0.25f, 0.125f, 0.0625f};
    const Case kCases[] = {
        {"unflipped", Glyph(uv, Rect{1, 10, 6, -12}, 7.9f, false), 7, 1, 7, -2, 10, {0.5f, 0.25f}, {0.625f, 0.25f}, {0.625f, 0.3125f}, {0.5f, 0.3125f}},
        {"flipped", Glyph(uv, Rect{1, 10, 6, -12}, 7.9f, true), 7, 1, 7, -2, 10, {0.5f, 0.25f}, {0.5f, 0.3125f}, {0.625f, 0.3125f}, {0.625f, 0.25f}},
        {"a negative advance goes toward zero", Glyph(uv, Rect{-1.5f, -0.5f, 1.0f, -2.75f}, -0.5f, false), 0, -1, 0, -3, 0, {0.5f, 0.25f},
         {0.625f, 0.25f}, {0.625f, 0.3125f}, {0.5f, 0.3125f}},
        {"an empty glyph", Glyph(Rect{0, 0, 0, 0}, Rect{0, 0, 0, 0}, 3.0f, true), 3, 0, 0, 0, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        CharacterInfo value = c.info;
        ManagedObjectHeader* box = BoxValue(&CharacterInfo_Class, &value);
        EXPECT_EQ(CharacterInfo_get_advance(&value, nullptr), c.advance);
        EXPECT_EQ(CharacterInfo_get_minX(&value, nullptr), c.minX);
        EXPECT_EQ(CharacterInfo_get_maxX(&value, nullptr), c.maxX);
        EXPECT_EQ(CharacterInfo_get_minY(&value, nullptr), c.minY);
        EXPECT_EQ(CharacterInfo_get_maxY(&value, nullptr), c.maxY);
        EXPECT_TRUE(Same(CharacterInfo_get_uvBottomLeft(&value, nullptr), c.bottomLeft));
        EXPECT_TRUE(Same(CharacterInfo_get_uvBottomRight(&value, nullptr), c.bottomRight));
        EXPECT_TRUE(Same(CharacterInfo_get_uvTopRight(&value, nullptr), c.topRight));
        EXPECT_TRUE(Same(CharacterInfo_get_uvTopLeft(&value, nullptr), c.topLeft));
        EXPECT_EQ(CharacterInfo_get_advance_Boxed(box, nullptr), c.advance);
        EXPECT_EQ(CharacterInfo_get_minX_Boxed(box, nullptr), c.minX);
        EXPECT_EQ(CharacterInfo_get_maxX_Boxed(box, nullptr), c.maxX);
        EXPECT_EQ(CharacterInfo_get_minY_Boxed(box, nullptr), c.minY);
        EXPECT_EQ(CharacterInfo_get_maxY_Boxed(box, nullptr), c.maxY);
        EXPECT_TRUE(Same(CharacterInfo_get_uvBottomLeft_Boxed(box, nullptr), c.bottomLeft));
        EXPECT_TRUE(Same(CharacterInfo_get_uvBottomRight_Boxed(box, nullptr), c.bottomRight));
        EXPECT_TRUE(Same(CharacterInfo_get_uvTopRight_Boxed(box, nullptr), c.topRight));
        EXPECT_TRUE(Same(CharacterInfo_get_uvTopLeft_Boxed(box, nullptr), c.topLeft));
    }
}

TEST(CharacterInfoTest, TheAccessorsAreMethodsOfTheClassAndTheRawFieldsAreObsolete)
{
    for (const char* name : {"get_advance", "get_minX", "get_maxX", "get_minY", "get_maxY", "get_uvBottomLeft", "get_uvBottomRight", "get_uvTopRight",
                             "get_uvTopLeft"})
        EXPECT_NE(FindMethod(&CharacterInfo_Class, name, 0), nullptr) << name;
    struct Row
    {
        const char* field;
        const char* message;
    };
    const Row kRows[] = {
        {"uv", "CharacterInfo.uv is deprecated. Use uvBottomLeft, uvBottomRight, uvTopRight or uvTopLeft instead."},
        {"vert", "CharacterInfo.vert is deprecated. Use minX, maxX, minY, maxY instead."},
        {"width", "CharacterInfo.width is deprecated. Use advance instead."},
        {"flipped", "CharacterInfo.flipped is deprecated. Use uvBottomLeft, uvBottomRight, uvTopRight or uvTopLeft instead, which will be correct "
                    "regardless of orientation."},
    };
    for (const Row& row : kRows)
    {
        SCOPED_TRACE(row.field);
        const FieldRecord* field = FindField(&CharacterInfo_Class, row.field);
        ASSERT_NE(field, nullptr);
        ManagedArray* marks = GetFieldCustomAttributes(field, &ObsoleteAttribute_Class);
        ASSERT_EQ(marks->GetLength(), 1);
        auto* mark = static_cast<ManagedObsoleteAttribute*>(marks->At<ManagedObjectHeader*>(0));
        EXPECT_EQ(ApplicationTests::Utf8(ObsoleteAttribute_get_Message(mark, nullptr)), row.message);
    }
    for (const char* field : {"index", "size", "style"})
        EXPECT_EQ(GetFieldCustomAttributes(FindField(&CharacterInfo_Class, field), &ObsoleteAttribute_Class)->GetLength(), 0) << field;
}
