// Parsing and building shader texts: syntax errors and their lines, the scanner's traps, render
// state and its conversion, platform selection, blob records, fallbacks, use-passes and cycles.
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
struct Parsed
{
    Tincture::ShaderErrorList errors;
    std::unique_ptr<Tincture::ParserShader> tree;
};

std::unique_ptr<Parsed> Parse(const std::string& text, int32_t renderer = 16)
{
    std::unique_ptr<Parsed> p(new Parsed);
    p->tree.reset(Tincture::ParseShader(text.data(), text.size(), renderer, p->errors));
    return p;
}

bool Has(const Tincture::ShaderErrorList& errors, const std::string& message, int32_t line = INT32_MIN)
{
    for (const Tincture::ShaderError& e : errors.GetErrors())
        if (e.message.find(message) != std::string::npos && (line == INT32_MIN || e.line == line))
            return true;
    return false;
}

std::string WithPass(const std::string& passBody, const std::string& before = "")
{
    return "Shader \"T\" {\n" + before + "SubShader {\n Pass {\n" + passBody + "\n }\n}\n}\n";
}

const Tincture::ParserPass& FirstPass(const Parsed& p)
{
    return static_cast<const Tincture::ParserPass&>(*p.tree->subShaders.at(0)->passes.at(0));
}

// Builds shaders by name from texts on request, as the shader asset does for fallbacks and use-passes.
struct TextShaderLibrary
{
    std::map<std::string, std::string> texts;
    std::map<std::string, Tincture::ParsedShader*> built;
    std::deque<Tincture::ShaderErrorList> errors;  // nested builds keep references into it

    static TextShaderLibrary*& Current()
    {
        static TextShaderLibrary* current = nullptr;
        return current;
    }
    static Tincture::ParsedShader* Find(const char* name, std::vector<int32_t>&, bool, bool& found)
    {
        TextShaderLibrary& self = *Current();
        auto text = self.texts.find(name);
        found = text != self.texts.end();
        if (!found)
            return nullptr;
        auto existing = self.built.find(name);
        if (existing != self.built.end())
            return existing->second;
        std::vector<int32_t> dependencies;
        Tincture::ParserShader* tree = nullptr;
        self.errors.emplace_back();
        Tincture::ParsedShader* shader = Tincture::ParseAndBuildShader(text->second.data(), text->second.size(), dependencies,
                                                                      0, tree, self.errors.back(), 16, nullptr);
        Tincture::DestroyParserShader(tree);
        self.built[name] = shader;
        return shader;
    }
    TextShaderLibrary()
    {
        Current() = this;
        ShaderAssetServices services;
        services.findShaderForReference = &Find;
        SetShaderAssetServices(services);
    }
    ~TextShaderLibrary()
    {
        SetShaderAssetServices(ShaderAssetServices());
        for (auto& entry : built)
            if (entry.second != nullptr)
                VEXEL_DELETE(entry.second, kMemShader);
        Current() = nullptr;
    }
};

// Parses and builds on a device that takes every program.
struct Built
{
    Tincture::ShaderErrorList errors;
    Tincture::ParsedShader* shader = nullptr;
    Tincture::ParserShader* tree = nullptr;
    ~Built()
    {
        if (shader != nullptr)
            VEXEL_DELETE(shader, kMemShader);
        Tincture::DestroyParserShader(tree);
    }
};

void Build(Built& out, const std::string& text, const Tincture::ShaderSource* source = nullptr, int32_t renderer = 16)
{
    std::vector<int32_t> dependencies;
    out.shader = Tincture::ParseAndBuildShader(text.data(), text.size(), dependencies, 0, out.tree, out.errors, renderer, source);
}

const char kTwoPrograms[] =
    "Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";
}

