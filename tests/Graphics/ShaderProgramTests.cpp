#include <gtest/gtest.h>
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "tests/Graphics/ShaderTestSupport.h"

using namespace Tincture;

namespace
{
enum { A = 30, B = 31, C = 40 };

struct ProgramRef
{
    Program* program;
    ~ProgramRef() { program->Release(); }
    Program* operator->() const { return program; }
};
}

TEST(ShaderVariants, BestMatchScoresMatchesAgainstExtraKeywords)
{
    struct Case { std::vector<ShaderKeywordSet> candidates; ShaderKeywordSet request; int32_t expected; };
    const Case cases[] = {
        {{Keywords({}), Keywords({A})}, Keywords({A, B}), 1},  // 1 beats 0
        {{Keywords({}), Keywords({A})}, Keywords({}), 0},      // 0 beats -16
        {{Keywords({A, B}), Keywords({C})}, Keywords({A}), 0}, // -15 beats -16
        {{Keywords({A}), Keywords({B})}, Keywords({}), 0},     // equal scores: the earlier
        {{Keywords({A}), Keywords({B})}, Keywords({B}), 1},
        {{Keywords({70}), Keywords({71})}, Keywords({71}), 1}, // second word counts too
        {{}, Keywords({A}), -1},
    };
    for (const Case& c : cases)
    {
        KeywordSetList candidates(c.candidates.begin(), c.candidates.end());
        EXPECT_EQ(FindBestKeywordMatch(c.request, candidates, KeywordSetList()), c.expected);
    }
    KeywordSetList candidates{Keywords({A}), Keywords({})};
    EXPECT_EQ(FindBestKeywordMatch(Keywords({A}), candidates, KeywordSetList{Keywords({A})}), 1);
    EXPECT_EQ(FindBestKeywordMatch(Keywords({A}), candidates, KeywordSetList{Keywords({A}), Keywords({})}), -1);
}

TEST(ShaderVariants, GpuProgramsAreCreatedOnFirstUseOnly)
{
    ShaderTestDevice device;
    ProgramRef program{MakeProgram(kProgramStageVertex, {{Keywords({}), "plain"}, {Keywords({A}), "a"}, {Keywords({B}), "b"}})};
    EXPECT_EQ(device.created, 0);
    ShaderKeywordSet actual;
    int32_t status;
    SubProgram* chosen = program->GetSubProgram(Keywords({B}), actual, status);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(status, Program::kStatusOk);
    EXPECT_EQ(actual, Keywords({B}));
    EXPECT_EQ(device.created, 1);
    EXPECT_EQ(device.lastCreatedCode, "b");
    EXPECT_NE(chosen->GetGpuProgram(), nullptr);
    EXPECT_EQ(chosen->GetCodeSize(), 0u);  // the code goes once the program exists
    program->GetSubProgram(Keywords({B, C}), actual, status);
    EXPECT_EQ(actual, Keywords({B}));
    EXPECT_EQ(device.created, 1);
}

TEST(ShaderVariants, ASeenKeywordSetIsAnsweredFromTheCache)
{
    ShaderTestDevice device;
    ProgramRef program{MakeProgram(kProgramStageVertex, {{Keywords({}), "plain"}, {Keywords({A}), "a"}})};
    ShaderKeywordSet actual;
    int32_t status;
    EXPECT_EQ(program->GetSubProgram(Keywords({A}), actual, status), program->GetSubProgramAt(1));
    // Rewire the cached answer: a second request returns it, so no scoring ran.
    KeywordVariantCache& cache = program->GetCache();
    cache.Clear();
    cache.Insert(Keywords({A}), program->GetSubProgramAt(0));
    EXPECT_EQ(program->GetSubProgram(Keywords({A}), actual, status), program->GetSubProgramAt(0));
    EXPECT_EQ(actual, Keywords({}));
}

