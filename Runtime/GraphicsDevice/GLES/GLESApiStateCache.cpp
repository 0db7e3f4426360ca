// The call layer's fixed-function state: cached enables, stencil, cull, wireframe and patch size,
// vertex arrays and attribute pointers, framebuffer bit queries and the full reset of a context's
// cached state.
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
constexpr GLenum kGLLine = 0x1B01, kGLFill = 0x1B02, kGLFrontAndBack = 0x0408;
constexpr GLenum kGLCoverageSamplesNV = 0x8ED4, kGLCoverageBuffersNV = 0x8ED3;
}

void GLESApi::Enable(GLESCapability cap)
{
    if (cap < 0 || cap >= kGLESCapCount || (m_CacheValid && IsEnabled(cap)))
        return;
    m_Enabled |= uint64_t(1) << cap;
    gl.glEnable(GLESCapabilityValue(cap));
}

void GLESApi::Disable(GLESCapability cap)
{
    if (cap < 0 || cap >= kGLESCapCount || (m_CacheValid && !IsEnabled(cap)))
        return;
    m_Enabled &= ~(uint64_t(1) << cap);
    gl.glDisable(GLESCapabilityValue(cap));
}

int32_t GLESApi::GetInteger(uint32_t name)
{
    GLint value = 0;
    gl.glGetIntegerv(name, &value);
    return value;
}

void GLESApi::QueryFramebufferBits(int32_t bits[10])
{
    for (int32_t i = 0; i < 10; ++i)
        bits[i] = 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    bits[0] = GetInteger(GL_RED_BITS);
    bits[1] = GetInteger(GL_GREEN_BITS);
    bits[2] = GetInteger(GL_BLUE_BITS);
    bits[3] = GetInteger(GL_ALPHA_BITS);
    bits[4] = GetInteger(GL_DEPTH_BITS);
    if (caps.hasStencil)
        bits[5] = GetInteger(GL_STENCIL_BITS);
    if (caps.hasMultiSample)
    {
        bits[6] = GetInteger(GL_SAMPLES);
        bits[7] = GetInteger(GL_SAMPLE_BUFFERS);
    }
    if (caps.gles.hasNVCoverageSample)
    {
        bits[8] = GetInteger(kGLCoverageSamplesNV);
        bits[9] = GetInteger(kGLCoverageBuffersNV);
    }
}

void GLESApi::SetStencilState(const GfxStencilStateGLES* state, int32_t reference)
{
    if (state == nullptr)
        return;
    // Stencil objects are immutable and shared by equal descriptors, so the pointer identifies the state.
    if (state == m_StencilState && reference == m_StencilReference)
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    const GfxStencilStateDesc& d = state->desc;
    if (d.stencilEnable)
        Enable(kGLESCapStencilTest);
    else
        Disable(kGLESCapStencilTest);
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.glStencilFuncSeparate(GL_FRONT, state->frontFunction, reference, d.readMask);
        gl.glStencilOpSeparate(GL_FRONT, state->frontFail, state->frontDepthFail, state->frontPass);
        gl.glStencilFuncSeparate(GL_BACK, state->backFunction, reference, d.readMask);
        gl.glStencilOpSeparate(GL_BACK, state->backFail, state->backDepthFail, state->backPass);
    }
    else
    {
        gl.glStencilFunc(state->frontFunction, reference, d.readMask);
        gl.glStencilOp(state->frontFail, state->frontDepthFail, state->frontPass);
    }
    gl.glStencilMask(d.writeMask);
}

void GLESApi::SetCullMode(int32_t mode)
{
    if (mode < 0 || mode > 2 || (m_CacheValid && mode == m_CullMode))
        return;
    m_CullMode = mode;
    if (mode == 0)
    {
        Disable(kGLESCapCullFace);
        return;
    }
    gl.glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
    Enable(kGLESCapCullFace);
}

void GLESApi::SetWireframe(bool on)
{
    // GL ES has no polygon modes.
    if (!GetGraphicsCaps().gles.isCore || gl.glPolygonMode == nullptr)
        return;
    if (m_CacheValid && m_Wireframe == int32_t(on))
        return;
    m_Wireframe = on ? 1 : 0;
    if (on)
        Enable(kGLESCapPolygonOffsetLine);
    else
        Disable(kGLESCapPolygonOffsetLine);
    gl.glPolygonMode(kGLFrontAndBack, on ? kGLLine : kGLFill);
}

