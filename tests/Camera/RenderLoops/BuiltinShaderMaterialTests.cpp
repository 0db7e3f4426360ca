// The built-in render paths' material cache: a missing shader, the pass count check logged on
// every call, and a shader change that reuses the cached material.
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/BuiltinShaderMaterial.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
class BuiltinShaderMaterialTest : public RenderLoopTest
{
protected:
    void TearDown() override
    {
        if (m_Cache != nullptr)
            Object::DeleteObject(m_Cache);
        m_Cache = nullptr;
        RenderLoopTest::TearDown();
    }
    Shader* ShaderWithPasses(const std::string& name, size_t passes) { return MakeShader(ShaderText(name, "", std::vector<std::string>(passes, ""))); }
    int PassErrors(const LogCapture& log, const std::string& count) const
    {
        int errors = 0;
        for (const LogCapture::Message& message : log.Messages())
            if (message.type == kLogTypeError && message.message == "This custom render path shader needs to have at least " + count + " passes.")
                ++errors;
        return errors;
    }

    static size_t MaterialCount()
    {
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        Object::FindAllDerivedObjectIDs(Material::kClassID, ids, false);
        return ids.size();
    }

    BuiltinShaderSettings m_Settings;
    Material* m_Cache = nullptr;
};

TEST_F(BuiltinShaderMaterialTest, MissingShaderLeavesTheCacheAlone)
{
    LogCapture log;
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EXPECT_EQ(nullptr, m_Cache);
    m_Settings.m_Shader = 987654; // no such object
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EXPECT_EQ(nullptr, m_Cache);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(BuiltinShaderMaterialTest, ExactPassCountMakesOneHiddenMaterial)
{
    Shader* shader = ShaderWithPasses("Hidden/Two Passes", 2);
    m_Settings.m_Shader = shader->GetInstanceID();
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    ASSERT_NE(nullptr, m_Cache);
    EXPECT_EQ(shader, m_Cache->GetShader());
    EXPECT_EQ(Material::kDefaultMaterialHideFlags, m_Cache->GetHideFlags());
    Material* first = m_Cache;
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EXPECT_EQ(first, m_Cache);
}

TEST_F(BuiltinShaderMaterialTest, TooFewPassesLogEveryCallAndKeepTheCachedMaterial)
{
    Shader* good = ShaderWithPasses("Hidden/Good", 2);
    Shader* bad = ShaderWithPasses("Hidden/One Pass", 1);
    m_Settings.m_Shader = good->GetInstanceID();
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    ASSERT_NE(nullptr, m_Cache);
    Material* cached = m_Cache;

    LogCapture log;
    m_Settings.m_Shader = bad->GetInstanceID();
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EXPECT_EQ(2, PassErrors(log, "2"));
    EXPECT_EQ(cached, m_Cache);
    EXPECT_EQ(good, m_Cache->GetShader());

    // An empty cache stays empty.
    Material* none = nullptr;
    EnsureBuiltinShaderMaterial(m_Settings, none, 2);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(3, PassErrors(log, "2"));
    // The same shader satisfies a caller that needs one pass.
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 1);
    EXPECT_EQ(bad, m_Cache->GetShader());
    EXPECT_EQ(3, PassErrors(log, "2"));
}

TEST_F(BuiltinShaderMaterialTest, ShaderChangeBetweenFramesReusesTheMaterial)
{
    Shader* first = ShaderWithPasses("Hidden/First", 2);
    Shader* second = ShaderWithPasses("Hidden/Second", 3);
    m_Settings.m_Shader = first->GetInstanceID();
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    ASSERT_NE(nullptr, m_Cache);
    Material* cached = m_Cache;
    const size_t materials = MaterialCount();

    m_Settings.m_Shader = second->GetInstanceID();
    EnsureBuiltinShaderMaterial(m_Settings, m_Cache, 2);
    EXPECT_EQ(cached, m_Cache);
    EXPECT_EQ(second, m_Cache->GetShader());
    EXPECT_EQ(materials, MaterialCount());
}
}
