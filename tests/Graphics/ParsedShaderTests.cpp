#include <gtest/gtest.h>
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ShaderTestSupport.h"

using namespace Tincture;

namespace
{
bool Logged(const LogCapture& log, const std::string& text)
{
    for (const LogCapture::Message& message : log.Messages())
        if (message.message.find(text) != std::string::npos)
            return true;
    return false;
}
}

TEST(ShaderTags, RenderQueueTexts)
{
    struct Case { const char* text; bool ok; int32_t queue; };
    const Case cases[] = {
        {"Transparent+1", true, 3001}, {"transparent", true, 3000}, {"AlphaTest-50", true, 2400},
        {"Geometry+1", true, 2001},    {"Transparent-100", true, 2900}, {"Overlay 5", true, 4005},
        {"Background", true, 1000},    {"Geometry+", false, 0},     {"Geometry+abc", false, 0},
        {"Opaque", false, 0},          {"Default", false, 0},       {"", false, 0},
    };
    for (const Case& c : cases)
    {
        int32_t queue = -7;
        EXPECT_EQ(ParseRenderQueue(c.text, queue), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(queue, c.queue) << c.text;
        }
    }
}

TEST(ShaderTags, NamesAndValuesAreInternedIgnoringCase)
{
    EXPECT_EQ(GetShaderTagID("LightMode"), kShaderTagLightMode);
    EXPECT_EQ(GetShaderTagID("TRUE"), kShaderTagTrue);
    EXPECT_EQ(GetShaderTagID("vertexlm"), kShaderTagVertexLM);
    const int32_t id = GetShaderTagID("RenderType");
    EXPECT_EQ(GetShaderTagID("rendertype"), id);
    EXPECT_STREQ(GetShaderTagName(id), "RenderType");
    EXPECT_STREQ(GetShaderTagName(1000000), "<unknown tag>");
    EXPECT_STREQ(GetShaderTagName(-1), "<unknown tag>");
}

TEST(ParsedShader, UndefinedQueueIsLoggedAndLeavesTheDefault)
{
    ShaderTestDevice device;
    LogCapture log;
    ParsedShader shader;
    SubShader* sub = MakeSubShader({MakePass(nullptr)});
    sub->GetTags()[kShaderTagQueue] = GetShaderTagID("Geometry+abc");
    shader.AddSubShader(sub);
    shader.SelectActiveSubShader();
    EXPECT_TRUE(Logged(log, "Undefined Queue: 'Geometry+abc'"));
    EXPECT_EQ(sub->GetRenderQueue(), -1);
    EXPECT_EQ(shader.GetRenderQueue(), 2000);
    EXPECT_EQ(shader.GetSubShaderQueue(0), 2000);

    sub->GetTags()[kShaderTagQueue] = GetShaderTagID("Transparent+1");
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetRenderQueue(), 3001);
    EXPECT_EQ(shader.GetSubShaderQueue(0), 3001);
}

