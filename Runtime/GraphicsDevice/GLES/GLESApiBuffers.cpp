// The buffer routines of the call layer: cached bindings per target and per indexed binding point,
// creation, upload, mapping, copying, clearing and deletion.
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
bool CheckRange(intptr_t offset, intptr_t size, const char* what)
{
    if (offset < 0 || size < 0)
    {
        ErrorString(FormatString("OpenGL ES: %s with a negative offset or size (%lld, %lld)", what,
                                 (long long)offset, (long long)size).c_str());
        return false;
    }
    return true;
}
}

void GLESApi::MarkMatricesDirty()
{
    // World, view and projection: a context change may have lost the uploaded built-in matrices.
    if (m_MatrixDirtyBits != nullptr)
        *m_MatrixDirtyBits |= 7u;
    ForgetBuiltinMatrices();
}

uint32_t GLESApi::BindBuffer(uint32_t buffer, int32_t target)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    if (!g.bindBuffersToOwnTarget)
        target = g.bufferUploadTarget;
    if (target < 0 || target >= kGLESBufferTargetCount)
    {
        ErrorString(FormatString("OpenGL ES: buffer target %d is outside the table", target).c_str());
        return kGLESOutOfTable;
    }
    const uint32_t glTarget = GLESBufferTargetValue(target);
    if (!(m_CacheValid && m_BoundBuffer[target] == buffer))
    {
        gl.glBindBuffer(glTarget, buffer);
        m_BoundBuffer[target] = buffer;
    }
    return glTarget;
}

void GLESApi::UnbindBuffer(int32_t target)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    if (!g.bindBuffersToOwnTarget)
        target = g.bufferUploadTarget;
    if (target < 0 || target >= kGLESBufferTargetCount)
    {
        ErrorString(FormatString("OpenGL ES: buffer target %d is outside the table", target).c_str());
        return;
    }
    m_BoundBuffer[target] = 0;
    gl.glBindBuffer(GLESBufferTargetValue(target), 0);
}

void GLESApi::BindElementArrayBuffer(uint32_t buffer)
{
    if (m_CacheValid && m_BoundBuffer[kGLESTargetElementArray] == buffer)
        return;
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_BoundBuffer[kGLESTargetElementArray] = buffer;
    MarkMatricesDirty();
}

void GLESApi::BindDrawIndirectBuffer(uint32_t buffer)
{
    if (!GetGraphicsCaps().gles.hasDrawIndirect)
    {
        ErrorString("OpenGL ES: draw-indirect buffers are not supported by this context");
        return;
    }
    if (m_CacheValid && m_BoundBuffer[kGLESTargetDrawIndirect] == buffer)
        return;
    gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
    m_BoundBuffer[kGLESTargetDrawIndirect] = buffer;
}

void GLESApi::BindBufferBase(uint32_t* cache, int32_t count, uint32_t glTarget, int32_t point, uint32_t buffer,
                             const char* what)
{
    if (point < 0 || point >= count || gl.glBindBufferBase == nullptr)
    {
        ErrorString(FormatString("OpenGL ES: %s binding point %d is not available (%d points)", what, point, count).c_str());
        return;
    }
    if (m_CacheValid && cache[point] == buffer)
        return;
    gl.glBindBufferBase(glTarget, GLuint(point), buffer);
    cache[point] = buffer;
}

namespace
{
int32_t Points(bool supported, int32_t driverLimit, int32_t cacheSize)
{
    if (!supported)
        return 0;
    return driverLimit < cacheSize ? driverLimit : cacheSize;
}
}

void GLESApi::BindUniformBufferBase(int32_t point, uint32_t buffer)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    BindBufferBase(m_UniformBuffers, Points(g.hasUniformBuffer, g.maxUniformBufferBindings, kGLESUniformBindingCount),
                   GL_UNIFORM_BUFFER, point, buffer, "uniform buffer");
}

void GLESApi::BindTransformFeedbackBufferBase(int32_t point, uint32_t buffer)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    BindBufferBase(m_TransformFeedbackBuffers,
                   Points(caps.hasTransformFeedback, caps.gles.maxTransformFeedbackBuffers, kGLESTransformFeedbackBindingCount),
                   GL_TRANSFORM_FEEDBACK_BUFFER, point, buffer, "transform feedback buffer");
}

