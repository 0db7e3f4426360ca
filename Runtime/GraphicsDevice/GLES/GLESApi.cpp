#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/RenderTextureFormatsGLES.h"
#include <dlfcn.h>
#include <cstring>
#include <mutex>
#include "Platform/EAGL/EAGLContext.h"
#include "Runtime/Foundation/CommandLine/CommandLine.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
GLESApi* g_CurrentApi = nullptr;

}

GLESApi* GetCurrentGLESApi() { return g_CurrentApi; }
void SetCurrentGLESApi(GLESApi* api) { g_CurrentApi = api; }

void* GetGLESProcAddress(const char* name)
{
    static std::once_flag once;
    static void* self = nullptr;
    std::call_once(once, [] { self = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL); });
    if (name == nullptr)
        return nullptr;
    void* entry = self != nullptr ? dlsym(self, name) : nullptr;
    // The GL ES library may be loaded without being a direct dependency of the image.
    return entry != nullptr ? entry : EAGLGetLibraryProcAddress(name);
}

GLESApi::GLESApi()
{
    m_Context = EAGLContext::CurrentContext();
    for (int32_t& d : m_UnitDimension)
        d = 2;
}

GLESApi::~GLESApi()
{
    if (g_CurrentApi == this)
        g_CurrentApi = nullptr;
}

void* GLESApi::ExtensionEntry(const char* extension, const char* name) const
{
    // EGL hands out a stub for any name: only ask for names of extensions the context offers.
    return HasExtension(extension) ? EAGLGetExtensionProcAddress(name) : nullptr;
}

