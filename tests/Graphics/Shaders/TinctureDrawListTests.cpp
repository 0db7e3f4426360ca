// One sequence of draws, the content builder's quad mesh drawn with the builder's built-in shaders
// (several passes, states, matrices and index ranges), through the Metal device over the stand-in
// and through the OpenGL ES device on Mesa: what each back end hands to its API is read back into
// one device-neutral draw list (topology, index range, base vertex, the pass whose programs are
// bound, blending and colour mask, depth test and write, culling, stencil), and the two lists are equal.
// The same for level0's frame: the camera's clear and the two cubes with their "Unlit/Color" materials.
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "tests/Graphics/Shaders/Level0FrameDrawing.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
// One draw as both back ends can describe it. Names rather than API numbers, so that a difference
// reads plainly in a failure.
struct DrawRecord
{
    std::string pass;  // "<shader>#<pass>" whose programs are bound
    std::string topology;
    uint64_t firstIndex = 0, indexCount = 0;
    int64_t baseVertex = 0;
    std::string blend;  // "off" or "<source>,<destination>"
    uint32_t colorMask = 15;
    std::string depthTest;
    bool depthWrite = false;
    std::string cull;
    std::string stencil;  // "off" or "<compare>,<pass operation>"

    std::string Describe() const
    {
        std::ostringstream s;
        s << pass << " " << topology << " [" << firstIndex << ", +" << indexCount << ") base " << baseVertex << " blend " << blend
          << " mask " << colorMask << " depth " << depthTest << (depthWrite ? " write" : " keep") << " cull " << cull
          << " stencil " << stencil;
        return s.str();
    }
};

std::vector<std::string> Describe(const std::vector<DrawRecord>& draws)
{
    std::vector<std::string> lines;
    for (const DrawRecord& d : draws)
        lines.push_back(d.Describe());
    return lines;
}

// Compare functions in Metal's order (GL's are 0x200 plus the same number).
const char* const kCompareNames[8] = {"never", "less", "equal", "lessequal", "greater", "notequal", "greaterequal", "always"};
const char* const kStencilOperationNames[8] = {"keep", "zero", "replace", "incrsat", "decrsat", "invert", "incrwrap", "decrwrap"};
const char* CompareName(uint64_t metal) { return metal < 8 ? kCompareNames[metal] : "?"; }

std::string BlendFactorName(uint64_t metalFactor)
{
    static const char* const kNames[11] = {"zero", "one", "srccolor", "oneminussrccolor", "srcalpha", "oneminussrcalpha",
                                           "dstcolor", "oneminusdstcolor", "dstalpha", "oneminusdstalpha", "srcalphasaturate"};
    return metalFactor < 11 ? kNames[metalFactor] : "?";
}

// A GL blend factor as the Metal factor of the same meaning.
uint64_t MetalFactorOfGL(GLint factor)
{
    switch (factor)
    {
        case GL_ZERO: return 0;
        case GL_ONE: return 1;
        case GL_SRC_COLOR: return 2;
        case GL_ONE_MINUS_SRC_COLOR: return 3;
        case GL_SRC_ALPHA: return 4;
        case GL_ONE_MINUS_SRC_ALPHA: return 5;
        case GL_DST_COLOR: return 6;
        case GL_ONE_MINUS_DST_COLOR: return 7;
        case GL_DST_ALPHA: return 8;
        case GL_ONE_MINUS_DST_ALPHA: return 9;
        case GL_SRC_ALPHA_SATURATE: return 10;
        default: return 99;
    }
}

uint64_t MetalStencilOperationOfGL(GLint op)
{
    switch (op)
    {
        case GL_KEEP: return 0;
        case GL_ZERO: return 1;
        case GL_REPLACE: return 2;
        case GL_INCR: return 3;
        case GL_DECR: return 4;
        case GL_INVERT: return 5;
        case GL_INCR_WRAP: return 6;
        case GL_DECR_WRAP: return 7;
        default: return 99;
    }
}

// Blending that passes the source through is no blending.
std::string BlendName(bool enabled, uint64_t source, uint64_t destination)
{
    if (!enabled || (source == 1 && destination == 0))
        return "off";
    return BlendFactorName(source) + "," + BlendFactorName(destination);
}

