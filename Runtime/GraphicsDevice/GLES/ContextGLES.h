// GLESContext: one render-target state per native GL context. Framebuffer objects are not
// shared between contexts, so each context keeps its own cache; the first context is the master.
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/GraphicsDevice/GLES/FramebuffersGLES.h"

class GLESApi;
class GfxDeviceGLES;

class GLESContext
{
public:
    // The key that names the master context.
    static constexpr uintptr_t kMasterKey = 1;

    struct Record
    {
        Record(GLESApi& api, GfxDeviceGLES& device) : framebuffers(api, device) {}
        GLESFramebufferState framebuffers;
        uint32_t vertexArray = 0;  // 0 when vertex arrays are not used
    };

    GLESContext(GLESApi& api, GfxDeviceGLES& device) : m_Api(api), m_Device(device) {}
    ~GLESContext();
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    // Selects (creating on first use) the record of the native context, then resets the call
    // layer's caches for it. Key 1 selects the master once one exists.
    Record& MakeCurrent(const void* nativeContext);
    GLESFramebufferState& CurrentFramebufferState() { return m_Current->framebuffers; }
    bool HasCurrent() const { return m_Current != nullptr; }
    uint32_t CurrentVertexArray();
    uint32_t CurrentDefaultFramebuffer() const { return m_Current->framebuffers.GetDefaultFramebuffer(); }
    // Every context except the current one drops the surface and defers deleting its framebuffers.
    void ForgetSurface(RenderSurface* surface);
    void ForgetAllFramebuffers();
    size_t GetRecordCount() const { return m_Records.size(); }
    Record* GetRecord(const void* nativeContext);

private:
    uint32_t NewVertexArray();

    GLESApi& m_Api;
    GfxDeviceGLES& m_Device;
    std::map<const void*, Record*> m_Records;
    const void* m_CurrentKey = nullptr;
    Record* m_Current = nullptr;
    const void* m_MasterKey = nullptr;
    Record* m_Master = nullptr;
};
