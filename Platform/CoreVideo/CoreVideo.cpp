#include "Platform/CoreVideo/CoreVideo.h"
#include <GLES2/gl2.h>
#include <atomic>
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/Metal/MetalApi.h"

namespace
{
    std::atomic<int64_t> s_LiveObjects{0};
    const uint32_t kGLBGRA = 0x80E1;  // GL_BGRA_EXT
    const size_t kMaximumSide = 16384;

    struct GLCalls
    {
        void (*genTextures)(GLsizei, GLuint*) = nullptr;
        void (*deleteTextures)(GLsizei, const GLuint*) = nullptr;
        void (*bindTexture)(GLenum, GLuint) = nullptr;
        void (*getIntegerv)(GLenum, GLint*) = nullptr;
        void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
        void (*pixelStorei)(GLenum, GLint) = nullptr;
        bool ok = false;
    };

    const GLCalls& GL()
    {
        static const GLCalls calls = [] {
            GLCalls c;
            c.genTextures = reinterpret_cast<decltype(c.genTextures)>(EAGLGetLibraryProcAddress("glGenTextures"));
            c.deleteTextures = reinterpret_cast<decltype(c.deleteTextures)>(EAGLGetLibraryProcAddress("glDeleteTextures"));
            c.bindTexture = reinterpret_cast<decltype(c.bindTexture)>(EAGLGetLibraryProcAddress("glBindTexture"));
            c.getIntegerv = reinterpret_cast<decltype(c.getIntegerv)>(EAGLGetLibraryProcAddress("glGetIntegerv"));
            c.texImage2D = reinterpret_cast<decltype(c.texImage2D)>(EAGLGetLibraryProcAddress("glTexImage2D"));
            c.pixelStorei = reinterpret_cast<decltype(c.pixelStorei)>(EAGLGetLibraryProcAddress("glPixelStorei"));
            c.ok = c.genTextures && c.deleteTextures && c.bindTexture && c.getIntegerv && c.texImage2D && c.pixelStorei;
            return c;
        }();
        return calls;
    }

    // Runs `work` with the cache's context current, then puts the caller's context back.
    template<class Work> void InContext(EAGLContext* context, Work work)
    {
        EAGLContext* previous = EAGLContext::CurrentContext();
        if (previous != context)
            EAGLContext::SetCurrentContext(context);
        work();
        if (previous != context)
            EAGLContext::SetCurrentContext(previous);
    }

    void DeleteNames(EAGLContext* context, std::vector<uint32_t>& names)
    {
        if (names.empty() || !GL().ok)
            return;
        InContext(context, [&] { GL().deleteTextures(GLsizei(names.size()), names.data()); });
        names.clear();
    }
}

CVObject::CVObject() { s_LiveObjects.fetch_add(1, std::memory_order_relaxed); }
CVObject::~CVObject() { s_LiveObjects.fetch_sub(1, std::memory_order_relaxed); }

void CVObject::Release()
{
    if (--m_RetainCount == 0)
        delete this;
}

int64_t CVLiveObjectCount() { return s_LiveObjects.load(std::memory_order_relaxed); }

CVReturn CVPixelBufferCreate(void*, size_t width, size_t height, OSType pixelFormat, const CVPixelBufferAttributes* attributes, CVPixelBuffer** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (width == 0 || height == 0 || width > kMaximumSide || height > kMaximumSide)
        return kCVReturnInvalidArgument;
    if (pixelFormat != kCVPixelFormatType_32BGRA)
        return kCVReturnInvalidPixelFormat;
    CVPixelBuffer* buffer = new CVPixelBuffer();
    buffer->m_Width = width;
    buffer->m_Height = height;
    buffer->m_Format = pixelFormat;
    if (attributes != nullptr)
        buffer->m_Attributes = *attributes;
    buffer->m_Bytes.assign(width * height * 4, 0);
    *out = buffer;
    return kCVReturnSuccess;
}

// ---- OpenGL ES -------------------------------------------------------------------------------

CVReturn CVOpenGLESTextureCacheCreate(void*, const void*, EAGLContext* context, const void*, CVOpenGLESTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (context == nullptr || !GL().ok)
        return kCVReturnInvalidArgument;
    CVOpenGLESTextureCache* cache = new CVOpenGLESTextureCache();
    cache->m_Context = context;
    *out = cache;
    return kCVReturnSuccess;
}

CVOpenGLESTextureCache::~CVOpenGLESTextureCache()
{
    DeleteNames(m_Context, m_Released);
    DeleteNames(m_Context, m_Live);
}

