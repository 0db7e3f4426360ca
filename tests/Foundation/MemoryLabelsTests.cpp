#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryLabels.h"

TEST(MemoryLabels, NamesFollowLabelValues)
{
    struct Case { MemoryLabel label; const char* name; };
    const Case cases[] = {
        {kMemTempLabels, "TempLabels"}, {kMemTempAlloc, "TempAlloc"}, {kMemTempOverflow, "TempOverflow"},
        {kMemNewDelete, "NewDelete"}, {kMemBaseObject, "BaseObject"}, {kMemString, "String"},
        {kMemEditorGi, "EditorGi"}, {kMemCADImporter, "CADImporter"}, {kMemEditorMetric, "EditorMetric"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetMemoryLabelName(c.label), c.name) << c.label;
    EXPECT_EQ(kMemEditorMetric, 121);
}

TEST(MemoryLabels, CustomLabelsPrintAsCustom)
{
    EXPECT_STREQ(GetMemoryLabelName(kMemFirstCustomLabel), "Custom");
    EXPECT_STREQ(GetMemoryLabelName(kMemFirstCustomLabel + 511), "Custom");
}

TEST(MemoryLabels, TemporaryGroupIsLabelsZeroToThree)
{
    for (MemoryLabel l = 0; l < 8; ++l)
        EXPECT_EQ(IsTempLabel(l), l <= 3) << l;
}