// A stencil test that always passes and keeps everything is no stencil test.
std::string StencilName(bool enabled, uint64_t compare, uint64_t fail, uint64_t depthFail, uint64_t pass)
{
    if (!enabled || (compare == 7 && fail == 0 && depthFail == 0 && pass == 0))
        return "off";
    return std::string(CompareName(compare)) + "," + (pass < 8 ? kStencilOperationNames[pass] : "?");
}

// The draws of the sequence: which pass of which shader, with which material colour, world offset
// and index ranges (the quad's six indices whole or in two halves).
struct SceneStep
{
    const char* shader;
    int32_t pass;
    float x;
    bool split;
};
const SceneStep kScene[] = {
    {"Unlit/Color", 0, -0.5f, false},
    {"Internal-ErrorShader", 0, 0.25f, true},
    {"Hidden/Internal-Clear", 3, 0.0f, false},  // colour and depth written, depth always passes, no culling
    {"Hidden/Internal-Clear", 6, 0.0f, true},   // depth and stencil written, no colour
    {"Unlit/Color", 0, 0.5f, true},
};

// The builder's shaders parsed and built for one renderer, and a label for each program they made.
class SceneShaders
{
public:
    explicit SceneShaders(int32_t renderer)
    {
        for (const BuiltinShaderContent& content : MakeBuiltinShaders())
        {
            m_Blobs.push_back(content.blob);
            Tincture::BlobShaderSource source(content.name.c_str(), m_Blobs.back().data(), m_Blobs.back().size());
            std::vector<int32_t> dependencies;
            Tincture::ParserShader* tree = nullptr;
            Tincture::ShaderErrorList errors;
            Tincture::ParsedShader* shader = Tincture::ParseAndBuildShader(content.text.data(), content.text.size(), dependencies, 0,
                                                                           tree, errors, renderer, &source);
            Tincture::DestroyParserShader(tree);
            EXPECT_FALSE(errors.HasErrors()) << content.name;
            if (shader == nullptr)
                continue;
            m_Shaders[content.name] = shader;
            for (int32_t p = 0; p < shader->GetSubShader(0)->GetPassCount(); ++p)
                for (int32_t stage : {int32_t(kProgramStageVertex), int32_t(kProgramStageFragment)})
                    if (Tincture::Program* program = shader->GetSubShader(0)->GetPass(p)->GetState().GetProgram(stage))
                    {
                        Tincture::SubProgram* sub = program->GetSubProgramAt(0);
                        sub->CreateGpuProgram();
                        m_Labels[sub->GetGpuProgram()] = content.name + "#" + std::to_string(p);
                    }
        }
    }
    ~SceneShaders()
    {
        for (auto& entry : m_Shaders)
            VEXEL_DELETE(entry.second, kMemShader);
    }
    Tincture::ParsedShader* Get(const char* name) const
    {
        auto found = m_Shaders.find(name);
        return found != m_Shaders.end() ? found->second : nullptr;
    }
    // The label of the program whose key (a GL program name, a Metal function) matches.
    template<class Key> std::string LabelOf(Key key) const
    {
        for (const auto& entry : m_Labels)
            if (KeyOf(entry.first, key))
                return entry.second;
        return "<unknown program>";
    }

private:
    static bool KeyOf(const GpuProgram* program, uint32_t glProgram)
    {
        // The fragment stage's program is empty on OpenGL ES: the vertex stage's holds both.
        return glProgram != 0 && program->GetKind() == kGLESKindGlslProgram &&
               static_cast<const GlslGpuProgramGLES*>(program)->GetGLProgram() == glProgram;
    }
    static bool KeyOf(const GpuProgram* program, const MetalFunction* function)
    {
        return program->GetKind() == kGpuProgramKindMetal && static_cast<const GpuProgramMetal*>(program)->GetFunction() == function;
    }

    std::vector<std::vector<uint8_t>> m_Blobs;
    std::map<std::string, Tincture::ParsedShader*> m_Shaders;
    std::map<const GpuProgram*, std::string> m_Labels;
};