void GLESApi::BindShaderStorageBufferBase(int32_t point, uint32_t buffer)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    BindBufferBase(m_ShaderStorageBuffers,
                   Points(caps.hasComputeShaders, caps.gles.maxShaderStorageBufferBindings, kGLESShaderStorageBindingCount),
                   GL_SHADER_STORAGE_BUFFER, point, buffer, "shader storage buffer");
}

void GLESApi::BindAtomicCounterBufferBase(int32_t point, uint32_t buffer)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    BindBufferBase(m_AtomicCounterBuffers,
                   Points(caps.hasComputeShaders, caps.gles.maxAtomicCounterBufferBindings, kGLESAtomicCounterBindingCount),
                   GL_ATOMIC_COUNTER_BUFFER, point, buffer, "atomic counter buffer");
}

uint32_t GLESApi::CreateBuffer(int32_t target, intptr_t size, const void* data, uint32_t hint)
{
    if (!CheckRange(0, size, "buffer creation"))
        return 0;
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget != kGLESOutOfTable)
        gl.glBufferData(glTarget, size, data, hint);
    return name;
}

bool GLESApi::BufferData(uint32_t name, int32_t target, intptr_t size, const void* data, uint32_t hint)
{
    if (!CheckRange(0, size, "buffer data"))
        return false;
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget == kGLESOutOfTable)
        return false;
    gl.glBufferData(glTarget, size, data, hint);
    return true;
}

bool GLESApi::BufferSubData(uint32_t name, int32_t target, intptr_t offset, intptr_t size, const void* data)
{
    if (!CheckRange(offset, size, "buffer update") || data == nullptr)
        return false;
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget == kGLESOutOfTable)
        return false;
    gl.glBufferSubData(glTarget, offset, size, data);
    return true;
}

void* GLESApi::MapBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t length, uint32_t access)
{
    if (!CheckRange(offset, length, "buffer mapping"))
        return nullptr;
    if (gl.glMapBufferRange == nullptr || !GetGraphicsCaps().gles.hasMapBufferRange)
    {
        ErrorString("OpenGL ES: buffer mapping is not supported by this context");
        return nullptr;
    }
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget == kGLESOutOfTable)
        return nullptr;
    return gl.glMapBufferRange(glTarget, offset, length, access);
}

bool GLESApi::UnmapBuffer(uint32_t name, int32_t target)
{
    if (gl.glUnmapBuffer == nullptr)
        return false;
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget == kGLESOutOfTable)
        return false;
    return gl.glUnmapBuffer(glTarget) == GL_TRUE;
}

void GLESApi::FlushMappedBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t length)
{
    if (!CheckRange(offset, length, "mapped range flush") || gl.glFlushMappedBufferRange == nullptr)
        return;
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget != kGLESOutOfTable)
        gl.glFlushMappedBufferRange(glTarget, offset, length);
}

void GLESApi::ClearBuffer(uint32_t name, int32_t target)
{
    if (gl.glClearBufferData == nullptr)
        return;
    const GLenum glTarget = BindBuffer(name, target);
    if (glTarget == kGLESOutOfTable)
        return;
    const GLuint zero = 0;
    // An integer internal format takes integer-format data; GL_RED would be refused.
    gl.glClearBufferData(glTarget, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, &zero);
}

