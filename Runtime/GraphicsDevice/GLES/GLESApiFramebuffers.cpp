// The call layer's framebuffer routines: names, binding, completeness checks with their report,
// renderbuffers, draw buffers and blits.
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/ContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

uint32_t GLESApi::GenFramebuffer()
{
    GLuint name = 0;
    gl.glGenFramebuffers(1, &name);
    return name;
}

void GLESApi::BindFramebuffer(int32_t index, uint32_t name)
{
    index &= 1;
    // Not tied to the cache-valid flag: the context reset writes -1 into both bindings instead.
    if (m_BoundFramebuffer[index] == name)
        return;
    GLenum target = GL_FRAMEBUFFER;
    if (GetGraphicsCaps().gles.hasMultisampleResolve)
        target = index == 0 ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER;
    if (target == GL_FRAMEBUFFER)
        m_BoundFramebuffer[0] = m_BoundFramebuffer[1] = name;
    else
        m_BoundFramebuffer[index] = name;
    gl.glBindFramebuffer(target, name);
}

void GLESApi::DeleteFramebuffer(uint32_t& name, uint32_t replacement)
{
    if (!IsGLESObject(name))
        return;
    if (replacement == name)
        replacement = 0;
    if (m_BoundFramebuffer[0] == name)
        BindFramebuffer(0, replacement);
    if (m_BoundFramebuffer[1] == name)
        BindFramebuffer(1, replacement);
    gl.glDeleteFramebuffers(1, &name);
    name = kGLESNoObject;
}

namespace
{
const char* FramebufferStatusText(GLenum status)
{
    switch (status)
    {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
        case 0x8CDA: return "INCOMPLETE_FORMATS";
        case 0x8CDB: return "INCOMPLETE_DRAW_BUFFER";
        case 0x8CDC: return "INCOMPLETE_READ_BUFFER";
        case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
        default: return "unknown error";
    }
}
}

