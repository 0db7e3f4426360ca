#include <gtest/gtest.h>
#include "Runtime/Graphics/Shaders/ShaderPropertyNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

TEST(ShaderPropertyNameToID, ScriptStringsShareTheEngineNameIds)
{
    EXPECT_EQ(ShaderPropertyNameToID(nullptr), -1);
    const int32_t id = ShaderPropertyNameToID(ScriptingStringNew("_GlowStrength"));
    EXPECT_NE(id, -1);
    EXPECT_EQ(id, FastPropertyName("_GlowStrength").index);
    EXPECT_EQ(ShaderPropertyNameToID(ScriptingStringNew("_GlowStrength")), id);
    EXPECT_NE(ShaderPropertyNameToID(ScriptingStringNew("_GlowColour")), id);
    // A built-in name keeps its built-in id.
    EXPECT_EQ(ShaderPropertyNameToID(ScriptingStringNew("_MainTex")), FastPropertyName("_MainTex").index);
}