CVOpenGLESTexture::~CVOpenGLESTexture()
{
    if (m_Cache != nullptr)
    {
        std::vector<uint32_t>& live = m_Cache->m_Live;
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i] == m_Name)
            {
                live.erase(live.begin() + std::ptrdiff_t(i));
                m_Cache->m_Released.push_back(m_Name);
                break;
            }
        m_Cache->Release();
    }
    CFRelease(m_Buffer);
}

CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache* cache, CVPixelBuffer* buffer, const void*, uint32_t target,
                                                      int32_t internalFormat, int32_t width, int32_t height, uint32_t format, uint32_t type,
                                                      size_t planeIndex, CVOpenGLESTexture** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (cache == nullptr || buffer == nullptr || planeIndex != 0)
        return kCVReturnInvalidArgument;
    if (!buffer->GetAttributes().openGLESCompatibility)
        return kCVReturnPixelBufferNotOpenGLCompatible;
    if (target != GL_TEXTURE_2D || internalFormat != GL_RGBA || format != kGLBGRA || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0 ||
        size_t(width) != buffer->GetWidth() || size_t(height) != buffer->GetHeight())
        return kCVReturnInvalidArgument;

    // The device samples the BGRA memory as RGBA; here the rows are swizzled into an RGBA upload.
    std::vector<uint8_t> rgba(buffer->GetBaseAddress(), buffer->GetBaseAddress() + buffer->GetBytesPerRow() * buffer->GetHeight());
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    GLuint name = 0;
    InContext(cache->m_Context, [&] {
        GLint bound = 0;
        GL().getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        GL().genTextures(1, &name);
        GL().bindTexture(GL_TEXTURE_2D, name);
        GL().pixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GL().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        GL().bindTexture(GL_TEXTURE_2D, GLuint(bound));
    });
    if (name == 0)
        return kCVReturnAllocationFailed;
    CVOpenGLESTexture* texture = new CVOpenGLESTexture();
    texture->m_Cache = cache;
    cache->Retain();
    texture->m_Buffer = buffer;
    buffer->Retain();
    texture->m_Name = name;
    texture->m_Target = target;
    cache->m_Live.push_back(name);
    *out = texture;
    return kCVReturnSuccess;
}

void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, uint64_t)
{
    if (cache != nullptr)
        DeleteNames(cache->m_Context, cache->m_Released);
}

// ---- Metal -----------------------------------------------------------------------------------

CVReturn CVMetalTextureCacheCreate(void*, const void*, MetalDevice* device, const void*, CVMetalTextureCache** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (device == nullptr)
        return kCVReturnInvalidArgument;
    CVMetalTextureCache* cache = new CVMetalTextureCache();
    MetalAssign(cache->m_Device, device);
    *out = cache;
    return kCVReturnSuccess;
}

CVMetalTextureCache::~CVMetalTextureCache() { MetalRelease(m_Device); }

CVMetalTexture::~CVMetalTexture()
{
    MetalRelease(m_Texture);
    CFRelease(m_Buffer);
}

CVReturn CVMetalTextureCacheCreateTextureFromImage(void*, CVMetalTextureCache* cache, CVPixelBuffer* buffer, const void*, uint32_t pixelFormat,
                                                   size_t width, size_t height, size_t planeIndex, CVMetalTexture** out)
{
    if (out == nullptr)
        return kCVReturnInvalidArgument;
    *out = nullptr;
    if (cache == nullptr || buffer == nullptr || planeIndex != 0)
        return kCVReturnInvalidArgument;
    if (!buffer->GetAttributes().metalCompatibility)
        return kCVReturnPixelBufferNotMetalCompatible;
    if (pixelFormat != kMetalPixelFormatBGRA8Unorm || width != buffer->GetWidth() || height != buffer->GetHeight())
        return kCVReturnInvalidArgument;
    static const MetalClass kDescriptorClass(MetalClass::kTextureDescriptor, "MTLTextureDescriptor");
    MetalTextureDescriptor* descriptor = kDescriptorClass.newAs<MetalTextureDescriptor>();
    descriptor->setPixelFormat(kMetalPixelFormatBGRA8Unorm);
    descriptor->setWidth(width);
    descriptor->setHeight(height);
    MetalTexture* native = cache->GetDevice()->newTextureWithDescriptor(descriptor);
    descriptor->release();
    if (native == nullptr)
        return kCVReturnAllocationFailed;
    const MetalRegion region{{0, 0, 0}, {width, height, 1}};
    native->replaceRegion(region, 0, 0, buffer->GetBaseAddress(), buffer->GetBytesPerRow(), 0);
    CVMetalTexture* texture = new CVMetalTexture();
    texture->m_Texture = native;
    texture->m_Buffer = buffer;
    buffer->Retain();
    *out = texture;
    return kCVReturnSuccess;
}