bool GLESApi::CheckFramebuffer(uint32_t name, bool report)
{
    const uint32_t previous = m_BoundFramebuffer[0];
    BindFramebuffer(0, name);
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && report)
    {
        std::string message =
            FormatString("OPENGL ERROR, framebuffer fail: %s\nDetailed description:\n", FramebufferStatusText(status));
        auto describe = [&](GLenum attachment, const std::string& label) {
            GLint type = GL_NONE, value = 0;
            gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            if (type == GL_NONE)
                return;
            gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &value);
            message += FormatString("%s Type:%s Value:%d\n", label.c_str(),
                                    type == GL_RENDERBUFFER ? "GL_RENDERBUFFER" : type == GL_TEXTURE ? "GL_TEXTURE" : "GL_NONE",
                                    value);
        };
        // Framebuffer 0 has no attachment objects to describe (and querying it is an error on ES).
        if (name != 0)
        {
            for (int32_t i = 0; i < GetGraphicsCaps().maxMRTs; ++i)
                describe(GLenum(GL_COLOR_ATTACHMENT0 + i), FormatString("GL_COLOR_ATTACHMENT%d", i));
            describe(GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT");
            describe(GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT");
        }
        ErrorString(message.c_str());
    }
    BindFramebuffer(0, previous);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

uint32_t GLESApi::CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height)
{
    GLuint name = 0;
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    const GLenum internal = m_Formats.Row(row).internalFormat;
    if (samples > 1 && GetGraphicsCaps().hasMultiSample && gl.glRenderbufferStorageMultisample != nullptr)
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

void GLESApi::DeleteRenderbuffer(uint32_t& name)
{
    if (!IsGLESObject(name))
        return;
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.glDeleteRenderbuffers(1, &name);
    name = kGLESNoObject;
}

uint32_t GenFramebufferGLES(GLESApi& api) { return api.GenFramebuffer(); }
uint32_t GetBoundFramebufferGLES(const GLESApi& api, int32_t index) { return api.GetBoundFramebuffer(index); }
void BindFramebufferGLES(GLESApi& api, int32_t index, uint32_t name) { api.BindFramebuffer(index, name); }
void DeleteFramebufferGLES(GLESApi& api, uint32_t& name, uint32_t replacement) { api.DeleteFramebuffer(name, replacement); }
bool CheckFramebufferGLES(GLESApi& api, uint32_t name, bool report) { return api.CheckFramebuffer(name, report); }
uint32_t CreateRenderbufferGLES(GLESApi& api, int32_t samples, int32_t row, int32_t width, int32_t height)
{
    return api.CreateRenderbuffer(samples, row, width, height);
}
void DeleteRenderbufferGLES(GLESApi& api, uint32_t& name) { api.DeleteRenderbuffer(name); }

void DrawBuffersGLES(GLESApi& api, uint32_t, int32_t count, const uint32_t* buffers)
{
    if (count <= 0 || buffers == nullptr)
        return;
    if ((count > 1 || IsGLESLevel(api.GetLevel())) && api.gl.glDrawBuffers != nullptr)
        api.gl.glDrawBuffers(count, buffers);
    else if (api.gl.glDrawBuffer != nullptr)
        api.gl.glDrawBuffer(buffers[0]);
}

namespace
{
GLenum ReadBufferValue(int32_t index)
{
    if (index == kGLESReadBufferNone)
        return GL_NONE;
    if (index == kGLESReadBufferBack)
        return GL_BACK;
    if (index >= kGLESReadBufferColor0 && index < kGLESReadBufferColor0 + 8)
        return GLenum(GL_COLOR_ATTACHMENT0 + (index - kGLESReadBufferColor0));
    return GL_NONE;
}

GLbitfield BlitMask(int32_t index)
{
    static const GLbitfield kMasks[4] = {GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT,
                                         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
    return index >= 0 && index < 4 ? kMasks[index] : 0;
}
}

void BlitFramebufferGLES(GLESApi& api, uint32_t source, int32_t readBuffer, uint32_t destination, uint32_t intermediate,
                         int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight, int32_t dstX, int32_t dstY,
                         int32_t dstWidth, int32_t dstHeight, int32_t maskIndex)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLbitfield mask = BlitMask(maskIndex);
    if (mask == 0 || api.gl.glBlitFramebuffer == nullptr)
    {
        ErrorString("OpenGL ES: framebuffer blit is not available or has an unknown mask");
        return;
    }
    const bool scaled = srcWidth != dstWidth || srcHeight != dstHeight;
    const uint32_t previousRead = api.GetBoundFramebuffer(1);
    const uint32_t previousDraw = api.GetBoundFramebuffer(0);
    api.BindFramebuffer(0, source);
    GLint samples = 0;
    api.gl.glGetIntegerv(GL_SAMPLES, &samples);
    if (caps.gles.rebindAfterSampleQuery)
    {
        api.BindFramebuffer(1, previousRead);
        api.BindFramebuffer(0, previousDraw);
    }
    const bool scaledResolve = scaled && samples > 1;
    bool twoPasses = scaledResolve && !caps.gles.hasBlitScaled;
    GLenum filter = scaled ? GL_LINEAR : GL_NEAREST;
    if (scaledResolve && caps.gles.hasBlitScaled)
        filter = 0x90BA;  // GL_SCALED_RESOLVE_FASTEST_EXT
    if (twoPasses && !IsGLESObject(intermediate))
    {
        // A scaled resolve without the extension needs the intermediate target; without one it is refused.
        ErrorString("OpenGL ES: a scaled resolve needs an intermediate framebuffer");
        api.BindFramebuffer(1, previousRead);
        api.BindFramebuffer(0, previousDraw);
        return;
    }
    GLint previousReadBuffer = GL_NONE;
    if (readBuffer != kGLESReadBufferKeep)
        api.gl.glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);
    api.BindFramebuffer(1, source);
    if (readBuffer != kGLESReadBufferKeep && api.gl.glReadBuffer != nullptr)
        api.gl.glReadBuffer(source == 0 ? GL_BACK : ReadBufferValue(readBuffer));
    if (!twoPasses)
    {
        api.BindFramebuffer(0, destination);
        api.gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth,
                                 dstY + dstHeight, mask, filter);
    }
    else
    {
        api.BindFramebuffer(0, intermediate);
        api.gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, srcX, srcY, srcX + srcWidth,
                                 srcY + srcHeight, mask, GL_NEAREST);
        api.BindFramebuffer(1, intermediate);
        api.BindFramebuffer(0, destination);
        api.gl.glBlitFramebuffer(srcX, srcY, srcX + srcWidth, srcY + srcHeight, dstX, dstY, dstX + dstWidth,
                                 dstY + dstHeight, mask, GL_LINEAR);
    }
    api.BindFramebuffer(1, previousRead);
    if (readBuffer != kGLESReadBufferKeep && api.gl.glReadBuffer != nullptr)
        api.gl.glReadBuffer(GLenum(previousReadBuffer));
    api.BindFramebuffer(0, previousDraw);
}

void CopyFramebufferGLES(GLESApi& api, uint32_t source, int32_t readBuffer, uint32_t destination, int32_t width,
                         int32_t height, int32_t maskIndex)
{
    if (!GetGraphicsCaps().gles.hasFramebufferBlit)
        return;
    BlitFramebufferGLES(api, source, readBuffer, destination, 0, 0, 0, width, height, 0, 0, width, height, maskIndex);
}