void GLESApi::LoadEntryPoints(int32_t level)
{
    gl = EntryPointsGLES();
#define GLES_LOAD_CORE(name, type, core) \
    if (core) gl.name = reinterpret_cast<type>(GetGLESProcAddress(#name));
    GLES_ENTRY_POINTS(GLES_LOAD_CORE)
#undef GLES_LOAD_CORE

    // Fills an empty slot from an extension entry when the extension is offered.
#define GLES_FALLBACK(slot, extension, name) \
    if (gl.slot == nullptr) gl.slot = reinterpret_cast<decltype(gl.slot)>(ExtensionEntry(extension, name));
    GLES_FALLBACK(glPatchParameteri, "GL_OES_tessellation_shader", "glPatchParameteriOES")
    GLES_FALLBACK(glPatchParameteri, "GL_EXT_tessellation_shader", "glPatchParameteriEXT")
    GLES_FALLBACK(glPatchParameterfv, "GL_OES_tessellation_shader", "glPatchParameterfvOES")
    GLES_FALLBACK(glPatchParameterfv, "GL_EXT_tessellation_shader", "glPatchParameterfvEXT")
    GLES_FALLBACK(glBufferStorage, "GL_EXT_buffer_storage", "glBufferStorageEXT")

    // The EXT renderbuffer multisample call pairs with the EXT render-to-texture attach; it replaces
    // the core one only when that extension is really there.
    if (void* ms = ExtensionEntry("GL_EXT_multisampled_render_to_texture", "glRenderbufferStorageMultisampleEXT"))
        gl.glRenderbufferStorageMultisample = reinterpret_cast<decltype(gl.glRenderbufferStorageMultisample)>(ms);
    GLES_FALLBACK(glFramebufferTexture2DMultisample, "GL_EXT_multisampled_render_to_texture",
                  "glFramebufferTexture2DMultisampleEXT")
    GLES_FALLBACK(glRenderbufferStorageMultisample, "GL_IMG_multisampled_render_to_texture",
                  "glRenderbufferStorageMultisampleIMG")
    GLES_FALLBACK(glFramebufferTexture2DMultisample, "GL_IMG_multisampled_render_to_texture",
                  "glFramebufferTexture2DMultisampleIMG")
    GLES_FALLBACK(glRenderbufferStorageMultisample, "GL_APPLE_framebuffer_multisample",
                  "glRenderbufferStorageMultisampleAPPLE")
    GLES_FALLBACK(glResolveMultisampleFramebuffer, "GL_APPLE_framebuffer_multisample",
                  "glResolveMultisampleFramebufferAPPLE")
    GLES_FALLBACK(glRenderbufferStorageMultisample, "GL_NV_framebuffer_multisample",
                  "glRenderbufferStorageMultisampleNV")

    if (IsGLESLevel(level))
    {
        GLES_FALLBACK(glDebugMessageControl, "GL_KHR_debug", "glDebugMessageControlKHR")
        GLES_FALLBACK(glDebugMessageCallback, "GL_KHR_debug", "glDebugMessageCallbackKHR")
        GLES_FALLBACK(glDebugMessageInsert, "GL_KHR_debug", "glDebugMessageInsertKHR")
        GLES_FALLBACK(glObjectLabel, "GL_KHR_debug", "glObjectLabelKHR")
        GLES_FALLBACK(glGetObjectLabel, "GL_KHR_debug", "glGetObjectLabelKHR")
        GLES_FALLBACK(glPushDebugGroup, "GL_KHR_debug", "glPushDebugGroupKHR")
        GLES_FALLBACK(glPopDebugGroup, "GL_KHR_debug", "glPopDebugGroupKHR")
    }
    else if (IsGLCoreLevel(level))
    {
#define GLES_CORE_DEBUG(slot) \
    if (gl.slot == nullptr) gl.slot = reinterpret_cast<decltype(gl.slot)>(GetGLESProcAddress(#slot));
        GLES_CORE_DEBUG(glDebugMessageControl) GLES_CORE_DEBUG(glDebugMessageCallback)
        GLES_CORE_DEBUG(glDebugMessageInsert) GLES_CORE_DEBUG(glObjectLabel) GLES_CORE_DEBUG(glGetObjectLabel)
        GLES_CORE_DEBUG(glPushDebugGroup) GLES_CORE_DEBUG(glPopDebugGroup)
#undef GLES_CORE_DEBUG
    }
    GLES_FALLBACK(glDebugMessageControl, "GL_ARB_debug_output", "glDebugMessageControlARB")
    GLES_FALLBACK(glDebugMessageCallback, "GL_ARB_debug_output", "glDebugMessageCallbackARB")
    GLES_FALLBACK(glDebugMessageInsert, "GL_ARB_debug_output", "glDebugMessageInsertARB")
    GLES_FALLBACK(glPushGroupMarkerEXT, "GL_EXT_debug_marker", "glPushGroupMarkerEXT")
    GLES_FALLBACK(glPopGroupMarkerEXT, "GL_EXT_debug_marker", "glPopGroupMarkerEXT")
    GLES_FALLBACK(glLabelObjectEXT, "GL_EXT_debug_label", "glLabelObjectEXT")
    GLES_FALLBACK(glGetObjectLabelEXT, "GL_EXT_debug_label", "glGetObjectLabelEXT")

    GLES_FALLBACK(glGenQueries, "GL_EXT_disjoint_timer_query", "glGenQueriesEXT")
    GLES_FALLBACK(glDeleteQueries, "GL_EXT_disjoint_timer_query", "glDeleteQueriesEXT")
    GLES_FALLBACK(glBeginQuery, "GL_EXT_disjoint_timer_query", "glBeginQueryEXT")
    GLES_FALLBACK(glEndQuery, "GL_EXT_disjoint_timer_query", "glEndQueryEXT")
    GLES_FALLBACK(glQueryCounter, "GL_EXT_disjoint_timer_query", "glQueryCounterEXT")
    GLES_FALLBACK(glGetQueryObjectui64v, "GL_EXT_disjoint_timer_query", "glGetQueryObjectui64vEXT")
    GLES_FALLBACK(glGetQueryObjectuiv, "GL_EXT_disjoint_timer_query", "glGetQueryObjectuivEXT")
    GLES_FALLBACK(glQueryCounter, "GL_NV_timer_query", "glQueryCounterNV")
    GLES_FALLBACK(glGetQueryObjectui64v, "GL_NV_timer_query", "glGetQueryObjectui64vNV")

    GLES_FALLBACK(glTexImage3D, "GL_OES_texture_3D", "glTexImage3DOES")
    GLES_FALLBACK(glTexSubImage3D, "GL_OES_texture_3D", "glTexSubImage3DOES")
    GLES_FALLBACK(glBindVertexArray, "GL_OES_vertex_array_object", "glBindVertexArrayOES")
    GLES_FALLBACK(glDeleteVertexArrays, "GL_OES_vertex_array_object", "glDeleteVertexArraysOES")
    GLES_FALLBACK(glGenVertexArrays, "GL_OES_vertex_array_object", "glGenVertexArraysOES")
    if (HasExtension("GL_EXT_draw_buffers"))
    {
        GLES_FALLBACK(glDrawBuffers, "GL_EXT_draw_buffers", "glDrawBuffersEXT")
    }
    else
    {
        GLES_FALLBACK(glDrawBuffers, "GL_NV_draw_buffers", "glDrawBuffersNV")
    }
    GLES_FALLBACK(glReadBuffer, "GL_NV_read_buffer", "glReadBufferNV")
    GLES_FALLBACK(glBlitFramebuffer, "GL_NV_framebuffer_blit", "glBlitFramebufferNV")
    GLES_FALLBACK(glInvalidateFramebuffer, "GL_EXT_discard_framebuffer", "glDiscardFramebufferEXT")
    GLES_FALLBACK(glMapBufferRange, "GL_EXT_map_buffer_range", "glMapBufferRangeEXT")
    GLES_FALLBACK(glFlushMappedBufferRange, "GL_EXT_map_buffer_range", "glFlushMappedBufferRangeEXT")
    if (HasExtension("GL_EXT_map_buffer_range"))
    {
        GLES_FALLBACK(glUnmapBuffer, "GL_OES_mapbuffer", "glUnmapBufferOES")
        GLES_FALLBACK(glUnmapBuffer, "GL_EXT_map_buffer_range", "glUnmapBufferEXT")
    }
    GLES_FALLBACK(glGetProgramBinary, "GL_OES_get_program_binary", "glGetProgramBinaryOES")
    GLES_FALLBACK(glProgramBinary, "GL_OES_get_program_binary", "glProgramBinaryOES")
    if (HasExtension("GL_OES_draw_elements_base_vertex"))
    {
        GLES_FALLBACK(glDrawElementsBaseVertex, "GL_OES_draw_elements_base_vertex", "glDrawElementsBaseVertexOES")
        GLES_FALLBACK(glDrawElementsInstancedBaseVertex, "GL_OES_draw_elements_base_vertex",
                      "glDrawElementsInstancedBaseVertexOES")
    }
    else
    {
        GLES_FALLBACK(glDrawElementsBaseVertex, "GL_EXT_draw_elements_base_vertex", "glDrawElementsBaseVertexEXT")
        GLES_FALLBACK(glDrawElementsInstancedBaseVertex, "GL_EXT_draw_elements_base_vertex",
                      "glDrawElementsInstancedBaseVertexEXT")
    }
    GLES_FALLBACK(glTexPageCommitment, "GL_ARB_sparse_texture", "glTexPageCommitmentARB")
    GLES_FALLBACK(glTexPageCommitment, "GL_EXT_sparse_texture", "glTexPageCommitmentEXT")
    GLES_FALLBACK(glTexStorage2D, "GL_EXT_texture_storage", "glTexStorage2DEXT")
    GLES_FALLBACK(glTexStorage3D, "GL_EXT_texture_storage", "glTexStorage3DEXT")
    if (HasExtension("GL_KHR_blend_equation_advanced"))
    {
        GLES_FALLBACK(glBlendBarrier, "GL_KHR_blend_equation_advanced", "glBlendBarrierKHR")
    }
    else
    {
        GLES_FALLBACK(glBlendBarrier, "GL_NV_blend_equation_advanced", "glBlendBarrierNV")
    }
    if (gl.glBlendBarrier == nullptr && level == kGLContextLevelES31AEP)
        gl.glBlendBarrier = reinterpret_cast<decltype(gl.glBlendBarrier)>(GetGLESProcAddress("glBlendBarrier"));
#undef GLES_FALLBACK
}

bool GLESApi::HasExtension(const char* name) const
{
    if (m_NoExtensions || name == nullptr || *name == 0 || gl.glGetString == nullptr)
        return false;
    const size_t length = std::strlen(name);
    if (m_Level == kGLContextLevelES2 || gl.glGetStringi == nullptr)
    {
        const char* list = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
        if (list == nullptr)
            return false;
        // Whole names only: a name that is the prefix of a longer one must not match it.
        for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
        {
            const bool startsWord = at == list || at[-1] == ' ';
            const bool endsWord = at[length] == 0 || at[length] == ' ';
            if (startsWord && endsWord)
                return true;
        }
        return false;
    }
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

std::string GLESApi::GetExtensionsString() const
{
    std::string result;
    if (gl.glGetString == nullptr)
        return result;
    if (m_Level == kGLContextLevelES2 || gl.glGetStringi == nullptr)
    {
        const char* list = reinterpret_cast<const char*>(gl.glGetString(GL_EXTENSIONS));
        return list != nullptr ? std::string(list) : result;
    }
    GLint count = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const char* e = reinterpret_cast<const char*>(gl.glGetStringi(GL_EXTENSIONS, GLuint(i))))
        {
            result += ' ';
            result += e;
        }
    return result;
}

const char* GLESApi::GetDriverString(int32_t n) const
{
    if (n < 0 || n > 3 || gl.glGetString == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(gl.glGetString(GLenum(GL_VENDOR + n)));
}

void GLESApi::Init(GraphicsCaps& caps, int32_t& level)
{
    m_Context = EAGLContext::CurrentContext();
    m_NoExtensions = HasCommandLineArgument("no-extensions");
    m_Level = level;
    caps.gles.featureLevel = level;
    LoadEntryPoints(level);
    DetectGLESCaps(*this, caps, level);
    m_Level = level;
    m_Formats.Build(caps, level);
    DetectRenderTextureFormats(*this, caps);
    InitGLESVertexComponentTypes(level);
    ResetContextState();
    if (caps.gles.useDebugOutput)
        EnableDebugOutputGLES(m_DebugRecord, *this);
}

uint32_t GLESApi::GetTextureTarget(int32_t dimension) const
{
    switch (dimension)
    {
        case 2: return GL_TEXTURE_2D;
        case 3: return GetGraphicsCaps().has3DTextures ? GL_TEXTURE_3D : kGLESUnsupported;
        case 4: return GL_TEXTURE_CUBE_MAP;
        default: return kGLESOutOfTable;
    }
}

// Textures -----------------------------------------------------------------------------------

void GLESApi::SetActiveTextureUnit(int32_t unit)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    if (m_CacheValid && m_ActiveUnit == unit)
        return;
    gl.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    m_ActiveUnit = unit;
}

void GLESApi::BindTexture(uint32_t texture, int32_t dimension)
{
    const int32_t unit = m_ActiveUnit;
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    if (m_CacheValid && m_UnitTexture[unit] == texture)
        return;
    const uint32_t target = GetTextureTarget(dimension);
    if (target == kGLESUnsupported || target == kGLESOutOfTable)
        return;
    gl.glBindTexture(target, texture);
    m_UnitTexture[unit] = texture;
    m_UnitDimension[unit] = dimension;
}

void GLESApi::BindTextureOnUnit(int32_t unit, uint32_t texture, int32_t dimension)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    if (!m_CacheValid || m_ActiveUnit != unit)
    {
        gl.glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        m_ActiveUnit = unit;
    }
    BindTexture(texture, dimension);
}

uint32_t GLESApi::GenTexture()
{
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    return name;
}

uint32_t GLESApi::CreateTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width, int32_t height,
                                int32_t depth)
{
    const uint32_t texture = GenTexture();
    AllocateTexture(texture, dimension, row, mipCount, width, height, depth);
    return texture;
}

namespace
{
int32_t MipCountFor(int32_t width, int32_t height, int32_t depth)
{
    int32_t largest = width > height ? width : height;
    if (depth > largest)
        largest = depth;
    int32_t count = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++count;
    }
    return count;
}
}

void GLESApi::SetTextureLevelRange(uint32_t target, int32_t mipCount, int32_t levels)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, mipCount > 1 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (caps.gles.hasTextureBaseLevel)
        gl.glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    if (caps.hasMipMaxLevel)
        gl.glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
}

