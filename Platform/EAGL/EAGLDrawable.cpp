#include "Platform/EAGL/EAGLDrawable.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <vector>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

namespace
{
    GLuint BoundRenderbuffer()
    {
        GLint name = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &name);
        return GLuint(name);
    }

    bool CheckCall(EAGLContext* context, uint32_t target, const char* what)
    {
        if (context == nullptr || EAGLContext::CurrentContext() != context)
        {
            ErrorString(FormatString("EAGL: %s needs its context to be current", what).c_str());
            return false;
        }
        if (target != kEAGLRenderbufferTarget)
        {
            ErrorString(FormatString("EAGL: %s accepts only GL_RENDERBUFFER (got 0x%04X)", what, target).c_str());
            return false;
        }
        return true;
    }

    // Reads the renderbuffer through a framebuffer of its own; the caller's bindings come back.
    void ReadBack(const EAGLContext& context, CAEAGLLayer& layer, GLuint renderbuffer)
    {
        const GLenum kReadBinding = 0x8CAA, kReadTarget = 0x8CA8, kDrawTarget = 0x8CA9;  // ES 3 only
        const bool separate = context.GetAPI() >= kEAGLRenderingAPIOpenGLES3;
        GLint width = 0, height = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        if (width <= 0 || height <= 0)
            return;
        GLint previous = 0, previousRead = 0, packAlignment = 4;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        if (separate)
            glGetIntegerv(kReadBinding, &previousRead);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
            layer.StorePresentedPixels(width, height, std::move(pixels));
        }
        else
            ErrorString("EAGL: the presented renderbuffer cannot be read back");
        glDeleteFramebuffers(1, &framebuffer);
        if (separate)
        {
            glBindFramebuffer(kDrawTarget, GLuint(previous));
            glBindFramebuffer(kReadTarget, GLuint(previousRead));
        }
        else
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
}

bool EAGLRenderbufferStorageFromDrawable(EAGLContext* context, uint32_t target, CAEAGLLayer* layer)
{
    if (!CheckCall(context, target, "renderbufferStorage:fromDrawable:"))
        return false;
    const GLuint renderbuffer = BoundRenderbuffer();
    if (renderbuffer == 0)
    {
        ErrorString("EAGL: renderbufferStorage:fromDrawable: without a bound renderbuffer");
        return false;
    }
    if (CAEAGLLayer* holder = CAEAGLLayer::FindByStorage(context, renderbuffer))
        holder->SetStorage(nullptr, 0);
    if (layer == nullptr)
    {
        // The drawable is gone: the renderbuffer keeps no storage.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 0, 0);
        return true;
    }
    const int32_t width = layer->GetDrawableWidth();
    const int32_t height = layer->GetDrawableHeight();
    if (width <= 0 || height <= 0)
    {
        ErrorString("EAGL: renderbufferStorage:fromDrawable: with a layer of no pixels");
        return false;
    }
    const GLenum format = layer->GetColorFormat() == kEAGLColorFormatRGB565 ? GL_RGB565 : GL_RGBA8_OES;
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    if (glGetError() != GL_NO_ERROR)
    {
        ErrorString("EAGL: the drawable's storage could not be allocated");
        return false;
    }
    layer->SetStorage(context, renderbuffer);
    return true;
}

bool EAGLPresentRenderbuffer(EAGLContext* context, uint32_t target)
{
    if (!CheckCall(context, target, "presentRenderbuffer:"))
        return false;
    const GLuint renderbuffer = BoundRenderbuffer();
    CAEAGLLayer* layer = CAEAGLLayer::FindByStorage(context, renderbuffer);
    if (layer == nullptr)
    {
        ErrorString("EAGL: presentRenderbuffer: with a renderbuffer that holds no drawable");
        return false;
    }
    if (layer->IsReadBackOnPresent())
        ReadBack(*context, *layer, renderbuffer);
    layer->CountPresent();
    return true;
}
