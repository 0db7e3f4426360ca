#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"

// The process-wide state exists from the static callbacks on; a copy for render jobs takes the
// state word, the keywords and the properties, but not the stencil flag.
TEST(GlobalShaderState, CopiesForJobsLeaveTheStencilFlag)
{
    ASSERT_NE(GetGlobalShaderState(), nullptr);
    EXPECT_EQ(GetGlobalShaderState()->stencilAllowed, 1);

    GlobalShaderState source;
    source.stateWord = 7;
    source.keywords.Enable(22);
    source.properties.SetFloat(PropertyNameToID("_GlobalStateCopied"), 2.0f);
    source.properties.UpdateHash();
    source.stencilAllowed = 0;
    GlobalShaderState copy;
    EXPECT_EQ(copy.stateWord, 0u);
    EXPECT_TRUE(copy.keywords.IsEmpty());
    copy.CopyFrom(source);
    EXPECT_EQ(copy.stateWord, 7u);
    EXPECT_EQ(copy.keywords, source.keywords);
    EXPECT_EQ(copy.properties.GetFloatAtOffset(copy.properties.FindFloat(PropertyNameToID("_GlobalStateCopied"))), 2.0f);
    EXPECT_EQ(copy.properties.GetHash(), source.properties.GetHash());
    EXPECT_EQ(copy.stencilAllowed, 1);
}