void GLESApi::SetPatchVertices(int32_t count)
{
    if (gl.glPatchParameteri == nullptr || (m_CacheValid && count == m_PatchVertices))
        return;
    m_PatchVertices = count;
    gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

uint32_t GLESApi::GenVertexArray()
{
    if (gl.glGenVertexArrays == nullptr)
        return 0;
    GLuint name = 0;
    gl.glGenVertexArrays(1, &name);
    return name;
}

void GLESApi::DeleteVertexArray(uint32_t& name)
{
    if (!IsGLESObject(name) || gl.glDeleteVertexArrays == nullptr)
        return;
    if (m_VertexArray == name)
        m_VertexArray = kGLESNoObject;
    TouchVertexAttribs();
    gl.glDeleteVertexArrays(1, &name);
    name = 0;
}

void GLESApi::TouchVertexAttribs()
{
    // One counter for every call layer of the process: an epoch is never seen on two devices.
    static uint32_t s_Epoch = 1;
    m_AttribEpoch = ++s_Epoch;
}

void GLESApi::BindVertexArray(uint32_t name)
{
    if (gl.glBindVertexArray == nullptr || (m_CacheValid && m_VertexArray == name))
        return;
    m_VertexArray = name;
    TouchVertexAttribs();
    gl.glBindVertexArray(name);
}

bool GLESApi::IsVertexArray(uint32_t name)
{
    return gl.glIsVertexArray != nullptr && gl.glIsVertexArray(name) == GL_TRUE;
}

namespace
{
uint8_t VertexFormatKey(int32_t kind, int32_t components, int32_t format)
{
    static const uint8_t kFormatBits[kGLESVertexFormatCount] = {0, 16, 48, 32, 64};
    const uint8_t componentBits = components == 0 ? 3 : uint8_t((components - 1) * 4);
    return uint8_t(kind + componentBits + kFormatBits[format]);
}
}

void GLESApi::SetVertexAttrib(int32_t location, uint32_t buffer, int32_t kind, int32_t components, int32_t format,
                              int32_t stride, uint64_t offset)
{
    const int32_t locations = GetGraphicsCaps().gles.maxVertexAttribs < kGLESVertexAttribCount
                                  ? GetGraphicsCaps().gles.maxVertexAttribs : int32_t(kGLESVertexAttribCount);
    if (location < 0 || location >= locations || components < 1 || components > 4 || format < 0 ||
        format >= kGLESVertexFormatCount || kind < 0 || stride < 0)
    {
        ErrorString(FormatString("OpenGL ES: vertex attribute %d refused (kind %d, %d components, format %d, stride %d)",
                                 location, kind, components, format, stride).c_str());
        return;
    }
    const uint32_t bit = 1u << location;
    if (!m_CacheValid || (m_EnabledAttribs & bit) == 0)
    {
        gl.glEnableVertexAttribArray(GLuint(location));
        m_EnabledAttribs |= bit;
        TouchVertexAttribs();
    }
    const GLESVertexAttribRecord record{offset, stride, buffer, VertexFormatKey(kind > 2 ? 0 : kind, components, format)};
    if (m_CacheValid && m_Attribs[location] == record)
        return;
    m_Attribs[location] = record;
    TouchVertexAttribs();
    const GLenum type = GLESVertexComponentType(format);
    if (!m_CacheValid || m_BoundBuffer[kGLESTargetArray] != buffer)
    {
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        m_BoundBuffer[kGLESTargetArray] = buffer;
    }
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(offset));
    if (kind == 0 || kind == 1)
        gl.glVertexAttribPointer(GLuint(location), components, type, kind == 1 ? GL_TRUE : GL_FALSE, stride, pointer);
    else if (kind == 2 && gl.glVertexAttribIPointer != nullptr)
        gl.glVertexAttribIPointer(GLuint(location), components, type, stride, pointer);
}

void GLESApi::DisableVertexAttrib(int32_t location)
{
    if (location < 0 || location >= kGLESVertexAttribCount)
        return;
    const uint32_t bit = 1u << location;
    if (m_CacheValid && (m_EnabledAttribs & bit) == 0)
        return;
    m_EnabledAttribs &= ~bit;
    TouchVertexAttribs();
    gl.glDisableVertexAttribArray(GLuint(location));
}

