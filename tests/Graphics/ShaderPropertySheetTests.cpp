#include <gtest/gtest.h>
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"

TEST(ShaderPropertySheet, PropertiesGroupByKindAndKeepTheirOffsets)
{
    ShaderPropertySheet sheet;
    const int32_t tex = PropertyNameToID("_SheetTex");
    const int32_t color = PropertyNameToID("_SheetColor");
    const int32_t gloss = PropertyNameToID("_SheetGloss");
    sheet.SetTextureWithScaleOffset(tex, 5, 2, 2.0f, 3.0f, 0.5f, 0.25f);
    sheet.SetVector(color, Vector4f(1, 2, 3, 4), true);
    sheet.SetFloat(gloss, 0.5f);
    const int32_t glossOffset = sheet.FindFloat(gloss);
    sheet.SetFloat(gloss, 0.75f);
    EXPECT_EQ(sheet.FindFloat(gloss), glossOffset);
    EXPECT_EQ(sheet.GetFloatAtOffset(glossOffset), 0.75f);
    // Sequence order: floats, vectors (the "_ST" companion first, then the colour), textures.
    ASSERT_EQ(sheet.GetPropertyCount(), 4);
    EXPECT_EQ(sheet.GetPropertyId(0), gloss);
    EXPECT_EQ(sheet.GetPropertyId(1), PropertyNameToID("_SheetTex_ST"));
    EXPECT_EQ(sheet.GetPropertyId(2), color);
    EXPECT_EQ(sheet.GetPropertyId(3), tex);
    EXPECT_EQ(sheet.FindVector(gloss), -1);
    EXPECT_EQ(sheet.FindFloat(color), -1);
    const SheetTextureRecord record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(tex));
    EXPECT_EQ(record.textureId, 5);
    EXPECT_EQ(sheet.GetVectorAtOffset(record.scaleOffsetOffset).y, 3.0f);
    EXPECT_EQ(sheet.GetVectorAtOffset(-1).x, 1.0f);

    ShaderPropertySheet copy(kMemShader, sheet);
    EXPECT_EQ(copy.GetVectorAtOffset(copy.FindVector(color)).w, 4.0f);
    sheet.UpdateHash();
    copy.UpdateHash();
    EXPECT_EQ(sheet.GetHash(), copy.GetHash());
    EXPECT_NE(sheet.GetHash(), 0u);
    sheet.Clear();
    sheet.UpdateHash();
    EXPECT_EQ(sheet.GetHash(), 0u);
    EXPECT_FALSE(sheet.HasProperty(gloss));
}
