// What a back end hands to its API at each draw, read back into one device-neutral draw list
// (topology, index range, base vertex, the pass whose programs are bound, blending and colour mask,
// depth test and write, culling, stencil), so that a frame drawn through the Metal device over the
// stand-in and through the OpenGL ES device on Mesa can be compared. The Metal side reads the
// stand-in's recorded draws; the GL side records the state GL holds at each draw call of an
// OpenGL ES 3 device made for the purpose (GLESDrawListDevice). Programs are named "<shader>#<pass>"
// by the labels a test gives them.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Metal/GpuProgramMetal.h"

namespace drawlist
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

inline std::vector<std::string> Describe(const std::vector<DrawRecord>& draws)
{
    std::vector<std::string> lines;
    for (const DrawRecord& d : draws)
        lines.push_back(d.Describe());
    return lines;
}

// Compare functions in Metal's order (GL's are 0x200 plus the same number).
inline const char* const kCompareNames[8] = {"never", "less", "equal", "lessequal", "greater", "notequal", "greaterequal", "always"};
inline const char* const kStencilOperationNames[8] = {"keep", "zero", "replace", "incrsat", "decrsat", "invert", "incrwrap", "decrwrap"};
inline const char* CompareName(uint64_t metal) { return metal < 8 ? kCompareNames[metal] : "?"; }

inline std::string BlendFactorName(uint64_t metalFactor)
{
    static const char* const kNames[11] = {"zero", "one", "srccolor", "oneminussrccolor", "srcalpha", "oneminussrcalpha",
                                           "dstcolor", "oneminusdstcolor", "dstalpha", "oneminusdstalpha", "srcalphasaturate"};
    return metalFactor < 11 ? kNames[metalFactor] : "?";
}

// A GL blend factor as the Metal factor of the same meaning.
inline uint64_t MetalFactorOfGL(GLint factor)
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

inline uint64_t MetalStencilOperationOfGL(GLint op)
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
inline std::string BlendName(bool enabled, uint64_t source, uint64_t destination)
{
    if (!enabled || (source == 1 && destination == 0))
        return "off";
    return BlendFactorName(source) + "," + BlendFactorName(destination);
}

// A stencil test that always passes and keeps everything is no stencil test.
inline std::string StencilName(bool enabled, uint64_t compare, uint64_t fail, uint64_t depthFail, uint64_t pass)
{
    if (!enabled || (compare == 7 && fail == 0 && depthFail == 0 && pass == 0))
        return "off";
    return std::string(CompareName(compare)) + "," + (pass < 8 ? kStencilOperationNames[pass] : "?");
}

// The name of each GPU program a test knows, found by what a back end binds (a GL program name, a
// Metal function).
class ProgramLabels
{
public:
    void Add(const GpuProgram* program, const std::string& label)
    {
        if (program != nullptr)
            m_Labels[program] = label;
    }
    // Every GPU program the shader's first sub-shader has made so far, as "<name>#<pass>".
    void AddMadePrograms(Tincture::ParsedShader& shader, const std::string& name)
    {
        Tincture::SubShader* sub = shader.GetSubShader(0);
        for (int32_t p = 0; sub != nullptr && p < sub->GetPassCount(); ++p)
            for (int32_t stage : {int32_t(kProgramStageVertex), int32_t(kProgramStageFragment)})
                if (Tincture::Program* program = sub->GetPass(p)->GetState().GetProgram(stage))
                    for (size_t i = 0; i < program->GetSubProgramCount(); ++i)
                        Add(program->GetSubProgramAt(i)->GetGpuProgram(), name + "#" + std::to_string(p));
    }
    // The programs every shader asset in memory has made so far, under the shader's name.
    void AddLoadedShaders()
    {
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjects(Shader::kClassID, shaders, false);
        for (Object* object : shaders)
            if (Tincture::ParsedShader* parsed = static_cast<Shader*>(object)->GetParsedForm())
                AddMadePrograms(*parsed, object->GetName());
    }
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

    std::map<const GpuProgram*, std::string> m_Labels;
};

// ---- The Metal side: the stand-in's recorded draws -----------------------------------------------