TEST(ParsedShader, LightModeOfAPassIgnoresCase)
{
    struct Case { const char* value; int32_t mode; bool invalid; };
    const Case cases[] = {{"ForwardBase", kLightModeForwardBase, false}, {"forwardbase", kLightModeForwardBase, false},
                          {"FORWARDBASE", kLightModeForwardBase, false}, {"ShadowCaster", kLightModeShadowCaster, false},
                          {"Deferred", kLightModeDeferred, false},       {"Forward Base", kLightModeAlways, true},
                          {"Bogus", kLightModeAlways, true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        Pass* pass = MakePass(c.value, false);
        pass->ResolveLightMode();
        EXPECT_EQ(pass->GetLightMode(), c.mode) << c.value;
        EXPECT_EQ(Logged(log, std::string("Invalid lightMode: ") + c.value), c.invalid) << c.value;
        pass->Release();
    }
    Pass* untagged = MakePass(nullptr, false);
    untagged->GetTags()[kShaderTagRequireOptions] = GetShaderTagID("softvegetation");
    untagged->ResolveLightMode();
    EXPECT_EQ(untagged->GetLightMode(), kLightModeAlways);
    EXPECT_TRUE(untagged->GetSoftVegetation());
    untagged->Release();
}

TEST(ParsedShader, ActiveSubShaderFollowsTheLODLimit)
{
    ShaderTestDevice device;
    ParsedShader shader;
    for (int32_t lod : {300, 200, 100})
        shader.AddSubShader(MakeSubShader({MakePass(nullptr)}, lod));
    struct Case { int32_t maximum; int32_t active; };
    for (const Case& c : {Case{250, 1}, Case{-1, 0}, Case{100, 2}, Case{50, 0}})
    {
        shader.SetMaximumLOD(c.maximum);
        shader.SelectActiveSubShader();
        EXPECT_EQ(shader.GetActiveSubShaderIndex(), c.active) << c.maximum;
    }
    // With 50 none is eligible: no render path is served.
    for (int32_t g = 0; g < kRenderPathGroupCount; ++g)
        EXPECT_EQ(shader.GetPathChoice(g), -1);
}

TEST(ParsedShader, UntaggedPassAloneServesVertexAndForward)
{
    ShaderTestDevice device;
    ParsedShader shader;
    SubShader* sub = MakeSubShader({MakePass(nullptr)});
    shader.AddSubShader(sub);
    shader.SelectActiveSubShader();
    EXPECT_EQ(sub->GetRenderPathMask(), 5u);
    EXPECT_FALSE(sub->HasLitPasses());
    EXPECT_FALSE(shader.HasLitPasses());
    EXPECT_EQ(shader.GetPathChoice(kRenderPathVertex), 0);
    EXPECT_EQ(shader.GetPathChoice(kRenderPathForward), 0);
}

TEST(ParsedShader, LaterSubShaderServesNoPathOfAnEarlierGroup)
{
    ShaderTestDevice device;
    ParsedShader shader;
    shader.AddSubShader(MakeSubShader({MakePass("ForwardBase")}));
    shader.AddSubShader(MakeSubShader({MakePass("Deferred")}));
    shader.RemoveUnsupportedSubShaders();  // resolves the light modes
    shader.SelectActiveSubShader();
    EXPECT_EQ(shader.GetPathChoice(kRenderPathForward), 0);
    EXPECT_EQ(shader.GetPathChoice(kRenderPathDeferred), -1);
    EXPECT_TRUE(shader.HasLitPasses());
}

TEST(ParsedShader, ForceNoShadowCastingTrueInAnyCase)
{
    ShaderTestDevice device;
    ParsedShader shader;
    SubShader* sub = MakeSubShader({MakePass("ShadowCaster"), MakePass(nullptr)});
    sub->GetTags()[kShaderTagForceNoShadowCasting] = GetShaderTagID("True");
    shader.AddSubShader(sub);
    shader.SelectActiveSubShader();
    EXPECT_FALSE(sub->CastsShadows());
    EXPECT_EQ(sub->GetShadowCasterPass(), 0);
}

TEST(ParsedShader, UnsupportedForwardBaseRemovesTheForwardPassesOnly)
{
    ShaderTestDevice device;
    LogCapture log;
    SetCurrentShaderName("Test/Lit");
    ParsedShader shader;
    SubShader* sub = MakeSubShader({MakePass("ForwardBase", false, "BASE"), MakePass("ShadowCaster"),
                                    MakePass("ForwardAdd"), MakePass("ForwardBase"), MakePass(nullptr)});
    shader.AddSubShader(sub);
    std::vector<int32_t> dependencies;
    ShaderErrorList errors;
    shader.PostParse(dependencies, false, errors);
    ASSERT_EQ(shader.GetSubShaderCount(), 1);
    ASSERT_EQ(sub->GetPassCount(), 2);
    EXPECT_EQ(sub->GetValidPassCount(), 2);
    EXPECT_EQ(sub->GetPass(0)->GetLightMode(), kLightModeShadowCaster);
    EXPECT_EQ(sub->GetPass(1)->GetLightMode(), kLightModeAlways);
    EXPECT_NE(log.Text().find("WARNING: Shader Unsupported: 'Test/Lit' - Pass 'BASE' has no vertex shader"),
              std::string::npos);
    ClearCurrentShaderName();
}

TEST(ParsedShader, UnsupportedUntaggedPassRemovesTheSubShader)
{
    ShaderTestDevice device;
    LogCapture log;
    ParsedShader shader;
    shader.AddSubShader(MakeSubShader({MakePass("ForwardBase"), MakePass(nullptr, false)}));
    shader.AddSubShader(MakeSubShader({MakePass(nullptr)}));
    Pass* noFragment = MakePass("Vertex", false);
    noFragment->GetState().SetProgram(kProgramStageVertex,
                                      MakeProgram(kProgramStageVertex, {{ShaderKeywordSet(), "vertex"}}));
    noFragment->GetState().GetProgram(kProgramStageVertex)->Release();
    shader.AddSubShader(MakeSubShader({noFragment}));
    shader.AddSubShader(MakeSubShader({}));
    shader.RemoveUnsupportedSubShaders();
    ASSERT_EQ(shader.GetSubShaderCount(), 1);
    EXPECT_EQ(shader.GetSubShader(0)->GetPass(0)->GetLightMode(), kLightModeAlways);
    EXPECT_NE(log.Text().find("has no fragment shader"), std::string::npos);
    EXPECT_NE(log.Text().find("- All passes removed"), std::string::npos);
}

namespace
{
ParsedShader* g_Fallback = nullptr;
ParsedShader* FindFallback(const char* name, std::vector<int32_t>&, bool, bool& found)
{
    found = std::string(name) != "Missing";
    return std::string(name) == "Fallback" ? g_Fallback : nullptr;
}
}

TEST(ParsedShader, FallbackClonesShareTheFallbackPasses)
{
    ShaderTestDevice device;
    ParsedShader fallback;
    fallback.AddSubShader(MakeSubShader({MakePass("ForwardBase")}, 100));
    g_Fallback = &fallback;
    ShaderAssetServices services;
    services.findShaderForReference = &FindFallback;
    SetShaderAssetServices(services);

    std::vector<int32_t> dependencies;
    {
        ParsedShader shader;
        shader.AddSubShader(MakeSubShader({MakePass(nullptr)}, 300));
        shader.GetFallbackName() = "Fallback";
        shader.AddFallback(dependencies, false);
        ASSERT_EQ(shader.GetSubShaderCount(), 2);
        EXPECT_EQ(shader.GetSubShader(1)->GetPass(0), fallback.GetSubShader(0)->GetPass(0));
        EXPECT_EQ(fallback.GetSubShader(0)->GetPass(0)->GetRefCount(), 2);
        EXPECT_EQ(shader.GetSubShader(1)->GetLOD(), 100);
        shader.SetMaximumLOD(200);
        EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    }
    EXPECT_EQ(fallback.GetSubShader(0)->GetPass(0)->GetRefCount(), 1);

    LogCapture log;
    SetCurrentShaderName("Test/A");
    for (const char* name : {"Missing", "NoParsedShader"})
    {
        ParsedShader shader;
        shader.GetFallbackName() = name;
        shader.AddFallback(dependencies, false);
        EXPECT_EQ(shader.GetSubShaderCount(), 0);
    }
    EXPECT_NE(log.Text().find("Shader 'Test/A': fallback shader 'Missing' not found"), std::string::npos);
    EXPECT_NE(log.Text().find("Shader 'Test/A': failed to set fallback shader 'NoParsedShader'"), std::string::npos);
    ClearCurrentShaderName();
    SetShaderAssetServices(ShaderAssetServices());
    g_Fallback = nullptr;
}

TEST(ShaderErrorList, ErrorsFirstThenLineThenMessageOnce)
{
    ShaderErrorList list;
    list.AddError("b", 3, true, false);
    list.AddError("z", 9, false, true);
    list.AddError("a", 9, false, false);
    list.AddError("a", 9, false, false);
    list.AddError("c", 1, false, false);
    EXPECT_TRUE(list.HasErrors());
    std::vector<std::string> order;
    for (const ShaderError& error : list.GetErrors())
        order.push_back(error.message);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "z", "b"}));
    list.ClearNonProgramErrors();
    ASSERT_EQ(list.GetErrors().size(), 1u);
    EXPECT_EQ(list.GetErrors().begin()->message, "z");
}

