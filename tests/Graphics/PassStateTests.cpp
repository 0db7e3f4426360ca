#include <gtest/gtest.h>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "tests/Graphics/ShaderTestSupport.h"

using namespace Tincture;

TEST(PassState, NumbersAreTruncatedAndClamped)
{
    struct Case { float value; int32_t srcBlend; int32_t writeMask; int32_t compare; int32_t cull; int32_t op; };
    const Case cases[] = {
        {12.7f, 10, 12, 8, 2, 12}, {-3.0f, 0, 0, 0, 0, 0}, {31.0f, 10, 15, 8, 2, 31},
        {9.9f, 9, 9, 8, 2, 9},     {1.9f, 1, 1, 1, 1, 1},  {40.0f, 10, 15, 8, 2, 35},
    };
    for (const Case& c : cases)
    {
        PassState state;
        state.blend[PassState::kSrcColor] = FloatOrProperty(c.value);
        state.blend[PassState::kWriteMask] = FloatOrProperty(c.value);
        state.blend[PassState::kColorOp] = FloatOrProperty(c.value);
        state.depthCompare = FloatOrProperty(c.value);
        state.cullMode = FloatOrProperty(c.value);
        state.depthBias = FloatOrProperty(c.value);
        const GfxBlendStateDesc blend = state.ResolveBlendState(nullptr, nullptr);
        EXPECT_EQ(blend.srcBlend, c.srcBlend) << c.value;
        EXPECT_EQ(blend.renderTargetWriteMask, c.writeMask) << c.value;
        EXPECT_EQ(blend.blendOp, c.op) << c.value;
        EXPECT_EQ(state.ResolveDepthState(nullptr, nullptr).depthFunc, c.compare) << c.value;
        const GfxRasterStateDesc raster = state.ResolveRasterState(nullptr, nullptr);
        EXPECT_EQ(raster.cullMode, c.cull) << c.value;
        EXPECT_EQ(raster.depthBias, int32_t(c.value)) << c.value;  // no clamp
    }
}

TEST(PassState, StencilBothFacesBlockByCullMode)
{
    PassState state;
    state.stencilBoth.compare = FloatOrProperty(3.0f);
    state.stencilBoth.pass = FloatOrProperty(2.0f);
    struct Case { int32_t cull; int32_t front; int32_t back; };
    for (const Case& c : {Case{0, 3, 3}, Case{1, 8, 3}, Case{2, 3, 8}})
    {
        const GfxStencilStateDesc desc = state.ResolveStencilState(c.cull, nullptr, nullptr);
        EXPECT_EQ(desc.stencilEnable, 1) << c.cull;
        EXPECT_EQ(desc.stencilFuncFront, c.front) << c.cull;
        EXPECT_EQ(desc.stencilFuncBack, c.back) << c.cull;
    }
    // Cull 2: the back face keeps every default.
    const GfxStencilStateDesc back = state.ResolveStencilState(2, nullptr, nullptr);
    EXPECT_EQ(back.stencilPassOpBack, 0);
    EXPECT_EQ(back.stencilPassOpFront, 2);
    EXPECT_EQ(PassState().ResolveStencilState(2, nullptr, nullptr).stencilEnable, 0);
}

TEST(PassState, PropertyLookupsMaterialThenGlobalThenBuiltin)
{
    ShaderTestDevice device;
    const int32_t shared = PropertyNameToID("_LookupShared");
    const int32_t globalOnly = PropertyNameToID("_LookupGlobalOnly");
    ShaderPropertySheet material, global;
    material.SetFloat(shared, 1.0f);
    global.SetFloat(shared, 2.0f);
    global.SetFloat(globalOnly, 3.0f);
    device.GetBuiltinParamValues().GetVector(70)[0] = 0.25f;  // "_Time".x
    struct Case { int32_t id; float value; PropertySourceKind source; };
    const Case cases[] = {{shared, 1.0f, kPropertySourceMaterial}, {globalOnly, 3.0f, kPropertySourceGlobal},
                          {PropertyNameToID("_Time"), 0.25f, kPropertySourceBuiltin},
                          {-1, 0.0f, kPropertySourceNoProperty},
                          {PropertyNameToID("_LookupNowhere"), 0.0f, kPropertySourceNotFound}};
    for (const Case& c : cases)
    {
        PropertySource source;
        EXPECT_EQ(LookupFloatProperty(&material, &global, c.id, &source), c.value) << c.id;
        EXPECT_EQ(GetPropertySourceKind(source), c.source) << c.id;
    }
    PropertySource source;
    EXPECT_EQ(LookupMatrixProperty(&material, &global, globalOnly, &source).Get(0, 0), 1.0f);  // identity default
    EXPECT_EQ(GetPropertySourceKind(source), kPropertySourceNotFound);
}