// Runs the sequence on the current device.
void DrawScene(GfxDevice& device, const SceneShaders& shaders, Mesh& quad, int32_t width, int32_t height)
{
    device.SetViewport(RectInt{0, 0, width, height});
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Matrix4x4f identity;
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    const SubMesh sub = quad.GetSubMesh(0, false);
    for (const SceneStep& step : kScene)
    {
        Tincture::ParsedShader* shader = shaders.Get(step.shader);
        ASSERT_NE(shader, nullptr) << step.shader;
        Matrix4x4f world;
        world.SetTranslate(Vector3f(step.x, 0.0f, 0.0f));
        device.SetWorldMatrix(world);
        ShaderPropertySheet material;
        material.SetVector(PropertyNameToID("_Color"), Vector4f(step.x, 1.0f, 0.5f, 1.0f));
        GlobalShaderState context;
        const ChannelAssigns* channels = shader->GetSubShader(0)->GetPass(step.pass)->ApplyPass(0, &material, context, shader, step.pass);
        ASSERT_NE(channels, nullptr) << step.shader;
        MeshBuffers buffers;
        ASSERT_TRUE(quad.PrepareDrawBuffers(device, buffers, channels->sourceMask));
        DrawRange ranges[2];
        for (DrawRange& range : ranges)
        {
            range.topology = kPrimitiveTriangles;
            range.vertexCount = quad.GetVertexCount();
        }
        ranges[0].firstIndexByte = sub.firstByte;
        ranges[0].indexCount = step.split ? 3 : sub.indexCount;
        ranges[1].firstIndexByte = sub.firstByte + 6;
        ranges[1].indexCount = sub.indexCount - 3;
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, ranges, step.split ? 2 : 1, buffers.declaration,
                           *channels);
    }
}

// ---- The OpenGL ES side: the state GL holds at each draw call ------------------------------------

std::vector<DrawRecord> g_GLDraws;
const SceneShaders* g_GLShaders = nullptr;
EntryPointsGLES g_RealGL;

void RecordGLDraw(GLenum mode, GLsizei count, const void* indices, GLint baseVertex)
{
    const EntryPointsGLES& gl = g_RealGL;
    DrawRecord d;
    GLint program = 0;
    gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    d.pass = g_GLShaders->LabelOf(uint32_t(program));
    d.topology = mode == GL_TRIANGLES ? "triangles" : "other";
    d.firstIndex = uint64_t(reinterpret_cast<uintptr_t>(indices)) / 2;
    d.indexCount = uint64_t(count);
    d.baseVertex = baseVertex;
    GLint source = 0, destination = 0;
    gl.glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    gl.glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    d.blend = BlendName(gl.glIsEnabled(GL_BLEND) == GL_TRUE, MetalFactorOfGL(source), MetalFactorOfGL(destination));
    GLint mask[4] = {};
    gl.glGetIntegerv(GL_COLOR_WRITEMASK, mask);
    d.colorMask = (mask[0] ? 8u : 0u) | (mask[1] ? 4u : 0u) | (mask[2] ? 2u : 0u) | (mask[3] ? 1u : 0u);
    // Without the depth test GL neither tests nor writes depth.
    const bool depthTest = gl.glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    GLint func = GL_ALWAYS;
    GLint write = GL_FALSE;
    gl.glGetIntegerv(GL_DEPTH_FUNC, &func);
    gl.glGetIntegerv(GL_DEPTH_WRITEMASK, &write);
    d.depthTest = depthTest ? CompareName(uint64_t(func - GL_NEVER)) : "always";
    d.depthWrite = depthTest && write != 0;
    GLint cull = GL_BACK;
    gl.glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    d.cull = gl.glIsEnabled(GL_CULL_FACE) != GL_TRUE ? "none" : cull == GL_FRONT ? "front" : "back";
    GLint stencilFunc = GL_ALWAYS, fail = GL_KEEP, depthFail = GL_KEEP, pass = GL_KEEP;
    gl.glGetIntegerv(GL_STENCIL_FUNC, &stencilFunc);
    gl.glGetIntegerv(GL_STENCIL_FAIL, &fail);
    gl.glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    gl.glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
    d.stencil = StencilName(gl.glIsEnabled(GL_STENCIL_TEST) == GL_TRUE, uint64_t(stencilFunc - GL_NEVER), MetalStencilOperationOfGL(fail),
                            MetalStencilOperationOfGL(depthFail), MetalStencilOperationOfGL(pass));
    g_GLDraws.push_back(d);
}