TEST(ShaderVariants, KeywordsOfTheSecondWordAreDistinctCacheEntries)
{
    ShaderTestDevice device;
    ProgramRef program{MakeProgram(kProgramStageVertex, {{Keywords({64}), "k64"}, {Keywords({127}), "k127"}})};
    EXPECT_EQ(KeywordVariantCache::Hash(Keywords({64})), KeywordVariantCache::Hash(Keywords({127})));
    ShaderKeywordSet actual;
    int32_t status;
    EXPECT_EQ(program->GetSubProgram(Keywords({64}), actual, status), program->GetSubProgramAt(0));
    EXPECT_EQ(program->GetSubProgram(Keywords({127}), actual, status), program->GetSubProgramAt(1));
    EXPECT_EQ(program->GetSubProgram(Keywords({64}), actual, status), program->GetSubProgramAt(0));
    EXPECT_EQ(program->GetCache().GetCount(), 2u);
}

TEST(ShaderVariants, CacheGrowsAndKeepsEveryEntry)
{
    KeywordVariantCache cache;
    std::vector<SubProgram*> values;
    for (int i = 0; i < 200; ++i)
        cache.Insert(Keywords({i % 128, (i * 7) % 128}), reinterpret_cast<SubProgram*>(uintptr_t(i + 1)));
    EXPECT_GT(cache.GetBucketCount(), 2 * cache.GetCount());
    for (int i = 0; i < 200; ++i)
    {
        SubProgram* value = nullptr;
        ASSERT_TRUE(cache.Find(Keywords({i % 128, (i * 7) % 128}), value)) << i;
    }
    SubProgram* value;
    EXPECT_FALSE(cache.Find(Keywords({1, 2, 3}), value));
}

TEST(ShaderVariants, AFailedVariantIsNeverChosenAgain)
{
    ShaderTestDevice device;
    ParsedShader shader;
    Pass* pass = MakePass(nullptr, false);
    ProgramRef vertex{MakeProgram(kProgramStageVertex, {{Keywords({}), "plain"}, {Keywords({A}), "fail a"}})};
    ProgramRef fragment{MakeProgram(kProgramStageFragment, {{Keywords({}), "frag"}})};
    pass->GetState().SetProgram(kProgramStageVertex, vertex.program);
    pass->GetState().SetProgram(kProgramStageFragment, fragment.program);
    shader.AddSubShader(MakeSubShader({pass}));

    SubProgram* chosen[kProgramStageCount];
    pass->GetState().SelectSubPrograms(&shader, Keywords({A}), chosen);
    ASSERT_NE(chosen[kProgramStageVertex], nullptr);
    EXPECT_EQ(chosen[kProgramStageVertex]->GetKeywords(), Keywords({}));
    EXPECT_EQ(vertex->GetSubProgramCount(), 1u);  // the failed variant left the program
    const int created = device.created;
    for (const ShaderKeywordSet& request : {Keywords({A}), Keywords({A, B}), Keywords({A, C})})
    {
        pass->GetState().SelectSubPrograms(&shader, request, chosen);
        ASSERT_NE(chosen[kProgramStageVertex], nullptr);
        EXPECT_EQ(chosen[kProgramStageVertex]->GetKeywords(), Keywords({}));
    }
    EXPECT_EQ(device.created, created);
}

TEST(ShaderVariants, UnsupportedProgramsAreDroppedUnlessTheDeviceAcceptsEvery)
{
    for (GfxDeviceRenderer renderer : {kGfxRendererOpenGLES3x, kGfxRendererNone})
    {
        ShaderTestDevice device(renderer);
        ProgramRef program{VEXEL_NEW(Program, kMemShader, 1, kProgramStageVertex)};
        SubProgram* sub = VEXEL_NEW(SubProgram, kMemShader, 1, "fail", 4, nullptr);
        sub->SetKeywords(Keywords({A}));
        sub->CreateGpuProgram();
        program->AddSubProgram(sub);
        const bool accepted = renderer == kGfxRendererNone;
        EXPECT_EQ(program->GetSubProgramCount(), accepted ? 1u : 0u);
        EXPECT_EQ(program->GetUnsupportedKeywords().size(), accepted ? 0u : 1u);
    }
}