TEST(TinctureParse, MalformedTexts)
{
    struct Row
    {
        std::string text;
        const char* message;
        int32_t line;
    };
    const Row rows[] = {
        {"Shader \"A\" {\n SubShader {\n  Pass { ZWrite Sometimes }\n }\n}", "Parse error: syntax error", 3},
        {"Shader \"A\" {\n/* open", "Parse error: Block comment not closed (EOF in comment)", 2},
        {"Shader \"A\" { SubShader { } }", "Parse error: syntax error", 1},
        // The property list already moved into the shader is not freed again when the parse fails.
        {"Shader \"A\" { Properties { _F (\"f\", Float) = 1 } SubShader { } }", "Parse error: syntax error", 1},
        {"Shader \"A\" { SubShader { Pass { } Cull Off } }", "Parse error: syntax error", 1},
        {"Shader \"A\" { } trailing", "Parse error: syntax error", 1},
        // The comparison word of a later unquoted tag value ends ZTest's property form.
        {WithPass("ZTest [_ZTest]\nTags { LightMode = Always }"), "Parse error: syntax error", 5},
        // A texture without "{}" leaves the combiner condition on: Color is not a keyword there.
        {"Shader \"A\" { Properties {\n _T (\"t\", 2D) = \"white\"\n _C (\"c\", Color) = (1, 1, 1, 1)\n } }",
         "Parse error: syntax error", 3},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Parsed> p = Parse(row.text);
        EXPECT_EQ(p->tree, nullptr) << row.text;
        EXPECT_TRUE(Has(p->errors, row.message, row.line)) << row.text;
    }
}

TEST(TinctureParse, TexturePropertyOrderAndOptionBlock)
{
    for (const char* second : {"_F (\"f\", Float) = 1", "_V (\"v\", Vector) = (1, 2, 3, 4)"})
    {
        std::unique_ptr<Parsed> p = Parse(std::string("Shader \"A\" { Properties { _T (\"t\", 2D) = \"white\" ") + second + " } }");
        ASSERT_NE(p->tree, nullptr) << second;
        EXPECT_EQ(p->tree->properties.size(), 2u);
    }
    std::unique_ptr<Parsed> p = Parse(
        "Shader \"A\" { Properties { [hdr] [Custom] _T (\"t\", Cube) = \"\" {} _C (\"c\", Color) = (1, 0.5, 0.25) "
        "_R (\"r\", Range(0.0, 2.0)) = 1.5 _P (\"p\", Float) = (1, 2, 3, 4) } }");
    ASSERT_NE(p->tree, nullptr);
    const std::vector<Tincture::ParserProperty>& props = p->tree->properties;
    ASSERT_EQ(props.size(), 4u);
    EXPECT_EQ(props[0].type, Tincture::ParserProperty::kTexture);
    EXPECT_EQ(props[0].textureDimension, 4);
    EXPECT_EQ(props[0].flags, Tincture::ParserProperty::kHDR);
    EXPECT_EQ(props[0].attributes, std::vector<std::string>{"Custom"});
    EXPECT_EQ(props[1].defaultValue[3], 1.0f);
    EXPECT_EQ(props[2].type, Tincture::ParserProperty::kRange);
    EXPECT_EQ(props[2].defaultValue[0], 1.5f);
    EXPECT_EQ(props[2].defaultValue[2], 2.0f);
    EXPECT_EQ(props[3].type, Tincture::ParserProperty::kVector);
}

TEST(TinctureParse, NestingBeyondTheStackIsMemoryExhausted)
{
    std::string text = "Shader \"A\" {";
    for (int i = 0; i < 4000; ++i)
        text += " Category {";
    std::unique_ptr<Parsed> p = Parse(text);
    EXPECT_EQ(p->tree, nullptr);
    EXPECT_TRUE(Has(p->errors, "Parse error: memory exhausted"));
}