TEST(PassState, TextureLookupTriesTheBuiltinDefaultOfAnEmptyEntry)
{
    ShaderTestDevice device;
    const int32_t mainTex = PropertyNameToID("_LookupTex");
    BuiltinTexEnv& slot = device.GetBuiltinParamValues().texEnvs[0];
    slot.values[0] = 77;
    slot.values[1] = 2;
    ShaderPropertySheet material, global;
    TexturePropertyDeclaration declaration;
    declaration.defaultTextureName = "white";
    declaration.dimension = 2;
    material.AddTexture(mainTex, &declaration);
    PropertySource source;
    EXPECT_EQ(LookupTextureProperty(&material, &global, mainTex, 2, &source), 77);
    EXPECT_EQ(GetPropertySourceKind(source), kPropertySourceBuiltin);
    EXPECT_EQ(LookupTextureProperty(&material, &global, mainTex, 3, &source), 0);  // wrong dimension
    EXPECT_EQ(GetPropertySourceKind(source), kPropertySourceNotFound);
    global.SetTextureByID(mainTex, 12, 3);
    EXPECT_EQ(LookupTextureProperty(&material, &global, mainTex, 3, &source), 12);
    EXPECT_EQ(GetPropertySourceKind(source), kPropertySourceGlobal);
    EXPECT_EQ(LookupTextureProperty(&material, &global, mainTex, kTexDimAny, &source), 77);
    slot.values[0] = 0;
}

namespace
{
// A pass whose ZWrite reads a property the shader declares.
struct ZWriteShader
{
    ShaderTestDevice device;
    ParsedShader shader;
    Pass* pass = MakePass(nullptr);
    int32_t zwrite = PropertyNameToID("_ZWriteDeclared");

    ZWriteShader()
    {
        shader.GetDefaultProperties().SetFloat(zwrite, 1.0f);
        pass->GetState().depthWrite = FloatOrProperty(0.0f, zwrite);
        shader.AddSubShader(MakeSubShader({pass}));
        std::vector<int32_t> dependencies;
        ShaderErrorList errors;
        shader.PostParse(dependencies, false, errors);
        shader.SelectActiveSubShader();
    }
    uint32_t Hash(const ShaderPropertySheet& material) const
    {
        return ComputeStatePropertiesHash(shader.GetStatePropertyIds(), &material, nullptr);
    }
};
}

TEST(PassState, DeviceStateSetsAreCachedPerPropertyValues)
{
    ZWriteShader fixture;
    ASSERT_EQ(fixture.shader.GetStatePropertyIds().size(), 1u);
    EXPECT_FALSE(fixture.pass->GetState().UsesUndeclaredProperties());
    ShaderPropertySheet first, second, third;
    first.SetFloat(fixture.zwrite, 1.0f);
    second.SetFloat(fixture.zwrite, 0.0f);
    third.SetFloat(fixture.zwrite, 1.0f);
    ASSERT_NE(fixture.Hash(first), fixture.Hash(second));
    ASSERT_EQ(fixture.Hash(first), fixture.Hash(third));

    fixture.device.Reset();
    for (const ShaderPropertySheet* material : {&first, &second, &third})
        fixture.shader.CreateStateObjects(fixture.Hash(*material), material, nullptr);
    const PassState& state = fixture.pass->GetState();
    ASSERT_EQ(state.GetDeviceStates().size(), 2u);
    EXPECT_EQ(fixture.device.CountCalls(kGfxSlot_CreateDepthState), 2);
    EXPECT_EQ(state.GetDeviceStates()[0].depth->desc.depthWrite, 1);
    EXPECT_EQ(state.GetDeviceStates()[1].depth->desc.depthWrite, 0);

    // Applying with the third material's hash binds the first set.
    GlobalShaderState context;
    fixture.pass->ApplyPass(fixture.Hash(third), &third, context, &fixture.shader, 0);
    EXPECT_EQ(fixture.device.boundDepth, state.GetDeviceStates()[0].depth);
    fixture.pass->ApplyPass(fixture.Hash(second), &second, context, &fixture.shader, 0);
    EXPECT_EQ(fixture.device.boundDepth, state.GetDeviceStates()[1].depth);
    // A hash without a set falls back to the first.
    fixture.pass->ApplyPass(12345u, &second, context, &fixture.shader, 0);
    EXPECT_EQ(fixture.device.boundDepth, state.GetDeviceStates()[0].depth);
}