int32_t GLESApi::AllocateTexture(uint32_t texture, int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                                 int32_t height, int32_t depth)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const FormatRowGLES& format = m_Formats.Row(row);
    const uint32_t target = GetTextureTarget(dimension);
    if (target == kGLESUnsupported || target == kGLESOutOfTable || m_ActiveUnit < 0)
        return 0;
    int32_t levels = mipCount;
    if (mipCount >= 2)
    {
        int32_t edge = 1;
        if (row == 39 || row == 40 || row == 43 || row == 44)
            edge = 16;
        else if (row == 41 || row == 42 || row == 45 || row == 46)
            edge = dimension == 2 ? 8 : 16;
        else if (format.flags & kGLESFormatBlock4x4)
            edge = 4;
        const int32_t unused = MipCountFor(edge, edge, depth);
        levels = unused > mipCount ? 1 : mipCount + 1 - unused;
    }
    const int32_t allocated = caps.gles.hasTextureMaxLevel ? mipCount : levels;
    const uint32_t previous = m_UnitTexture[m_ActiveUnit];
    const int32_t previousDimension = m_UnitDimension[m_ActiveUnit];
    BindTexture(texture, dimension);
    if (caps.gles.hasTextureStorage)
    {
        GLint immutable = 0;
        gl.glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable == 1)
        {
            BindTexture(previous, previousDimension);
            return levels;
        }
    }
    SetTextureLevelRange(target, mipCount, levels);
    if (format.flags & kGLESFormatImmutable)
    {
        if (dimension == 3)
            gl.glTexStorage3D(target, allocated, format.internalFormat, width, height, depth);
        else
            gl.glTexStorage2D(target, allocated, format.internalFormat, width, height);
    }
    else
    {
        const int32_t faces = dimension == 4 ? 6 : 1;
        if (format.flags & kGLESFormatCompressed)
        {
            if (dimension != 3)
                for (int32_t f = 0; f < faces; ++f)
                    gl.glCompressedTexImage2D(dimension == 4 ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f) : target, 0,
                                              format.internalFormat, width, height, 0, 0, nullptr);
        }
        else if (dimension == 3)
            gl.glTexImage3D(target, 0, GLint(m_Formats.ImageInternalFormat(row)), width, height, depth, 0, format.format,
                            format.type, nullptr);
        else
            for (int32_t f = 0; f < faces; ++f)
                gl.glTexImage2D(dimension == 4 ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f) : target, 0,
                                GLint(m_Formats.ImageInternalFormat(row)), width, height, 0, format.format, format.type,
                                nullptr);
        if (mipCount >= 2)
            gl.glGenerateMipmap(target);
    }
    BindTexture(previous, previousDimension);
    return levels;
}