TEST(TinctureParse, RenderStateDefaultsScopesAndConversion)
{
    std::unique_ptr<Parsed> p = Parse("Shader \"A\" { Category { Cull Front SubShader {\n"
                                      " Pass { }\n"
                                      " ZTest Off Blend SrcAlpha OneMinusSrcAlpha ColorMask Off\n"
                                      " Pass { Name \"second\" Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 1 }\n"
                                      " Pass { Tags { \"LightMode\" = \"ShadowCaster\" } Offset 1, 2 Stencil { Comp Equal Pass Replace } }\n"
                                      "} } }");
    ASSERT_NE(p->tree, nullptr);
    const std::vector<Tincture::ParserBasePass*>& passes = p->tree->subShaders.at(0)->passes;
    ASSERT_EQ(passes.size(), 3u);

    struct Expected
    {
        float zTest, zWrite, cull, src, dst, srcA, dstA, mask, factor, units;
    };
    const Expected expected[] = {{4, 1, 1, 1, 0, 1, 0, 15, 0, 0}, {0, 1, 1, 5, 10, 5, 10, 0, 0, 0}, {0, 1, 1, 5, 10, 5, 10, 0, 1, 2}};
    for (size_t i = 0; i < 3; ++i)
    {
        Tincture::PassState state;
        PropertyIdList referenced;
        Tincture::ConvertPassState(state, static_cast<const Tincture::ParserPass&>(*passes[i]).state, referenced);
        const Expected& e = expected[i];
        EXPECT_EQ(state.depthCompare.value, e.zTest) << i;
        EXPECT_EQ(state.depthWrite.value, e.zWrite) << i;
        EXPECT_EQ(state.cullMode.value, e.cull) << i;
        EXPECT_EQ(state.blend[Tincture::PassState::kSrcColor].value, e.src) << i;
        EXPECT_EQ(state.blend[Tincture::PassState::kDstColor].value, e.dst) << i;
        EXPECT_EQ(state.blend[Tincture::PassState::kSrcAlpha].value, e.srcA) << i;
        EXPECT_EQ(state.blend[Tincture::PassState::kDstAlpha].value, e.dstA) << i;
        EXPECT_EQ(state.blend[Tincture::PassState::kWriteMask].value, e.mask) << i;
        EXPECT_EQ(state.slopeDepthBias.value, e.factor) << i;
        EXPECT_EQ(state.depthBias.value, e.units) << i;
    }
    // A pass without commands anywhere above it has the base scope's state.
    std::unique_ptr<Parsed> plain = Parse(WithPass(""));
    ASSERT_NE(plain->tree, nullptr);
    Tincture::PassState state;
    PropertyIdList referenced;
    Tincture::ConvertPassState(state, FirstPass(*plain).state, referenced);
    EXPECT_EQ(state.depthCompare, FloatOrProperty(4.0f));
    EXPECT_EQ(state.depthWrite, FloatOrProperty(1.0f));
    EXPECT_EQ(state.cullMode, FloatOrProperty(2.0f));
    const float blend[] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(state.blend[i], FloatOrProperty(blend[i])) << i;
    EXPECT_EQ(state.blend[Tincture::PassState::kWriteMask], FloatOrProperty(15.0f));

    const Tincture::ParserPass& third = static_cast<const Tincture::ParserPass&>(*passes[2]);
    EXPECT_EQ(third.state.state.stencil.compare.value, 3.0f);
    EXPECT_EQ(third.state.state.stencil.pass.value, 2.0f);
    EXPECT_EQ(third.state.state.stencilFront.compare.value, 8.0f);
    EXPECT_EQ(static_cast<const Tincture::ParserPass&>(*passes[1]).state.name, "SECOND");
}