void GLESApi::ClearBufferRange(uint32_t name, int32_t target, intptr_t offset, intptr_t size)
{
    if (!CheckRange(offset, size, "buffer clear"))
        return;
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    if (g.hasClearBufferObject && gl.glClearBufferSubData != nullptr)
    {
        const GLenum glTarget = BindBuffer(name, target);
        if (glTarget == kGLESOutOfTable)
            return;
        const GLuint zero = 0;
        gl.glClearBufferSubData(glTarget, GL_R32UI, offset, size, GL_RED_INTEGER, GL_UNSIGNED_INT, &zero);
        return;
    }
    if (!g.hasMapBufferRange || size < 4)
        return;
    // Only the range is invalidated: invalidating the whole buffer would lose the bytes around it.
    void* mapped = MapBufferRange(name, target, offset, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (mapped == nullptr)
        return;
    std::memset(mapped, 0, size_t(size));
    UnmapBuffer(name, target);
}

void GLESApi::CopyBuffer(uint32_t source, uint32_t destination, intptr_t sourceOffset, intptr_t destinationOffset,
                         intptr_t size)
{
    if (!CheckRange(sourceOffset, size, "buffer copy") || !CheckRange(destinationOffset, size, "buffer copy"))
        return;
    if (!GetGraphicsCaps().gles.hasCopyBuffer || gl.glCopyBufferSubData == nullptr)
    {
        ErrorString("OpenGL ES: buffer copies are not supported by this context");
        return;
    }
    const GLenum writeTarget = BindBuffer(destination, kGLESTargetCopyWrite);
    if (writeTarget == kGLESOutOfTable)
        return;
    if (!(m_CacheValid && m_BoundBuffer[kGLESTargetCopyRead] == source))
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, source);
        m_BoundBuffer[kGLESTargetCopyRead] = source;
    }
    gl.glCopyBufferSubData(GL_COPY_READ_BUFFER, writeTarget, sourceOffset, destinationOffset, size);
}

void GLESApi::DeleteBuffer(uint32_t& name)
{
    if (!IsGLESObject(name))
        return;
    // Every cached binding of the name goes: GL hands deleted names out again, and a stale cache
    // entry would then skip the first bind of the new buffer.
    for (int32_t t = 0; t < kGLESBufferTargetCount; ++t)
        if (m_BoundBuffer[t] == name)
        {
            m_BoundBuffer[t] = 0;
            gl.glBindBuffer(GLESBufferTargetValue(t), 0);
            if (t == kGLESTargetElementArray)
                MarkMatricesDirty();
        }
    struct Indexed { uint32_t* cache; int32_t count; GLenum target; };
    const Indexed indexed[4] = {{m_UniformBuffers, kGLESUniformBindingCount, GL_UNIFORM_BUFFER},
                                {m_TransformFeedbackBuffers, kGLESTransformFeedbackBindingCount, GL_TRANSFORM_FEEDBACK_BUFFER},
                                {m_ShaderStorageBuffers, kGLESShaderStorageBindingCount, GL_SHADER_STORAGE_BUFFER},
                                {m_AtomicCounterBuffers, kGLESAtomicCounterBindingCount, GL_ATOMIC_COUNTER_BUFFER}};
    for (const Indexed& kind : indexed)
        for (int32_t p = 0; p < kind.count; ++p)
            if (kind.cache[p] == name)
            {
                kind.cache[p] = 0;
                gl.glBindBufferBase(kind.target, GLuint(p), 0);
            }
    // GL resets the attributes that read the buffer too: their records must not match a new
    // buffer given the same name, and a set-up remembered under the current epoch no longer holds.
    bool attributeReadIt = false;
    for (GLESVertexAttribRecord& attribute : m_Attribs)
        if (attribute.buffer == name)
        {
            attribute.buffer = 0;
            attributeReadIt = true;
        }
    if (attributeReadIt)
        TouchVertexAttribs();
    gl.glDeleteBuffers(1, &name);
    name = kGLESNoObject;
}

uint32_t GLESApi::GetBoundBuffer(int32_t target) const
{
    return target >= 0 && target < kGLESBufferTargetCount ? m_BoundBuffer[target] : kGLESNoObject;
}

uint32_t GLESApi::GetBoundBufferBase(int32_t target, int32_t point) const
{
    auto at = [point](const uint32_t* cache, int32_t count) { return point >= 0 && point < count ? cache[point] : kGLESNoObject; };
    switch (target)
    {
        case kGLESTargetUniform: return at(m_UniformBuffers, kGLESUniformBindingCount);
        case kGLESTargetTransformFeedback: return at(m_TransformFeedbackBuffers, kGLESTransformFeedbackBindingCount);
        case kGLESTargetShaderStorage: return at(m_ShaderStorageBuffers, kGLESShaderStorageBindingCount);
        case kGLESTargetAtomicCounter: return at(m_AtomicCounterBuffers, kGLESAtomicCounterBindingCount);
        default: return kGLESNoObject;
    }
}
