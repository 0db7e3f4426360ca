// The script SetPass of VexelEngine.Material: its pass check with the logged message, the quality
// level's gate on passes that require soft vegetation, and the process-wide current pass, which a
// refused call leaves as it was. A pass index within the active subshader but beyond subshader 0,
// whose pass is the one applied, is refused like any index out of range.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

using Vexel::Material;

namespace
{
const char kPrograms[] =
    "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";

std::string PassWith(const std::string& inside) { return "    Pass {\n" + inside + kPrograms + "    }\n"; }

class MaterialSetPassScript : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Resources.WriteAndLoad());
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Quality->SetDefaultValues();
        m_Resources.DeleteAtEnd(m_Quality);
        SetManagerInContext(kQualitySettings, m_Quality);
    }
    void TearDown() override
    {
        SetManagerInContext(kQualitySettings, nullptr);
        Material::CleanupClass();
    }
    Material* Make(const std::string& text, const char* name)
    {
        Shader* shader = m_Resources.FromText(text);
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetName(name);
        m_Resources.DeleteAtEnd(material);
        return material;
    }
    // The script's view of a material: a wrapper whose cached pointer is the native object.
    static VexelEngine::Object_Instance* Script(ScriptingObjectWrapper& wrapper, Material* material)
    {
        wrapper.instanceID = material->GetInstanceID();
        wrapper.cachedPtr = material;
        return reinterpret_cast<VexelEngine::Object_Instance*>(&wrapper);
    }
    static std::vector<std::string> Errors(const LogCapture& log)
    {
        std::vector<std::string> texts;
        for (const LogCapture::Message& m : log.Messages())
            texts.push_back(m.message);
        return texts;
    }

    ShaderTestDevice m_Device{kGfxRendererNone};
    BuiltinShaderResources m_Resources;
    QualitySettings* m_Quality = nullptr;
};
}

TEST_F(MaterialSetPassScript, SoftVegetationPassesFollowTheQualityLevel)
{
    Material* material = Make("Shader \"Test/Vegetation\" {\n  SubShader {\n" + PassWith("") +
                                  PassWith("      Tags { \"RequireOptions\" = \"SoftVegetation\" }\n") + "  }\n}\n",
                              "Vegetation");
    Material* other = Make("Shader \"Test/Plain\" {\n  SubShader {\n" + PassWith("") + "  }\n}\n", "Plain");
    ScriptingObjectWrapper wrapper{}, otherWrapper{};
    VexelEngine::Object_Instance* self = Script(wrapper, material);

    struct Case
    {
        int level;  // "Simple" lacks soft vegetation, "Good" has it
        int32_t pass;
        bool allowed;
    };
    const Case cases[] = {{kQualitySimple, 0, true}, {kQualitySimple, 1, false}, {kQualityGood, 0, true}, {kQualityGood, 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " pass " << c.pass);
        m_Quality->SetCurrentIndexForLoad(c.level);
        EXPECT_EQ(GetQualityRenderOptions(), c.level == kQualityGood ? kQualityRenderOptionSoftVegetation : 0);
        EXPECT_EQ(ShouldRenderPass(c.pass, *material), c.allowed);
        // Another material is current before the call; a refused pass leaves it so, silently.
        ASSERT_EQ(MaterialBindings::SetPass(Script(otherWrapper, other), 0), 1);
        LogCapture log;
        EXPECT_EQ(MaterialBindings::SetPass(self, c.pass), c.allowed ? 1 : 0);
        EXPECT_EQ(GetScriptMaterialPass().material, c.allowed ? material->GetInstanceID() : other->GetInstanceID());
        EXPECT_TRUE(Errors(log).empty());
    }
    // Without quality settings no option is enabled.
    SetManagerInContext(kQualitySettings, nullptr);
    EXPECT_EQ(GetQualityRenderOptions(), 0);
    EXPECT_FALSE(ShouldRenderPass(1, *material));
    EXPECT_TRUE(ShouldRenderPass(0, *material));
}

TEST_F(MaterialSetPassScript, IndicesOutsideThePassesAreRefusedWithTheMessage)
{
    // Subshader 0 (LOD 300) has one pass; below a maximum LOD of 200 the active subshader is the
    // second one, with two.
    Material* material = Make("Shader \"Test/Lod\" {\n  SubShader {\n    LOD 300\n" + PassWith("") +
                                  "  }\n  SubShader {\n    LOD 100\n" + PassWith("") + PassWith("") + "  }\n}\n",
                              "Levels");
    ScriptingObjectWrapper wrapper{};
    VexelEngine::Object_Instance* self = Script(wrapper, material);
    ASSERT_EQ(MaterialBindings::SetPass(self, 0), 1);
    const InstanceID current = GetScriptMaterialPass().material;
    EXPECT_EQ(current, material->GetInstanceID());

    material->GetShader()->SetMaximumLOD(200);
    ASSERT_EQ(material->GetShader()->GetActiveSubShaderIndex(), 1);
    ASSERT_EQ(material->GetPassCount(), 2);
    struct Case
    {
        int32_t pass;
        const char* message;
    };
    const Case cases[] = {
        {-1, "Trying to access pass -1, but material 'Levels' subshader (0) has only 2 valid passes."},
        {2, "Trying to access pass 2, but material 'Levels' subshader (0) has only 2 valid passes."},
        {1, "Trying to access pass 1, but material 'Levels' subshader (0) has only 1 valid passes."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pass);
        LogCapture log;
        EXPECT_EQ(MaterialBindings::SetPass(self, c.pass), 0);
        EXPECT_EQ(Errors(log), std::vector<std::string>{c.message});
        EXPECT_EQ(GetScriptMaterialPass().material, current);
    }
    EXPECT_FALSE(ShouldRenderPass(1, *material));
    LogCapture log;
    EXPECT_EQ(MaterialBindings::SetPass(self, 0), 1);
    EXPECT_TRUE(Errors(log).empty());
}