TEST(TinctureParse, ProgramBlocksKeepThisRenderersPlatforms)
{
    const std::string text = WithPass("Program \"vp\" { SubProgram \"gles \" { \"two\" } SubProgram \"gles3 \" { \"three\" } "
                                      "SubProgram \"metal \" { \"m\" } SubProgram { \"any\" } }");
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    const GraphicsCapsGLES saved = gles;
    gles.shaderLanguages[0] = "gles3 ";
    gles.shaderLanguageCount = 1;
    std::unique_ptr<Parsed> es3 = Parse(text, 11);
    std::unique_ptr<Parsed> metal = Parse(text, 16);
    gles = saved;
    ASSERT_NE(es3->tree, nullptr);
    ASSERT_NE(metal->tree, nullptr);
    const Tincture::ParserProgram* kept = FirstPass(*es3).programs[kProgramStageVertex];
    ASSERT_EQ(kept->subPrograms.size(), 2u);
    EXPECT_EQ(std::string(kept->subPrograms[0]->code.begin(), kept->subPrograms[0]->code.end()), "three");
    EXPECT_EQ(FirstPass(*metal).programs[kProgramStageVertex]->subPrograms.size(), 4u);

    std::unique_ptr<Parsed> twice = Parse(WithPass("Program \"vp\" { } Program \"vp\" { SubProgram { \"b\" } } Program \"xp\" { }"));
    ASSERT_NE(twice->tree, nullptr);
    EXPECT_TRUE(Has(twice->errors, "Shader program of type 'vp' already exists"));
    EXPECT_TRUE(Has(twice->errors, "Shader program had errors"));
    EXPECT_EQ(FirstPass(*twice).programs[kProgramStageVertex]->subPrograms.size(), 1u);
}

TEST(TinctureParse, SubProgramItems)
{
    std::unique_ptr<Parsed> p = Parse(WithPass(
        "Program \"vp\" { SubProgram { Bind \"tangent\" ATTR3 Keywords { \"SPOT\" } Vector 0 [_A] "
        "ConstBuffer \"CB\" 32 Vector 16 [_B] 3 Matrix 0 [_M] BindCB \"CB\" 2 "
        "SetTexture [_T0] 2D SetTexture [_T1] Cube } }"));
    ASSERT_NE(p->tree, nullptr);
    const Tincture::ParserSubProgram& sub = *FirstPass(*p).programs[kProgramStageVertex]->subPrograms.at(0);
    EXPECT_EQ(sub.bindings.sources[15], 7);
    EXPECT_TRUE(sub.keywords.IsEnabled(0));
    ASSERT_EQ(sub.vectorParams.size(), 1u);
    EXPECT_EQ(sub.vectorParams[0].name, "_A");
    ASSERT_EQ(sub.constantBuffers.size(), 1u);
    EXPECT_EQ(sub.constantBuffers[0].vectors.at(0).count, 3);
    EXPECT_EQ(sub.constantBuffers[0].matrices.size(), 1u);
    ASSERT_EQ(sub.textureParams.size(), 2u);
    EXPECT_EQ(sub.textureParams[1].unit, 1);
    EXPECT_EQ(sub.textureParams[1].sampler, 1);
    EXPECT_EQ(sub.textureParams[1].dimension, 4);
}

TEST(TinctureBuild, BlobRecordsAndTheirWarnings)
{
    ShaderTestDevice device(kGfxRendererMetal);
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(MakeBinaryShaderRecord(0, "blob code"));
    std::vector<uint8_t> blob = MakeSubProgramBlob(records);
    // A record cut short fails to decode.
    std::vector<uint8_t> truncated = MakeSubProgramBlob({std::vector<uint8_t>(records[0].begin(), records[0].begin() + 20)});
    // A table entry whose size reaches past the blob's end.
    std::vector<uint8_t> misSized = MakeSubProgramBlob({records[0]});
    misSized[8] = uint8_t(misSized[8] + 1);
    struct Row
    {
        const std::vector<uint8_t>* blob;
        int index;
        const char* warning;
    };
    const Row rows[] = {{&blob, 4, nullptr},
                        {&blob, 5, "Failed to find expected binary shader data in 'Blobby'."},
                        {&truncated, 0, "Failed to load GpuProgram from binary shader data in 'Blobby'."},
                        {&misSized, 0, "Failed to find expected binary shader data in 'Blobby'."}};
    for (const Row& row : rows)
    {
        Tincture::BlobShaderSource source("Blobby", row.blob->data(), row.blob->size());
        const std::string text = WithPass("Program \"vp\" { SubProgram { \"text code\" GpuProgramIndex " + std::to_string(row.index) +
                                          " } }\nProgram \"fp\" { SubProgram { \"text code\" GpuProgramIndex " +
                                          std::to_string(row.index) + " } }");
        testing::internal::CaptureStdout();
        Built built;
        Build(built, text, &source);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(built.shader, nullptr) << row.index;
        if (row.warning != nullptr)
            EXPECT_NE(log.find(row.warning), std::string::npos) << log;
        else
            EXPECT_EQ(log.find("binary shader data"), std::string::npos) << log;
        EXPECT_EQ(device.lastCreatedCode == "blob code", row.warning == nullptr) << device.lastCreatedCode;
    }
}