void GLESApi::UploadTextureLevel(uint32_t texture, int32_t dimension, int32_t face, int32_t row, int32_t level,
                                 int32_t width, int32_t height, int32_t depth, int32_t imageSize, const void* data)
{
    const FormatRowGLES& format = m_Formats.Row(row);
    uint32_t target = GetTextureTarget(dimension);
    if (target == kGLESUnsupported || target == kGLESOutOfTable || m_ActiveUnit < 0)
        return;
    const uint32_t previous = m_UnitTexture[m_ActiveUnit];
    const int32_t previousDimension = m_UnitDimension[m_ActiveUnit];
    BindTexture(texture, dimension);
    if (face >= 0 && face < 6)
        target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + uint32_t(face);
    const bool compressed = (format.flags & kGLESFormatCompressed) != 0;
    if (format.flags & kGLESFormatImmutable)
    {
        if (compressed)
            gl.glCompressedTexSubImage2D(target, level, 0, 0, width, height, format.internalFormat, imageSize, data);
        else if (dimension == 3)
            gl.glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, format.format, format.type, data);
        else
            gl.glTexSubImage2D(target, level, 0, 0, width, height, format.format, format.type, data);
    }
    else if (compressed)
        gl.glCompressedTexImage2D(target, level, format.internalFormat, width, height, 0, imageSize, data);
    else if (dimension == 3)
        gl.glTexImage3D(target, level, GLint(m_Formats.ImageInternalFormat(row)), width, height, depth, 0,
                        format.format, format.type, data);
    else
        gl.glTexImage2D(target, level, GLint(m_Formats.ImageInternalFormat(row)), width, height, 0, format.format,
                        format.type, data);
    BindTexture(previous, previousDimension);
}

