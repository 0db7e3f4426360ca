#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/VexelPropertySheet.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
int32_t Id(const char* name) { return PropertyNameToID(name); }

// A shader's defaults: a float, a colour and a texture whose "_ST" is (2, 3, 0.5, 0.25).
void FillDefaults(ShaderPropertySheet& sheet)
{
    sheet.SetFloat(Id("_SavedGloss"), 0.25f);
    sheet.SetVector(Id("_SavedColor"), Vector4f(0.5f, 0.5f, 0.5f, 1.0f), true);
    sheet.AddTexture(Id("_SavedTex"), nullptr);
    sheet.SetTextureScaleAndOffset(Id("_SavedTex"), Vector2f(2, 3), Vector2f(0.5f, 0.25f));
}
}

TEST(VexelPropertySheet, ShaderDefaultsJoinTheSavedValuesWithoutCompanions)
{
    LinearColorSpaceScope linear;
    ShaderPropertySheet defaults;
    FillDefaults(defaults);
    VexelPropertySheet saved;
    saved.m_Floats[Id("_SavedGloss")] = 0.75f;  // kept: the saved value wins
    EXPECT_TRUE(saved.AddNewShaderProperties(defaults));
    EXPECT_EQ(saved.m_Floats.at(Id("_SavedGloss")), 0.75f);
    ASSERT_EQ(saved.m_Colors.size(), 1u);  // the texture's three companions are not saved
    // Colours are saved as the user sees them, not as the sheet stores them in linear space.
    EXPECT_FLOAT_EQ(saved.m_Colors.at(Id("_SavedColor")).r, 0.5f);
    const VexelTexEnv& slot = saved.m_TexEnvs.at(Id("_SavedTex"));
    EXPECT_EQ(slot.m_Scale, Vector2f(2, 3));
    EXPECT_EQ(slot.m_Offset, Vector2f(0.5f, 0.25f));
    EXPECT_EQ(slot.m_Texture.GetInstanceID(), 0);
    EXPECT_FALSE(saved.AddNewShaderProperties(defaults));
}

TEST(VexelPropertySheet, SavedValuesFillOnlyWhatTheSheetDeclares)
{
    ShaderPropertySheet sheet;
    FillDefaults(sheet);
    VexelPropertySheet saved;
    saved.m_Floats[Id("_SavedGloss")] = 0.75f;
    saved.m_Floats[Id("_SavedUndeclared")] = 9.0f;
    saved.m_Floats[Id("_SavedColor")] = 4.0f;  // a float of a name the sheet holds as a vector
    saved.m_Colors[Id("_SavedColor")] = ColorRGBA(1, 0, 0, 1);
    saved.m_TexEnvs[Id("_SavedTex")].m_Scale = Vector2f(4, 4);
    const int32_t countBefore = sheet.GetPropertyCount();
    saved.AssignToPropertySheet(sheet);
    EXPECT_EQ(sheet.GetPropertyCount(), countBefore);
    EXPECT_EQ(sheet.GetFloatAtOffset(sheet.FindFloat(Id("_SavedGloss"))), 0.75f);
    EXPECT_EQ(sheet.FindFloat(Id("_SavedUndeclared")), -1);
    EXPECT_EQ(sheet.GetVectorAtOffset(sheet.FindVector(Id("_SavedColor"))), Vector4f(1, 0, 0, 1));
    const SheetTextureRecord record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(Id("_SavedTex")));
    EXPECT_EQ(sheet.GetVectorAtOffset(record.scaleOffsetOffset), Vector4f(4, 4, 0, 0));
    EXPECT_EQ(record.textureId, 0);
}

TEST(VexelPropertySheet, MergingKeepsExistingEntriesAndSortingFollowsNames)
{
    VexelPropertySheet mine, other;
    mine.m_Floats[Id("_SavedMergeB")] = 1.0f;
    other.m_Floats[Id("_SavedMergeB")] = 2.0f;
    other.m_Floats[Id("_SavedMergeA")] = 3.0f;
    other.m_Colors[Id("_SavedMergeC")] = ColorRGBA(0, 1, 0, 1);
    other.m_TexEnvs[Id("_SavedMergeT")].m_Offset = Vector2f(0.5f, 0);
    mine.AddNewProperties(other);
    EXPECT_EQ(mine.m_Floats.at(Id("_SavedMergeB")), 1.0f);
    EXPECT_EQ(mine.m_Floats.at(Id("_SavedMergeA")), 3.0f);
    EXPECT_EQ(mine.m_Colors.size(), 1u);
    EXPECT_EQ(mine.m_TexEnvs.at(Id("_SavedMergeT")).m_Offset, Vector2f(0.5f, 0));
    // "_SavedMergeB" got its id first, yet "_SavedMergeA" sorts first by name.
    ASSERT_LT(Id("_SavedMergeB"), Id("_SavedMergeA"));
    const VexelPropertySheet::SortedArrays sorted = mine.MakeSortedArrays();
    ASSERT_EQ(sorted.floats.size(), 2u);
    EXPECT_EQ(sorted.floats[0].first, Id("_SavedMergeA"));
    EXPECT_EQ(sorted.floats[1].first, Id("_SavedMergeB"));
    EXPECT_EQ(sorted.texEnvs.size(), 1u);
}