TEST(TinctureBuild, NativeShadowVariantsNeedNativeShadowMaps)
{
    ShaderTestDevice device(kGfxRendererOpenGLES3x);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.hasNativeShadowMaps;
    Tincture::ParserProgram program;
    program.subPrograms.push_back(new Tincture::ParserSubProgram);
    program.subPrograms.push_back(new Tincture::ParserSubProgram);
    program.subPrograms[0]->keywords.Enable(ShaderKeywordMap::Create("SHADOWS_NATIVE"));
    for (bool native : {false, true})
    {
        caps.hasNativeShadowMaps = native;
        PropertyIdList referenced;
        Tincture::Program* result =
            Tincture::CreateProgramForStage(program, kProgramStageVertex, -1, referenced, nullptr, kGfxRendererOpenGLES3x);
        EXPECT_EQ(result->GetSubProgramCount(), native ? 2u : 1u);
        result->Release();
    }
    caps.hasNativeShadowMaps = saved;
}

TEST(TinctureBuild, FallbacksUsePassesAndCycles)
{
    ShaderTestDevice device(kGfxRendererMetal);
    TextShaderLibrary library;
    const std::string passes = std::string("SubShader { Pass { Name \"Base\" ") + kTwoPrograms + "} }\n";
    library.texts["Lib"] = "Shader \"Lib\" { " + passes + "}";
    library.texts["CycleA"] = "Shader \"CycleA\" { " + passes + " Fallback \"CycleB\" }";
    library.texts["CycleB"] = "Shader \"CycleB\" { " + passes + " Fallback \"CycleA\" }";
    library.texts["UseA"] = "Shader \"UseA\" { SubShader { UsePass \"UseB/P\" } }";
    library.texts["UseB"] = "Shader \"UseB\" { SubShader { UsePass \"UseA/P\" } }";

    {
        Built self;
        Build(self, "Shader \"Self\" { " + passes + " Fallback \"Self\" }");
        ASSERT_NE(self.shader, nullptr);
        EXPECT_TRUE(Has(self.errors, "can't fallback to the same shader name 'Self'"));
        EXPECT_TRUE(self.shader->GetFallbackName().empty());
    }
    {
        Built upper, lower, noSlash;
        Build(upper, "Shader \"U\" { SubShader { UsePass \"Lib/BASE\" } }");
        Build(lower, "Shader \"L\" { SubShader { UsePass \"Lib/base\" } Fallback Off }");
        Build(noSlash, "Shader \"N\" { SubShader { UsePass \"Lib\" } Fallback Off }");
        ASSERT_NE(upper.shader, nullptr);
        EXPECT_EQ(upper.shader->GetSubShader(0)->GetPassCount(), 1);
        EXPECT_EQ(lower.shader, nullptr);
        EXPECT_TRUE(lower.errors.GetErrors().empty());
        EXPECT_EQ(noSlash.shader, nullptr);
        EXPECT_TRUE(Has(noSlash.errors, "UsePass: unable to separate shader/passname part in 'Lib'", -1));
    }
    {
        // Each chain ends with an error instead of parsing without end.
        Built fallbackCycle, usePassCycle;
        Build(fallbackCycle, library.texts["CycleA"]);
        Build(usePassCycle, library.texts["UseA"]);
        bool reported = false;
        for (const Tincture::ShaderErrorList& errors : library.errors)
            reported = reported || Has(errors, "refers back to itself through fallbacks or UsePass");
        EXPECT_TRUE(reported);
        EXPECT_NE(fallbackCycle.shader, nullptr);
        EXPECT_EQ(usePassCycle.shader, nullptr);
    }
}