void GLESApi::ResetContextState()
{
    m_CacheValid = false;
    ForgetBuiltinMatrices();
    TouchVertexAttribs();
    if (gl.glBindFramebuffer == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& g = caps.gles;
    const bool core = IsGLCoreLevel(m_Level);
    m_Context = EAGLContext::CurrentContext();
    m_Enabled = 0;

    Disable(kGLESCapDepthTest);
    Disable(kGLESCapBlend);
    Disable(kGLESCapStencilTest);
    Disable(kGLESCapPolygonOffsetFill);
    Disable(kGLESCapScissorTest);
    if (g.hasSRGBWriteControl)
        Disable(kGLESCapFramebufferSRGB);
    Enable(kGLESCapDither);
    if (core && caps.hasMultiSample)
        Enable(kGLESCapMultisample);
    if (g.useDesktopContextState)
        Enable(kGLESCapTextureCubeMapSeamless);

    m_StencilState = nullptr;
    m_StencilReference = -1;
    gl.glDepthFunc(GL_NEVER);
    gl.glDepthMask(GL_FALSE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GLenum(GL_FRONT), GLenum(GL_BACK)})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 0, 0xFF);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(0xFF);
    SetCullMode(2);
    gl.glFrontFace(GL_CW);
    if (core)
        SetWireframe(false);

    const int32_t units = caps.maxTextureUnits < kGLESTextureUnitCount ? caps.maxTextureUnits : int32_t(kGLESTextureUnitCount);
    for (uint32_t& sampler : m_UnitSampler)
        sampler = kGLESNoObject;
    if (g.hasSamplerObjects)
        for (int32_t u = 0; u < units; ++u)
            BindSampler(u, 0);

    for (uint32_t& bound : m_BoundBuffer)
        bound = kGLESNoObject;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (g.hasQueryBufferObject)
        gl.glBindBuffer(GLESBufferTargetValue(kGLESTargetQuery), 0);
    if (g.hasIndirectParameters)
        gl.glBindBuffer(GLESBufferTargetValue(kGLESTargetParameter), 0);
    if (g.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (g.hasCopyBuffer)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    auto resetPoints = [this](uint32_t* cache, int32_t cacheSize, int32_t limit, GLenum target) {
        for (int32_t p = 0; p < cacheSize && p < limit; ++p)
        {
            cache[p] = kGLESNoObject;
            gl.glBindBufferBase(target, GLuint(p), 0);
        }
    };
    if (g.hasUniformBuffer)
        resetPoints(m_UniformBuffers, kGLESUniformBindingCount, g.maxUniformBufferBindings, GL_UNIFORM_BUFFER);
    m_PatchVertices = -1;
    if (caps.hasTransformFeedback)
        resetPoints(m_TransformFeedbackBuffers, kGLESTransformFeedbackBindingCount, g.maxTransformFeedbackBuffers,
                    GL_TRANSFORM_FEEDBACK_BUFFER);
    if (caps.hasComputeShaders)
    {
        resetPoints(m_ShaderStorageBuffers, kGLESShaderStorageBindingCount, g.maxShaderStorageBufferBindings,
                    GL_SHADER_STORAGE_BUFFER);
        resetPoints(m_AtomicCounterBuffers, kGLESAtomicCounterBindingCount, g.maxAtomicCounterBufferBindings,
                    GL_ATOMIC_COUNTER_BUFFER);
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_CurrentProgram = 0;
    m_ProgramHasTessellation = 0;
    gl.glUseProgram(0);

    m_ActiveUnit = -1;
    for (int32_t u = units - 1; u >= 0; --u)
    {
        m_UnitTexture[u] = 0;
        BindTextureOnUnit(u, 0, 2);
    }

    if (core || IsGLES3Level(m_Level))
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_BoundFramebuffer[0] = m_BoundFramebuffer[1] = kGLESNoObject;
    BindFramebuffer(0, m_ContextDefaultFramebuffer);
    BindFramebuffer(1, 0);

    m_VertexArray = m_ContextVertexArray;
    if (g.useVertexArrayObjects)
    {
        m_VertexArray = kGLESNoObject;
        BindVertexArray(m_ContextVertexArray);
    }

    const int32_t attribs = g.maxVertexAttribs < kGLESVertexAttribCount ? g.maxVertexAttribs : int32_t(kGLESVertexAttribCount);
    for (int32_t a = 0; a < attribs; ++a)
        gl.glDisableVertexAttribArray(GLuint(a));
    m_EnabledAttribs = 0;
    for (GLESVertexAttribRecord& record : m_Attribs)
        record = GLESVertexAttribRecord{};

    gl.glGetIntegerv(GL_VIEWPORT, m_Viewport);
    m_CacheValid = true;
}