namespace
{
ParsedShader* g_ErrorShader = nullptr;
int g_Rechecks = 0, g_ErrorShaderQueued = 0;
ParsedShader* ErrorShader() { return g_ErrorShader; }
void Recheck(Shader*) { ++g_Rechecks; }
void QueueError(Shader*) { ++g_ErrorShaderQueued; }
}

TEST(ShaderVariants, NothingUsableBindsTheErrorShaderPrograms)
{
    ShaderTestDevice device;
    ParsedShader errorShader;
    errorShader.AddSubShader(MakeSubShader({MakePass(nullptr)}));
    errorShader.SelectActiveSubShader();
    g_ErrorShader = &errorShader;
    ShaderAssetServices services;
    services.getErrorShader = &ErrorShader;
    services.queueForRecheck = &Recheck;
    services.queueForErrorShader = &QueueError;
    SetShaderAssetServices(services);
    g_Rechecks = g_ErrorShaderQueued = 0;

    ParsedShader shader;
    Pass* pass = MakePass(nullptr, false);
    GivePrograms(*pass, "fail vertex", "frag");
    shader.AddSubShader(MakeSubShader({pass}));
    GlobalShaderState context;
    pass->ApplyPass(0, nullptr, context, &shader, 0);
    Program* errorVertex = errorShader.GetSubShader(0)->GetPass(0)->GetState().GetProgram(kProgramStageVertex);
    ASSERT_NE(errorVertex->GetSubProgramAt(0)->GetGpuProgram(), nullptr);
    EXPECT_EQ(device.boundPrograms[kShaderVertex], errorVertex->GetSubProgramAt(0)->GetGpuProgram());
    EXPECT_EQ(g_Rechecks, 1);
    EXPECT_EQ(g_ErrorShaderQueued, 0);
    EXPECT_TRUE(pass->GetState().IsProgramMissing());

    SetShaderAssetServices(ShaderAssetServices());
    g_ErrorShader = nullptr;
}

TEST(ShaderVariants, ShadowKeywordsMarkShadowVariants)
{
    ShaderTestDevice device;
    ProgramRef plain{MakeProgram(kProgramStageVertex, {{Keywords({}), "p"}, {Keywords({5}), "off"}})};
    plain->UpdateShadowVariantFlag();
    EXPECT_FALSE(plain->HasShadowVariants());
    for (int32_t keyword : {6, 7, 8})
    {
        ProgramRef shadowed{MakeProgram(kProgramStageVertex, {{Keywords({}), "p"}, {Keywords({keyword}), "s"}})};
        shadowed->UpdateShadowVariantFlag();
        EXPECT_TRUE(shadowed->HasShadowVariants()) << keyword;
    }
}

TEST(ShaderVariants, ThreadedBindingHandsTheDeviceEachStagesPreparedValues)
{
    ShaderTestDevice device;
    ParsedShader shader;
    Pass* pass = MakePass(nullptr, false);
    GivePrograms(*pass, "vert", "frag");
    shader.AddSubShader(MakeSubShader({pass}));
    GpuProgramParameters& vertex =
        pass->GetState().GetProgram(kProgramStageVertex)->GetSubProgramAt(0)->GetParameters();
    vertex.AddVectorParam("pv_Tint", 0, kShaderParamFloat, 4, -1);
    vertex.AddVectorParam("pv_Fade", 1, kShaderParamFloat, 1, -1);
    vertex.MakeReady();
    ShaderPropertySheet material;
    material.SetVector(GetShaderPropertyID("pv_Tint"), Vector4f(1, 2, 3, 4));
    GlobalShaderState context;
    context.properties.SetFloat(GetShaderPropertyID("pv_Fade"), 0.5f);

    pass->ApplyPass(0, &material, context, &shader, 0);
    ASSERT_EQ(device.boundValues[kShaderVertex].size(), 2u);
    for (const ShaderTestDevice::BoundValue& v : device.boundValues[kShaderVertex])
        if (v.nameId == GetShaderPropertyID("pv_Tint"))
            EXPECT_EQ(v.w, 4.0f);
        else
            EXPECT_EQ(v.x, 0.5f); // from the global sheet
    EXPECT_TRUE(device.boundValues[kShaderFragment].empty());
}