TEST(PassState, UndeclaredPropertyFollowsTheGlobalValueAtOnce)
{
    ShaderTestDevice device;
    ParsedShader shader;
    Pass* pass = MakePass(nullptr);
    const int32_t global = PropertyNameToID("_ZWriteGlobalOnly");
    pass->GetState().depthWrite = FloatOrProperty(0.0f, global);
    shader.AddSubShader(MakeSubShader({pass}));
    std::vector<int32_t> dependencies;
    ShaderErrorList errors;
    shader.PostParse(dependencies, false, errors);
    EXPECT_TRUE(pass->GetState().UsesUndeclaredProperties());

    GlobalShaderState context;
    ShaderPropertySheet material;
    for (float value : {1.0f, 0.0f, 1.0f})
    {
        context.properties.SetFloat(global, value);
        pass->ApplyPass(0, &material, context, &shader, 0);
        ASSERT_NE(device.boundDepth, nullptr);
        EXPECT_EQ(device.boundDepth->desc.depthWrite, value != 0.0f ? 1 : 0) << value;
    }
    EXPECT_EQ(pass->GetState().GetDeviceStates().size(), 2u);
}

TEST(PassState, BlendSupportFollowsTheCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    struct Case { float src, dst, srcAlpha, dstAlpha, op, alphaOp; bool colorFactor, separate, subtract; bool supported; };
    const Case cases[] = {
        {1, 0, 1, 0, 0, 0, false, false, false, true},
        {3, 0, 3, 0, 0, 0, false, false, false, false},  // a colour factor on its own side
        {3, 0, 3, 0, 0, 0, true, false, false, true},
        {1, 0, 5, 0, 0, 0, false, false, false, false},  // separate alpha
        {1, 0, 5, 0, 0, 0, false, true, false, true},
        {1, 0, 1, 0, 1, 1, false, false, false, false},  // subtract
        {1, 0, 1, 0, 1, 1, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        caps.hasColorFactorBlend = c.colorFactor;
        caps.hasSeparateAlphaBlend = c.separate;
        caps.hasBlendSubtract = c.subtract;
        PassState state;
        const float values[] = {c.src, c.dst, c.srcAlpha, c.dstAlpha, c.op, c.alphaOp};
        for (int i = 0; i < 6; ++i)
            state.blend[i] = FloatOrProperty(values[i]);
        EXPECT_EQ(state.IsSupportedByDevice(), c.supported) << c.src << " " << c.srcAlpha << " " << c.op;
    }
    caps = saved;
}

TEST(PassState, ProgramsHashFollowsTheValuesTheChosenVariantsRead)
{
    ShaderTestDevice device;
    Pass* pass = MakePass("ShadowCaster");
    SubProgram* vertex = pass->GetState().GetProgram(kProgramStageVertex)->GetSubProgramAt(0);
    vertex->GetParameters().AddVectorParam("_ShadowBiasRead", 0, kShaderParamFloat, 4, -1);
    const int32_t read = PropertyNameToID("_ShadowBiasRead");
    const int32_t unread = PropertyNameToID("_ShadowBiasUnread");
    ShaderPropertySheet material, global;
    material.SetVector(read, Vector4f(1, 2, 3, 4));
    material.SetFloat(unread, 1.0f);
    const uint32_t base = pass->ComputeProgramsHash(ShaderKeywordSet(), &material, &global);
    EXPECT_EQ(pass->ComputeProgramsHash(ShaderKeywordSet(), &material, &global), base);
    material.SetFloat(unread, 2.0f);
    EXPECT_EQ(pass->ComputeProgramsHash(ShaderKeywordSet(), &material, &global), base);
    material.SetVector(read, Vector4f(1, 2, 3, 5));
    EXPECT_NE(pass->ComputeProgramsHash(ShaderKeywordSet(), &material, &global), base);
    EXPECT_NE(pass->ComputeProgramsHash(Keywords({3}), &material, &global),
              pass->ComputeProgramsHash(ShaderKeywordSet(), &material, &global));
    pass->Release();
}