void GL_APIENTRY DrawElementsRecorded(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    RecordGLDraw(mode, count, indices, 0);
    g_RealGL.glDrawElements(mode, count, type, indices);
}

void GL_APIENTRY DrawElementsBaseVertexRecorded(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
{
    RecordGLDraw(mode, count, indices, base);
    g_RealGL.glDrawElementsBaseVertex(mode, count, type, indices, base);
}

int32_t QueryES3() { return 3; }

// ---- The Metal side: the stand-in's recorded draws -----------------------------------------------

std::vector<DrawRecord> MetalDraws(const SceneShaders& shaders)
{
    std::vector<DrawRecord> draws;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
        for (const MetalRecordedDraw& draw : pass.draws)
        {
            const MetalPipelineSnapshot* pipeline = MetalStandInPipelineSnapshot(draw.pipeline);
            if (pipeline == nullptr)
                continue;
            DrawRecord d;
            const std::string vertex = shaders.LabelOf(pipeline->vertex), fragment = shaders.LabelOf(pipeline->fragment);
            d.pass = vertex == fragment ? vertex : vertex + "+" + fragment;
            d.topology = draw.primitive == kMetalPrimitiveTypeTriangle ? "triangles" : "other";
            d.firstIndex = draw.first / 2;
            d.indexCount = draw.count;
            // A base vertex moves the first stream's buffer offset by whole vertices.
            const uint64_t stride = pipeline->hasLayout[1] ? pipeline->layouts[1].stride : 0;
            d.baseVertex = stride != 0 ? int64_t(draw.vertexBuffers[1].offset / stride) : 0;
            const MetalPipelineSnapshot::Color& color = pipeline->colors[0];
            d.blend = BlendName(color.blendingEnabled, color.sourceRGBBlendFactor, color.destinationRGBBlendFactor);
            // The write mask is part of the pipeline only with blending; without it every channel is written.
            d.colorMask = color.blendingEnabled ? uint32_t(color.writeMask) : 15u;
            const MetalDepthStencilSnapshot* ds = MetalStandInDepthStencilSnapshot(draw.depthStencil);
            d.depthTest = ds != nullptr ? CompareName(ds->depthCompareFunction) : "always";
            d.depthWrite = ds != nullptr && ds->depthWriteEnabled;
            d.cull = draw.cullMode == kMetalCullModeBack ? "back" : draw.cullMode == kMetalCullModeFront ? "front" : "none";
            d.stencil = ds != nullptr ? StencilName(ds->front.present, ds->front.compare, ds->front.fail, ds->front.depthFail, ds->front.pass)
                                      : "off";
            draws.push_back(d);
        }
    return draws;
}

// Draws through `draw` on the fixture's Metal device and on an OpenGL ES 3 device on Mesa (a
// display of the same size with its own depth-stencil buffer), each with the builder's shaders built
// for it and the mesh `makeMesh` gives, and answers the two draw lists.
typedef std::function<void(GfxDevice&, const SceneShaders&, Mesh&)> SceneDraw;

class TinctureDrawList : public MetalDeviceTest
{
protected:
    void DrawBoth(Mesh* (*makeMesh)(), const SceneDraw& draw, std::vector<DrawRecord>& metal, std::vector<DrawRecord>& gles)
    {
        ASSERT_TRUE(EAGLIsAvailable());
        {
            SetGfxDevice(device.get());
            SceneShaders shaders(kGfxRendererMetal);
            Mesh* mesh = makeMesh();
            ASSERT_NE(mesh, nullptr);
            Frame();
            MetalStandInClearRecording();
            draw(*device, shaders, *mesh);
            FinishFrame();
            metal = MetalDraws(shaders);
            Object::DeleteObject(mesh);
            MetalStandInClearRecording();
        }
        SetGfxDevice(nullptr);

        EAGLContext* context = EAGLContext::Create(EAGLRenderingAPI(3));
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(context));
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery(&QueryES3);
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        GfxDeviceGLES* gl = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(gl->SetDefaultSurfacesOwnFramebuffer(kWidth, kHeight));
        {
            SceneShaders shaders(gl->GetRenderer());
            Mesh* mesh = makeMesh();
            g_GLShaders = &shaders;
            g_GLDraws.clear();
            g_RealGL = gl->GetApi().gl;
            gl->GetApi().gl.glDrawElements = &DrawElementsRecorded;
            gl->GetApi().gl.glDrawElementsBaseVertex = &DrawElementsBaseVertexRecorded;
            gl->BeginFrame();
            draw(*gl, shaders, *mesh);
            gl->EndFrame();
            gl->GetApi().gl = g_RealGL;
            EXPECT_EQ(gl->GetApi().gl.glGetError(), GLenum(GL_NO_ERROR));
            gles = g_GLDraws;
            g_GLShaders = nullptr;
            Object::DeleteObject(mesh);
        }
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        EAGLContext::Destroy(context);
    }
};
}