TEST(ParsedShader, ForwardAddShadowsFromTheTagOrShadowVariants)
{
    ShaderTestDevice device;
    for (int kind = 0; kind < 3; ++kind)
    {
        ParsedShader shader;
        Pass* add = MakePass("ForwardAdd", kind != 2);
        if (kind == 1)
            add->GetTags()[kShaderTagShadowSupport] = kShaderTagTrue;
        if (kind == 2)
        {
            GivePrograms(*add);
            Program* shadowed = MakeProgram(kProgramStageVertex, {{ShaderKeywordSet(), "v"}, {Keywords({7}), "screen"}});
            add->GetState().SetProgram(kProgramStageVertex, shadowed);
            shadowed->Release();
        }
        SubShader* sub = MakeSubShader({MakePass("ForwardBase"), add});
        shader.AddSubShader(sub);
        shader.RemoveUnsupportedSubShaders();
        shader.SelectActiveSubShader();
        EXPECT_TRUE(sub->HasForwardAddPass()) << kind;
        EXPECT_EQ(sub->HasForwardAddShadows(), kind != 0) << kind;
        EXPECT_EQ(sub->GetRenderPathMask(), 1u << kRenderPathForward) << kind;
        EXPECT_TRUE(sub->HasLitPasses()) << kind;
    }
}
