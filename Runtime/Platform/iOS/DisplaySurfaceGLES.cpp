#include "Runtime/Platform/iOS/DisplaySurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/Platform/iOS/ShellInterface/DisplaySurfaceGL.h"

namespace
{
    // GL's targets for the display framebuffer kinds.
    GLenum FramebufferTarget(DisplayFramebufferKind kind) { return kind == kDisplayReadFramebuffer ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER; }

    class DisplaySurfaceOperationsGLES final : public DisplaySurfaceGL
    {
    public:
        uint32_t GetError() override
        {
            const EntryPointsGLES* gl = Table();
            return gl != nullptr && gl->glGetError != nullptr ? gl->glGetError() : 0;
        }

        uint32_t GenRenderbuffer() override
        {
            GLuint name = 0;
            if (const EntryPointsGLES* gl = Table())
                gl->glGenRenderbuffers(1, &name);
            return name;
        }

        void DeleteRenderbuffer(uint32_t renderbuffer) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glDeleteRenderbuffers(1, &renderbuffer);
        }

        void BindRenderbuffer(uint32_t renderbuffer) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        }

        void RenderbufferStorage(uint32_t format, int32_t width, int32_t height) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        }

        bool RenderbufferStorageMultisample(int32_t samples, uint32_t format, int32_t width, int32_t height) override
        {
            const EntryPointsGLES* gl = Table();
            if (gl == nullptr || gl->glRenderbufferStorageMultisample == nullptr)
                return false;
            gl->glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
            return true;
        }

        uint32_t GenFramebuffer() override
        {
            GLuint name = 0;
            if (const EntryPointsGLES* gl = Table())
                gl->glGenFramebuffers(1, &name);
            return name;
        }

        void DeleteFramebuffer(uint32_t framebuffer) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glDeleteFramebuffers(1, &framebuffer);
        }

        void AttachRenderbuffer(DisplayAttachment attachment, uint32_t renderbuffer) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GLenum(attachment), GL_RENDERBUFFER, renderbuffer);
        }

        void AttachTexture(uint32_t texture) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }

        bool InvalidateFramebuffer(DisplayFramebufferKind kind, int count, const DisplayAttachment* attachments) override
        {
            const EntryPointsGLES* gl = Table();
            if (gl == nullptr || gl->glInvalidateFramebuffer == nullptr || count < 0 || (count > 0 && attachments == nullptr))
                return false;
            static_assert(sizeof(DisplayAttachment) == sizeof(GLenum));
            gl->glInvalidateFramebuffer(FramebufferTarget(kind), count, reinterpret_cast<const GLenum*>(attachments));
            return true;
        }

        bool BlitColor(int32_t width, int32_t height) override
        {
            const EntryPointsGLES* gl = Table();
            if (gl == nullptr || gl->glBlitFramebuffer == nullptr)
                return false;
            gl->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            return true;
        }

        bool ResolveMultisample() override
        {
            const EntryPointsGLES* gl = Table();
            if (gl == nullptr || gl->glResolveMultisampleFramebuffer == nullptr)
                return false;
            gl->glResolveMultisampleFramebuffer();
            return true;
        }

        uint32_t GenTexture() override
        {
            GLuint name = 0;
            if (const EntryPointsGLES* gl = Table())
                gl->glGenTextures(1, &name);
            return name;
        }

        void DeleteTexture(uint32_t texture) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glDeleteTextures(1, &texture);
        }

        uint32_t GetBoundTexture() override
        {
            GLint bound = 0;
            if (const EntryPointsGLES* gl = Table())
                gl->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            return uint32_t(bound);
        }

        void BindTexture(uint32_t texture) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glBindTexture(GL_TEXTURE_2D, texture);
        }

        void SetLinearClampSampling() override
        {
            const EntryPointsGLES* gl = Table();
            if (gl == nullptr)
                return;
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }

        void AllocateTexture(int32_t width, int32_t height) override
        {
            if (const EntryPointsGLES* gl = Table())
                gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }

    private:
        static const EntryPointsGLES* Table()
        {
            const GLESApi* api = GetCurrentGLESApi();
            return api != nullptr ? &api->gl : nullptr;
        }
    };
}

DisplaySurfaceGL& GetDisplaySurfaceGLES()
{
    static DisplaySurfaceOperationsGLES operations;
    return operations;
}
