// The call layer's clears and draw calls: it picks instanced, base-vertex and patch forms from
// the capabilities and the current program.
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
bool HasGLValue(uint32_t value) { return value != kGLESUnsupported && value != kGLESOutOfTable; }

[[gnu::cold, gnu::noinline]] void ReportRefusedDraw(int32_t topology, int32_t first, int32_t count, int32_t instances,
                                                   const char* what)
{
    ErrorString(FormatString("OpenGL ES: %s refused (topology %d, first %d, count %d, instances %d)", what, topology,
                             first, count, instances).c_str());
}

// Checks a draw's arguments and gives the GL mode of its topology; false after reporting a refused draw.
inline bool CheckDraw(int32_t topology, int32_t first, int32_t count, int32_t instances, const char* what, uint32_t& mode)
{
    mode = GLESTopology(topology);
    if (!HasGLValue(mode) || first < 0 || count < 0 || instances < 0)
    {
        ReportRefusedDraw(topology, first, count, instances, what);
        return false;
    }
    return true;
}
}

void GLESApi::Clear(uint32_t bits, const float color[4], int32_t stencil, float depth)
{
    if (bits == 0)
        return;
    if (bits & GL_COLOR_BUFFER_BIT)
        gl.glClearColor(color[0], color[1], color[2], color[3]);
    if (bits & GL_DEPTH_BUFFER_BIT)
    {
        if (GetGraphicsCaps().gles.hasClearDepthf || gl.glClearDepth == nullptr)
            gl.glClearDepthf(depth);
        else
            gl.glClearDepth(double(depth));
    }
    if (bits & GL_STENCIL_BUFFER_BIT)
        gl.glClearStencil(stencil);
    gl.glClear(bits);
}

uint32_t GLESApi::GetDrawMode(int32_t topology) const
{
    const uint32_t mode = GLESTopology(topology);
    return HasGLValue(mode) && m_ProgramHasTessellation ? uint32_t(GL_PATCHES) : mode;
}

void GLESApi::DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances)
{
    uint32_t topologyMode;
    if (!CheckDraw(topology, first, count, instances, "array draw", topologyMode))
        return;
    const GLenum mode = m_ProgramHasTessellation ? GLenum(GL_PATCHES) : GLenum(topologyMode);
    if (instances > 1 && GetGraphicsCaps().hasInstancing && gl.glDrawArraysInstanced != nullptr)
        gl.glDrawArraysInstanced(mode, first, count, instances);
    else
        gl.glDrawArrays(mode, first, count);
}

void GLESApi::DrawElements(int32_t topology, uintptr_t indexOffset, int32_t count, int32_t baseVertex, int32_t instances)
{
    uint32_t topologyMode;
    if (!CheckDraw(topology, 0, count, instances, "indexed draw", topologyMode))
        return;
    const GLenum mode = m_ProgramHasTessellation ? GLenum(GL_PATCHES) : GLenum(topologyMode);
    const void* indices = reinterpret_cast<const void*>(indexOffset);
    const bool instanced = instances > 1 && GetGraphicsCaps().hasInstancing;
    if (baseVertex != 0 && GetGraphicsCaps().gles.hasDrawBaseVertex && gl.glDrawElementsBaseVertex != nullptr)
    {
        if (instanced && gl.glDrawElementsInstancedBaseVertex != nullptr)
            gl.glDrawElementsInstancedBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, instances, baseVertex);
        else
            gl.glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, indices, baseVertex);
        return;
    }
    // Without base-vertex draws the caller has already offset the attribute pointers.
    if (instanced && gl.glDrawElementsInstanced != nullptr)
        gl.glDrawElementsInstanced(mode, count, GL_UNSIGNED_SHORT, indices, instances);
    else
        gl.glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

void GLESApi::DrawArraysIndirect(int32_t topology, uintptr_t offset)
{
    uint32_t unusedMode;
    if (!CheckDraw(topology, 0, 0, 0, "indirect draw", unusedMode))
        return;
    if (!GetGraphicsCaps().gles.hasDrawIndirect || gl.glDrawArraysIndirect == nullptr)
    {
        ErrorString("OpenGL ES: indirect draws are not supported by this context");
        return;
    }
    gl.glDrawArraysIndirect(GLESTopology(topology), reinterpret_cast<const void*>(offset));
}

void GLESApi::DrawTransformFeedback(int32_t topology, int32_t count)
{
    uint32_t unusedMode;
    if (!CheckDraw(topology, 0, count, 1, "transform feedback draw", unusedMode))
        return;
    if (!GetGraphicsCaps().hasTransformFeedback || gl.glBeginTransformFeedback == nullptr)
    {
        ErrorString("OpenGL ES: transform feedback is not supported by this context");
        return;
    }
    gl.glBeginTransformFeedback(GLESTopology(topology));
    DrawArrays(topology, 0, count, 1);
    gl.glEndTransformFeedback();
}

void GLESApi::Flush(int32_t mode)
{
    if (mode == 0)
        gl.glFlush();
    else if (mode == 1)
        gl.glFinish();
}