TEST(TinctureBuild, UnusableShaders)
{
    ShaderTestDevice device(kGfxRendererMetal);
    struct Row
    {
        std::string text;
        bool parses;
        const char* message;  // null: no message at all
    };
    const Row rows[] = {
        {"Shader \"E\" { #ERROR broken\n }", true, "broken"},
        {"Shader \"N\" { SubShader { Pass { } } }", true, "Shader is not supported on this GPU"},
        {"Shader \"O\" { SubShader { Pass { } } Fallback Off }", true, nullptr},
        {"Shader \"D\" { SubShader { Pass { Tags { \"LightMode\" = \"Deferred\" } } } Fallback Off }", true, nullptr},
        {"\xEF\xBB\xBF", false, "Parse error: syntax error"},
    };
    for (const Row& row : rows)
    {
        Built built;
        Build(built, row.text);
        EXPECT_EQ(built.shader, nullptr) << row.text;
        EXPECT_EQ(built.tree != nullptr, row.parses) << row.text;
        if (row.message != nullptr)
            EXPECT_TRUE(Has(built.errors, row.message)) << row.text;
        else
            EXPECT_TRUE(built.errors.GetErrors().empty()) << row.text;
    }
    Built bom;
    Build(bom, std::string("\xEF\xBB\xBF") + WithPass(kTwoPrograms));
    EXPECT_NE(bom.shader, nullptr);

    Built lit;
    Build(lit, WithPass(std::string("Lighting On ") + kTwoPrograms));
    ASSERT_NE(lit.shader, nullptr);
    EXPECT_EQ(lit.shader->GetSubShader(0)->GetPass(0)->GetTags().at(kShaderTagLightMode), kShaderTagVertex);
}

TEST(TinctureBuild, BuilderShadersReferToNoCycle)
{
    std::string error;
    EXPECT_TRUE(CheckShaderReferences(MakeBuiltinShaders(), error)) << error;
    std::vector<BuiltinShaderContent> cyclic = {{"A", "Shader \"A\" { Fallback \"B\" }", {}, 1},
                                               {"B", "Shader \"B\" { SubShader { UsePass \"A/P\" } }", {}, 2}};
    EXPECT_FALSE(CheckShaderReferences(cyclic, error));
    EXPECT_NE(error.find("refers back to itself"), std::string::npos);
    const std::vector<BuiltinShaderContent> samePath = {{"A", "Shader \"A\" { }", {}, 7}, {"B", "Shader \"B\" { }", {}, 7}};
    EXPECT_FALSE(CheckShaderReferences(samePath, error));
    EXPECT_NE(error.find("share path id 7"), std::string::npos) << error;

    // Dependencies: the named built-in shaders' path ids, each once; a name outside them is refused.
    const std::vector<BuiltinShaderContent> shaders = {
        {"A", "Shader \"A\" { SubShader { UsePass \"B/P\" UsePass \"B/Q\" } Fallback \"C\" }", {}, 1},
        {"B", "Shader \"B\" { }", {}, 2}, {"C", "Shader \"C\" { }", {}, 3},
        {"D", "Shader \"D\" { Fallback \"Elsewhere\" }", {}, 4}};
    std::vector<int64_t> pathIDs;
    EXPECT_TRUE(BuiltinShaderDependencies(shaders, shaders[0], pathIDs, error)) << error;
    EXPECT_EQ(pathIDs, (std::vector<int64_t>{3, 2}));
    pathIDs.clear();
    EXPECT_FALSE(BuiltinShaderDependencies(shaders, shaders[3], pathIDs, error));
    EXPECT_NE(error.find("'Elsewhere'"), std::string::npos) << error;
}
