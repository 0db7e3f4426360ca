#include "Runtime/GraphicsDevice/GLES/ContextGLES.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

GLESContext::~GLESContext()
{
    const bool vertexArrays = GetGraphicsCaps().gles.useVertexArrayObjects && m_Api.gl.glDeleteVertexArrays != nullptr;
    for (auto& entry : m_Records)
    {
        if (vertexArrays && IsGLESObject(entry.second->vertexArray))
            m_Api.gl.glDeleteVertexArrays(1, &entry.second->vertexArray);
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    }
    m_Records.clear();
}

uint32_t GLESContext::NewVertexArray()
{
    if (!GetGraphicsCaps().gles.useVertexArrayObjects || m_Api.gl.glGenVertexArrays == nullptr)
        return 0;
    GLuint name = 0;
    m_Api.gl.glGenVertexArrays(1, &name);
    return name;
}

GLESContext::Record& GLESContext::MakeCurrent(const void* nativeContext)
{
    const void* key = nativeContext;
    if (reinterpret_cast<uintptr_t>(key) == kMasterKey && m_Master != nullptr)
        key = m_MasterKey;
    if (m_Current == nullptr || key != m_CurrentKey)
    {
        auto found = m_Records.find(key);
        Record* record = found != m_Records.end() ? found->second : nullptr;
        if (record == nullptr)
        {
            record = VEXEL_NEW(Record, kMemGfxDevice, m_Api, m_Device);
            record->vertexArray = NewVertexArray();
            m_Records[key] = record;
            if (m_Master == nullptr)
            {
                m_Master = record;
                m_MasterKey = key;
            }
        }
        m_Current = record;
        m_CurrentKey = key;
    }
    // The context's vertex array is bound by the reset: indirect draws need one on ES levels.
    m_Api.SetContextVertexArray(m_Current->vertexArray);
    m_Api.ResetContextState();
    return *m_Current;
}

uint32_t GLESContext::CurrentVertexArray()
{
    if (m_Current == nullptr)
        return 0;
    if (GetGraphicsCaps().gles.useVertexArrayObjects && m_Api.gl.glIsVertexArray != nullptr &&
        !m_Api.gl.glIsVertexArray(m_Current->vertexArray))
        m_Current->vertexArray = NewVertexArray();
    return m_Current->vertexArray;
}

void GLESContext::ForgetSurface(RenderSurface* surface)
{
    for (auto& entry : m_Records)
        if (entry.second != m_Current)
            entry.second->framebuffers.ForgetSurface(surface);
}

void GLESContext::ForgetAllFramebuffers()
{
    for (auto& entry : m_Records)
    {
        entry.second->framebuffers.ForgetAllFramebuffers();
        if (m_Api.gl.glBindVertexArray != nullptr && IsGLESObject(entry.second->vertexArray))
            m_Api.gl.glBindVertexArray(entry.second->vertexArray);
    }
    m_Current = nullptr;
    m_CurrentKey = nullptr;
}

GLESContext::Record* GLESContext::GetRecord(const void* nativeContext)
{
    auto found = m_Records.find(nativeContext);
    return found != m_Records.end() ? found->second : nullptr;
}