TEST_F(TinctureDrawList, TheBuiltinShadersDrawTheSameListThroughTheMetalAndTheGLESDevice)
{
    std::vector<DrawRecord> metal, gles;
    DrawBoth(&MakeBuiltinQuadMesh,
             [](GfxDevice& device, const SceneShaders& shaders, Mesh& quad) { DrawScene(device, shaders, quad, kWidth, kHeight); },
             metal, gles);

    // Eight draws: one range, two, one, two and two.
    ASSERT_EQ(metal.size(), 8u);
    EXPECT_EQ(Describe(metal), Describe(gles));
    // The list says what the scene asked for, not only that the two agree.
    EXPECT_EQ(metal[0].pass, "Unlit/Color#0");
    EXPECT_EQ(metal[0].indexCount, 6u);
    EXPECT_EQ(metal[0].depthTest, "lessequal");
    EXPECT_TRUE(metal[0].depthWrite);
    EXPECT_EQ(metal[0].cull, "back");
    EXPECT_EQ(metal[2].firstIndex, 3u);
    EXPECT_EQ(metal[3].pass, "Hidden/Internal-Clear#3");
    EXPECT_EQ(metal[3].depthTest, "always");
    EXPECT_EQ(metal[3].cull, "none");
    EXPECT_EQ(metal[4].pass, "Hidden/Internal-Clear#6");
    EXPECT_EQ(metal[4].colorMask, 0u);
    EXPECT_EQ(metal[4].stencil, "always,replace");
}

TEST_F(TinctureDrawList, Level0sFrameDrawsTheSameListThroughTheMetalAndTheGLESDevice)
{
    std::vector<DrawRecord> metal, gles;
    DrawBoth(&MakeBuiltinCubeMesh,
             [](GfxDevice& device, const SceneShaders& shaders, Mesh& cube) {
                 Tincture::ParsedShader* unlit = shaders.Get("Unlit/Color");
                 ASSERT_NE(unlit, nullptr);
                 level0test::DrawLevel0Frame(device, *unlit, cube, kWidth, kHeight);
             },
             metal, gles);
    // One draw per cube, far first, each the whole cube through its own material's pass.
    ASSERT_EQ(metal.size(), std::size(CubeScene::kCubes));
    EXPECT_EQ(Describe(metal), Describe(gles));
    Mesh* cube = MakeBuiltinCubeMesh();
    ASSERT_NE(cube, nullptr);
    const SubMesh subMesh = cube->GetSubMesh(0, false);
    Object::DeleteObject(cube);
    for (const DrawRecord& draw : metal)
    {
        EXPECT_EQ(draw.pass, "Unlit/Color#0");
        EXPECT_EQ(draw.topology, "triangles");
        EXPECT_EQ(draw.firstIndex, subMesh.firstByte / 2);
        EXPECT_EQ(draw.indexCount, subMesh.indexCount);
        EXPECT_EQ(draw.depthTest, "lessequal");
        EXPECT_TRUE(draw.depthWrite);
        EXPECT_EQ(draw.cull, "back");
        EXPECT_EQ(draw.blend, "off");
    }
}
