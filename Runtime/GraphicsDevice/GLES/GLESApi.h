// GLESApi: the OpenGL ES call layer. It owns the entry-point table, answers extension queries and
// keeps a cache of the current context's bindings and enables so that calls that would not change
// the GL state are skipped.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/GraphicsDevice/GLES/EntryPointsGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/FormatTableGLES.h"

struct GraphicsCaps;
class EAGLContext;

enum GLContextLevel : int32_t
{
    kGLContextLevelNone = 0,
    kGLContextLevelES2 = 1,
    kGLContextLevelES3 = 2,
    kGLContextLevelES31 = 3,
    kGLContextLevelES31AEP = 4,
    kGLContextLevelCore32 = 6,
    kGLContextLevelCore45 = 13
};

inline bool IsGLESLevel(int32_t level) { return level >= 1 && level <= 4; }
inline bool IsGLES3Level(int32_t level) { return level >= 2 && level <= 4; }
inline bool IsGLES31Level(int32_t level) { return level >= 3 && level <= 4; }
inline bool IsGLCoreLevel(int32_t level) { return level >= 6 && level <= 13; }

// GL names 0 and this one both mean "no object".
constexpr uint32_t kGLESNoObject = 0xFFFFFFFFu;
inline bool IsGLESObject(uint32_t name) { return name != 0 && name != kGLESNoObject; }

enum { kGLESBufferTargetCount = 10, kGLESTextureUnitCount = 32 };

// Capabilities whose enable state the layer caches, by bit index.
enum GLESCapability : int32_t
{
    kGLESCapBlend, kGLESCapCullFace, kGLESCapDepthTest, kGLESCapDither, kGLESCapPolygonOffsetFill,
    kGLESCapSampleAlphaToCoverage, kGLESCapScissorTest, kGLESCapStencilTest, kGLESCapRasterizerDiscard,
    kGLESCapLineSmooth, kGLESCapCount
};

// The entry point of that name exported by the program's own image or the GL ES library, or null.
void* GetGLESProcAddress(const char* name);

class GLESApi
{
public:
    GLESApi();
    ~GLESApi();
    GLESApi(const GLESApi&) = delete;
    GLESApi& operator=(const GLESApi&) = delete;

    // Loads the entry points, detects the capabilities into `caps` and builds the format table for
    // the context current on this thread. `level` goes in as requested and comes out as used;
    // 0 when the context cannot be driven (no context, or no driver strings).
    void Init(GraphicsCaps& caps, int32_t& level);
    int32_t GetLevel() const { return m_Level; }

    bool HasExtension(const char* name) const;
    std::string GetExtensionsString() const;
    // glGetString(GL_VENDOR + n): 0 vendor, 1 renderer, 2 version, 3 extensions; null when absent.
    const char* GetDriverString(int32_t n) const;

    // Forgets every cached value and puts the context's state to the defaults the caches assume.
    void ResetContextState();
    bool IsCacheValid() const { return m_CacheValid; }

    // Framebuffers (index 0 draw, 1 read).
    uint32_t GenFramebuffer();
    uint32_t GetBoundFramebuffer(int32_t index) const { return m_BoundFramebuffer[index & 1]; }
    void BindFramebuffer(int32_t index, uint32_t name);
    void DeleteFramebuffer(uint32_t& name, uint32_t replacement);
    bool CheckFramebuffer(uint32_t name, bool report);
    uint32_t CreateRenderbuffer(int32_t samples, int32_t row, int32_t width, int32_t height);
    void DeleteRenderbuffer(uint32_t& name);

    // Buffers (targets are indices of the buffer-target table).
    uint32_t BindBuffer(uint32_t buffer, int32_t target);
    uint32_t CreateBuffer(int32_t target, intptr_t size, const void* data, uint32_t hint);
    void DeleteBuffer(uint32_t& name);

    // Shaders and programs.
    uint32_t CreateShader(int32_t stage, const char* source);
    bool CheckShader(uint32_t& shader);
    void DeleteShader(uint32_t& shader);
    bool CheckProgram(uint32_t& program);
    void DeleteProgram(uint32_t& program);
    void UseProgram(uint32_t program, bool hasTessellation);
    uint32_t GetCurrentProgram() const { return m_CurrentProgram; }

    // Textures and samplers.
    void SetActiveTextureUnit(int32_t unit);
    void BindTexture(uint32_t texture, int32_t dimension);
    void BindTextureOnUnit(int32_t unit, uint32_t texture, int32_t dimension);
    uint32_t GenTexture();
    uint32_t CreateTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width, int32_t height, int32_t depth);
    int32_t AllocateTexture(uint32_t texture, int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                            int32_t height, int32_t depth);
    void UploadTextureLevel(uint32_t texture, int32_t dimension, int32_t face, int32_t row, int32_t level, int32_t width,
                            int32_t height, int32_t depth, int32_t imageSize, const void* data);
    void DeleteTexture(uint32_t& name);
    void BindSampler(int32_t unit, uint32_t sampler);
    uint32_t GetBoundTexture(int32_t unit) const { return m_UnitTexture[unit]; }

    // Cached enables, depth and colour writes.
    void Enable(GLESCapability cap);
    void Disable(GLESCapability cap);
    bool IsEnabled(GLESCapability cap) const { return (m_Enabled >> cap) & 1u; }
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);

    uint32_t GetTextureTarget(int32_t dimension) const;
    const FormatTableGLES& GetFormats() const { return m_Formats; }

    EntryPointsGLES gl;

    // Debug output (DebugRecordGLES.cpp): the record the debug callback reports the call in progress from.
    DebugRecordGLES& GetDebugRecord() { return m_DebugRecord; }

private:
    void LoadEntryPoints(int32_t level);
    void* ExtensionEntry(const char* extension, const char* name) const;

    int32_t m_Level = 0;
    FormatTableGLES m_Formats;
    uint32_t m_CurrentProgram = 0;
    uint32_t m_ProgramHasTessellation = 0;
    uint32_t m_BoundFramebuffer[2] = {};
    uint32_t m_BoundBuffer[kGLESBufferTargetCount] = {};
    uint64_t m_Enabled = 0;
    int32_t m_ActiveUnit = 0;
    uint32_t m_UnitTexture[kGLESTextureUnitCount] = {};
    int32_t m_UnitDimension[kGLESTextureUnitCount] = {};
    uint32_t m_UnitSampler[kGLESTextureUnitCount] = {};
    int32_t m_Viewport[4] = {};
    EAGLContext* m_Context = nullptr;
    bool m_CacheValid = false;
    bool m_NoExtensions = false;
    DebugRecordGLES m_DebugRecord{this, nullptr, nullptr, 0};
};

// The call layer of the current device, for code that reaches GL without a device reference.
GLESApi* GetCurrentGLESApi();
void SetCurrentGLESApi(GLESApi* api);

// Fills `caps` from the driver behind `api` (the context's strings, version, extensions, limits).
// `level` is the requested level in and the level the driver supports out.
void DetectGLESCaps(GLESApi& api, GraphicsCaps& caps, int32_t& level);