inline std::vector<DrawRecord> MetalDraws(const ProgramLabels& labels)
{
    std::vector<DrawRecord> draws;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
        for (const MetalRecordedDraw& draw : pass.draws)
        {
            const MetalPipelineSnapshot* pipeline = MetalStandInPipelineSnapshot(draw.pipeline);
            if (pipeline == nullptr)
                continue;
            DrawRecord d;
            const std::string vertex = labels.LabelOf(pipeline->vertex), fragment = labels.LabelOf(pipeline->fragment);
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

// ---- The OpenGL ES side: the state GL holds at each draw call ------------------------------------

// An OpenGL ES 3 device on Mesa, current, on a context of its own with a width x height display of
// its own framebuffer (with depth and stencil). Between BeginRecording and EndRecording every
// indexed draw's GL state is recorded, with the program GL has bound; Draws names the programs.
class GLESDrawListDevice
{
public:
    GLESDrawListDevice(int32_t width, int32_t height)
    {
        if (!EAGLIsAvailable())
        {
            ADD_FAILURE() << "EGL surfaceless platform (Mesa) cannot be initialised";
            return;
        }
        m_Context = EAGLContext::Create(EAGLRenderingAPI(3));
        if (m_Context == nullptr || !EAGLContext::SetCurrentContext(m_Context))
        {
            ADD_FAILURE() << "no OpenGL ES 3 context";
            return;
        }
        SetGLESSelectedRenderingAPI(3);
        SetGfxRenderingAPIQuery([]() -> int32_t { return 3; });
        SetGfxDeviceFactory(&CreateGfxDeviceGLES);
        m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        EXPECT_NE(m_Device, nullptr);
        if (m_Device != nullptr && !m_Device->SetDefaultSurfacesOwnFramebuffer(width, height))
        {
            ADD_FAILURE() << "the display's framebuffer could not be made";
            m_Device = nullptr;
        }
    }
    ~GLESDrawListDevice()
    {
        if (IsGfxDeviceCreated())
            DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
        if (m_Context != nullptr)
            EAGLContext::Destroy(m_Context);
    }
    GLESDrawListDevice(const GLESDrawListDevice&) = delete;
    GLESDrawListDevice& operator=(const GLESDrawListDevice&) = delete;

    GfxDeviceGLES* Device() const { return m_Device; }

    void BeginRecording()
    {
        s_Recorded.clear();
        s_RealGL = m_Device->GetApi().gl;
        m_Device->GetApi().gl.glDrawElements = &DrawElementsRecorded;
        m_Device->GetApi().gl.glDrawElementsBaseVertex = &DrawElementsBaseVertexRecorded;
    }
    void EndRecording()
    {
        m_Device->GetApi().gl = s_RealGL;
        EXPECT_EQ(m_Device->GetApi().gl.glGetError(), GLenum(GL_NO_ERROR));
    }
    // The draws recorded, their programs named by the labels.
    std::vector<DrawRecord> Draws(const ProgramLabels& labels) const
    {
        std::vector<DrawRecord> draws;
        for (const Recorded& recorded : s_Recorded)
        {
            draws.push_back(recorded.draw);
            draws.back().pass = labels.LabelOf(recorded.program);
        }
        return draws;
    }

private:
    struct Recorded
    {
        uint32_t program;
        DrawRecord draw;
    };
    static void Record(GLenum mode, GLsizei count, const void* indices, GLint baseVertex)
    {
        const EntryPointsGLES& gl = s_RealGL;
        Recorded r;
        GLint program = 0;
        gl.glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        r.program = uint32_t(program);
        DrawRecord& d = r.draw;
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
        d.stencil = StencilName(gl.glIsEnabled(GL_STENCIL_TEST) == GL_TRUE, uint64_t(stencilFunc - GL_NEVER),
                                MetalStencilOperationOfGL(fail), MetalStencilOperationOfGL(depthFail), MetalStencilOperationOfGL(pass));
        s_Recorded.push_back(r);
    }
    static void GL_APIENTRY DrawElementsRecorded(GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        Record(mode, count, indices, 0);
        s_RealGL.glDrawElements(mode, count, type, indices);
    }
    static void GL_APIENTRY DrawElementsBaseVertexRecorded(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base)
    {
        Record(mode, count, indices, base);
        s_RealGL.glDrawElementsBaseVertex(mode, count, type, indices, base);
    }

    static inline std::vector<Recorded> s_Recorded;
    static inline EntryPointsGLES s_RealGL;
    EAGLContext* m_Context = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
};
}