void GLESApi::DeleteTexture(uint32_t& name)
{
    if (!IsGLESObject(name))
        return;
    const int32_t active = m_ActiveUnit;
    int32_t units = GetGraphicsCaps().maxTextureUnits;
    if (units > kGLESTextureUnitCount)
        units = kGLESTextureUnitCount;
    for (int32_t u = 0; u < units; ++u)
        if (m_UnitTexture[u] == name)
            BindTextureOnUnit(u, 0, m_UnitDimension[u]);
    if (active >= 0 && (!m_CacheValid || m_ActiveUnit != active))
        SetActiveTextureUnit(active);
    gl.glDeleteTextures(1, &name);
    name = kGLESNoObject;
}

void GLESApi::BindSampler(int32_t unit, uint32_t sampler)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount || gl.glBindSampler == nullptr)
        return;
    if (m_CacheValid && m_UnitSampler[unit] == sampler)
        return;
    gl.glBindSampler(GLuint(unit), sampler);
    m_UnitSampler[unit] = sampler;
}

// Viewport -----------------------------------------------------------------------------------

void GLESApi::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_CacheValid && m_Viewport[0] == x && m_Viewport[1] == y && m_Viewport[2] == width && m_Viewport[3] == height)
        return;
    gl.glViewport(x, y, width, height);
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}
