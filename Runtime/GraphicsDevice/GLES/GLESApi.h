// GLESApi: the OpenGL ES call layer. It owns the entry-point table, answers extension queries and
// keeps a cache of the current context's bindings and enables so that calls that would not change
// the GL state are skipped.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "Runtime/GraphicsDevice/GLES/EntryPointsGLES.h"
#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include "Runtime/GraphicsDevice/GLES/EnumTranslationGLES.h"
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

enum { kGLESBufferTargetCount = 10, kGLESTextureUnitCount = 32, kGLESMatrixShadowSlots = 6 };

enum
{
    kGLESUniformBindingCount = 64,
    kGLESTransformFeedbackBindingCount = 4,
    kGLESShaderStorageBindingCount = 24,
    kGLESAtomicCounterBindingCount = 8,
    kGLESVertexAttribCount = 11
};

// One vertex attribute location as last pointed at: offset, stride, buffer and packed format key.
struct GLESVertexAttribRecord
{
    uint64_t offset;
    int32_t stride;
    uint32_t buffer;
    uint8_t formatKey;
    bool operator==(const GLESVertexAttribRecord& o) const
    {
        return offset == o.offset && stride == o.stride && buffer == o.buffer && formatKey == o.formatKey;
    }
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

    // Buffers (GLESApiBuffers.cpp). Targets are indices of the buffer-target table; every call that
    // names a buffer binds it first. Negative sizes or offsets and unknown targets or binding
    // points are refused with an error and no GL call.
    // The GL target used; the upload target replaces the requested one unless the driver binds
    // buffers to their own targets.
    uint32_t BindBuffer(uint32_t buffer, int32_t target);
    void UnbindBuffer(int32_t target);
    void BindElementArrayBuffer(uint32_t buffer);
    void BindDrawIndirectBuffer(uint32_t buffer);
    void BindUniformBufferBase(int32_t point, uint32_t buffer);
    void BindTransformFeedbackBufferBase(int32_t point, uint32_t buffer);
    void BindShaderStorageBufferBase(int32_t point, uint32_t buffer);
    void BindAtomicCounterBufferBase(int32_t point, uint32_t buffer);
    uint32_t CreateBuffer(int32_t target, intptr_t size, const void* data, uint32_t hint);
    bool BufferData(uint32_t name, int32_t target, intptr_t size, const void* data, uint32_t hint);
    bool BufferSubData(uint32_t name, int32_t target, intptr_t offset, intptr_t size, const void* data);
    void* MapBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t length, uint32_t access);
    bool UnmapBuffer(uint32_t name, int32_t target);
    void FlushMappedBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t length);
    void ClearBuffer(uint32_t name, int32_t target);
    void ClearBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t size);
    void CopyBuffer(uint32_t source, uint32_t destination, intptr_t sourceOffset, intptr_t destinationOffset,
                    intptr_t size);
    // Unbinds the name from every cached binding that holds it, deletes it and sets it to 0xFFFFFFFF.
    void DeleteBuffer(uint32_t& name);
    uint32_t GetBoundBuffer(int32_t target) const;
    // The buffer at an indexed binding point of target 10 to 13; kGLESNoObject when unknown.
    uint32_t GetBoundBufferBase(int32_t target, int32_t point) const;
    // The device state installs its matrix dirty bits here; a real element-array bind sets the
    // three matrix bits, so the built-in matrices are uploaded again.
    void SetMatrixDirtyBits(uint32_t* bits) { m_MatrixDirtyBits = bits; }

    // Fixed-function state (GLESApiStateCache.cpp).
    int32_t GetInteger(uint32_t name);
    // Red, green, blue, alpha, depth, stencil bits, samples, sample buffers, coverage samples and
    // coverage buffers of the bound framebuffer; what the context cannot tell is 0.
    void QueryFramebufferBits(int32_t bits[10]);
    void SetStencilState(const GfxStencilStateGLES* state, int32_t reference);
    void SetCullMode(int32_t mode);
    void SetWireframe(bool on);
    void SetPatchVertices(int32_t count);
    uint32_t GenVertexArray();
    void DeleteVertexArray(uint32_t& name);
    void BindVertexArray(uint32_t name);
    bool IsVertexArray(uint32_t name);
    // The vertex array of the current context's record, bound on every reset when vertex array
    // objects are used.
    void SetContextVertexArray(uint32_t name) { m_ContextVertexArray = name; }
    // The default draw framebuffer of the current context's record, bound on every reset.
    void SetContextDefaultFramebuffer(uint32_t name) { m_ContextDefaultFramebuffer = name; }
    // Kind 0 float, 1 normalised, 2 integer; format is the vertex channel format (0 to 4).
    void SetVertexAttrib(int32_t location, uint32_t buffer, int32_t kind, int32_t components, int32_t format,
                         int32_t stride, uint64_t offset);
    void DisableVertexAttrib(int32_t location);
    const GLESVertexAttribRecord& GetVertexAttrib(int32_t location) const { return m_Attribs[location]; }
    // Changes whenever the vertex attribute state in GL may have changed (attributes, vertex
    // array, context reset), so that a caller can tell its last set-up still stands.
    uint32_t GetVertexAttribEpoch() const { return m_AttribEpoch; }
    void TouchVertexAttribs();

    // Clears and draws (GLESApiDraw.cpp). Topologies are engine numbers; a topology without a GL
    // value or a negative count is refused with an error and no GL call.
    void Clear(uint32_t bits, const float color[4], int32_t stencil, float depth);
    void DrawArrays(int32_t topology, int32_t first, int32_t count, int32_t instances);
    // The GL mode the draws of a topology take with the current program: patches for a program
    // with tessellation, else the topology's GL value (kGLESUnsupported or kGLESOutOfTable when it
    // has none).
    uint32_t GetDrawMode(int32_t topology) const;
    // One plain array draw in a mode GetDrawMode gave, for a caller that has checked the mode, the
    // first vertex and the count already (the device's repeated draws).
    void DrawArraysInMode(uint32_t mode, int32_t first, int32_t count) { gl.glDrawArrays(mode, first, count); }
    void DrawElements(int32_t topology, uintptr_t indexOffset, int32_t count, int32_t baseVertex, int32_t instances);
    void DrawArraysIndirect(int32_t topology, uintptr_t offset);
    void DrawTransformFeedback(int32_t topology, int32_t count);
    // 0 glFlush, 1 glFinish, other values nothing.
    void Flush(int32_t mode);
    bool CurrentProgramHasTessellation() const { return m_ProgramHasTessellation != 0; }

    // Shaders and programs.
    uint32_t CreateShader(int32_t stage, const char* source);
    bool CheckShader(uint32_t& shader);
    void DeleteShader(uint32_t& shader);
    bool CheckProgram(uint32_t& program);
    void DeleteProgram(uint32_t& program);
    void UseProgram(uint32_t program, bool hasTessellation);
    uint32_t GetCurrentProgram() const { return m_CurrentProgram; }
    // A program keeps its uniform values while it lives, so the device uploads a built-in matrix
    // (slot below kGLESMatrixShadowSlots) only when it differs from the one the program holds:
    // true, recording the value, when it differs or none is known. The record of a program goes
    // with DeleteProgram, and all of them when the context's state may have been lost.
    bool BuiltinMatrixChanged(uint32_t program, int32_t slot, const float* value);
    void ForgetBuiltinMatrices();

    // Textures and samplers.
    void SetActiveTextureUnit(int32_t unit);
    void BindTexture(uint32_t texture, int32_t dimension);
    void BindTextureOnUnit(int32_t unit, uint32_t texture, int32_t dimension);
    uint32_t GenTexture();
    uint32_t CreateTexture(int32_t dimension, int32_t row, int32_t mipCount, int32_t width, int32_t height, int32_t depth);
    // Sampling that makes the texture bound on `target` complete with `levels` levels (nearest
    // filtering, base level 0, the highest level where the driver has one).
    void SetTextureLevelRange(uint32_t target, int32_t mipCount, int32_t levels);
    int32_t AllocateTexture(uint32_t texture, int32_t dimension, int32_t row, int32_t mipCount, int32_t width,
                            int32_t height, int32_t depth);
    void UploadTextureLevel(uint32_t texture, int32_t dimension, int32_t face, int32_t row, int32_t level, int32_t width,
                            int32_t height, int32_t depth, int32_t imageSize, const void* data);
    void DeleteTexture(uint32_t& name);
    void BindSampler(int32_t unit, uint32_t sampler);
    uint32_t GetBoundTexture(int32_t unit) const { return m_UnitTexture[unit]; }

    // Cached enables (GLESApiStateCache.cpp), depth and colour writes.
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
    void BindBufferBase(uint32_t* cache, int32_t count, uint32_t glTarget, int32_t point, uint32_t buffer,
                        const char* what);
    void MarkMatricesDirty();
    void* ExtensionEntry(const char* extension, const char* name) const;

    int32_t m_Level = 0;
    FormatTableGLES m_Formats;
    uint32_t m_CurrentProgram = 0;
    struct MatrixShadow
    {
        uint32_t known = 0;       // bit n: values[n] holds what the program has at slot n
        uint32_t generation = 0;  // known counts only while this is m_ShadowGeneration
        float values[kGLESMatrixShadowSlots][16];
    };
    std::map<uint32_t, MatrixShadow> m_MatrixShadows;
    uint32_t m_ShadowProgram = 0;  // the program of m_Shadow, the last record looked up
    MatrixShadow* m_Shadow = nullptr;
    uint32_t m_ShadowGeneration = 1;
    uint32_t m_ProgramHasTessellation = 0;
    uint32_t m_BoundFramebuffer[2] = {};
    uint32_t m_BoundBuffer[kGLESBufferTargetCount] = {};
    uint32_t m_UniformBuffers[kGLESUniformBindingCount] = {};
    uint32_t m_TransformFeedbackBuffers[kGLESTransformFeedbackBindingCount] = {};
    uint32_t m_ShaderStorageBuffers[kGLESShaderStorageBindingCount] = {};
    uint32_t m_AtomicCounterBuffers[kGLESAtomicCounterBindingCount] = {};
    uint32_t* m_MatrixDirtyBits = nullptr;
    const GfxStencilStateGLES* m_StencilState = nullptr;
    int32_t m_StencilReference = -1;
    int32_t m_CullMode = -1;
    int32_t m_Wireframe = -1;
    int32_t m_PatchVertices = -1;
    uint32_t m_VertexArray = kGLESNoObject;
    uint32_t m_ContextVertexArray = 0;
    uint32_t m_ContextDefaultFramebuffer = 0;
    uint32_t m_EnabledAttribs = 0;
    GLESVertexAttribRecord m_Attribs[kGLESVertexAttribCount] = {};
    uint32_t m_AttribEpoch = 1;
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
