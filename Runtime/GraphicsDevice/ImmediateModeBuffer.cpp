#include "Runtime/GraphicsDevice/ImmediateModeBuffer.h"
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

int32_t GetPrimitiveCount(int32_t topology, int32_t n)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return n / 3;
        case kPrimitiveTriangleStrip: return n > 2 ? n - 2 : 0;
        case kPrimitiveQuads: return n / 4;
        case kPrimitiveLines: return n / 2;
        case kPrimitiveLineStrip: return n > 1 ? n - 1 : 0;
        case kPrimitivePoints: return n;
        default: return 0;
    }
}

ImmediateModeBuffer::ImmediateModeBuffer(GfxDevice& device)
    : m_Device(device), m_VertexBuffer(nullptr), m_QuadIndexBuffer(nullptr), m_Write(nullptr), m_Primitive(0),
      m_Count(0), m_UseDynamicVBO(GetGraphicsCaps().useDynamicVBOForImmediate)
{
    const int base = GetGraphicsCaps().useHighImmediateInputs ? 12 : -1;
    // Source channels: position 0, normal 1, colour 2, texture coordinates 3-6.
    m_DefaultChannels.Bind(0, base < 0 ? 0 : 12);
    m_DefaultChannels.Bind(1, base < 0 ? 2 : 13);
    m_DefaultChannels.Bind(2, base < 0 ? 1 : 14);
    for (int i = 0; i < 4; ++i)
        m_DefaultChannels.Bind(3 + i, base < 0 ? 4 + i : 15 + i);
    m_Channels = m_DefaultChannels;
    ResetState();
    std::memset(&m_Saved, 0, sizeof(m_Saved));
}

void ImmediateModeBuffer::ResetState()
{
    std::memset(&m_Current, 0, sizeof(m_Current));
    for (float& c : m_Current.color)
        c = 1.0f;
}

void ImmediateModeBuffer::Release()
{
    if (m_VertexBuffer != nullptr)
        m_Device.DeleteBuffer(m_VertexBuffer);
    if (m_QuadIndexBuffer != nullptr)
        m_Device.DeleteBuffer(m_QuadIndexBuffer);
    m_VertexBuffer = nullptr;
    m_QuadIndexBuffer = nullptr;
}

bool ImmediateModeBuffer::MapBatch()
{
    m_Write = nullptr;
    if (m_UseDynamicVBO)
    {
        if (m_Device.GetDynamicVBO().GetChunk(sizeof(ImmediateVertexData), kMaxVertices, 0, m_Primitive, m_Chunk))
            m_Write = static_cast<uint8_t*>(m_Chunk.vertexData);
    }
    else
    {
        if (m_VertexBuffer == nullptr)
        {
            m_VertexBuffer = m_Device.CreateVertexBuffer();
            if (m_VertexBuffer != nullptr)
                m_Device.UpdateBuffer(m_VertexBuffer, 1, 1, kMaxVertices * sizeof(ImmediateVertexData), nullptr, 0);
        }
        if (m_VertexBuffer != nullptr)
            m_Write = static_cast<uint8_t*>(m_Device.BeginBufferWrite(m_VertexBuffer, 0, kMaxVertices * sizeof(ImmediateVertexData)));
    }
    m_Count = 0;
    return m_Write != nullptr;
}

void ImmediateModeBuffer::Begin(int32_t primitive, const ChannelAssigns* channels)
{
    if (m_Write != nullptr)
        return;
    m_Channels = channels != nullptr ? *channels : m_DefaultChannels;
    m_Primitive = primitive;
    MapBatch();
    ResetState();
}

void ImmediateModeBuffer::Normal(float x, float y, float z)
{
    m_Current.normal[0] = x; m_Current.normal[1] = y; m_Current.normal[2] = z;
}

void ImmediateModeBuffer::Color(float r, float g, float b, float a)
{
    m_Current.color[0] = r; m_Current.color[1] = g; m_Current.color[2] = b; m_Current.color[3] = a;
}

void ImmediateModeBuffer::TexCoordAll(float x, float y, float z)
{
    for (int i = 0; i < 4; ++i)
        TexCoord(i, x, y, z);
}

void ImmediateModeBuffer::TexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
        return;
    m_Current.texCoords[unit][0] = x; m_Current.texCoords[unit][1] = y; m_Current.texCoords[unit][2] = z;
}

void ImmediateModeBuffer::Vertex(float x, float y, float z)
{
    if (m_Write == nullptr)
        return;
    m_Current.position[0] = x; m_Current.position[1] = y; m_Current.position[2] = z;
    std::memcpy(m_Write, &m_Current, sizeof(m_Current));
    m_Write += sizeof(m_Current);
    ++m_Count;
    if (m_Count == kMaxVertices - 1 && m_Primitive == kPrimitiveTriangleStrip)
        m_Saved = m_Current;
    if (m_Count == kMaxVertices)
    {
        DrawBatch();
        if (!MapBatch())
            return;
        if (m_Primitive == kPrimitiveTriangleStrip)
        {
            std::memcpy(m_Write, &m_Saved, sizeof(m_Saved));
            std::memcpy(m_Write + sizeof(m_Saved), &m_Current, sizeof(m_Current));
            m_Write += 2 * sizeof(m_Current);
            m_Count = 2;
        }
    }
}

void ImmediateModeBuffer::End()
{
    if (m_Write == nullptr)
        return;
    DrawBatch();
}

void ImmediateModeBuffer::DrawBatch()
{
    const int32_t primitives = GetPrimitiveCount(m_Primitive, m_Count);
    VertexChannelLayout layout;
    const uint8_t offsets[7] = {0, 12, 24, 40, 52, 64, 76};
    const uint8_t dims[7] = {3, 3, 4, 3, 3, 3, 3};
    for (int i = 0; i < 7; ++i)
        layout.channels[i] = {0, offsets[i], 0, dims[i]};
    VertexDeclaration* declaration = m_Device.GetVertexDeclaration(layout);
    if (m_UseDynamicVBO)
    {
        DynamicVBO& vbo = m_Device.GetDynamicVBO();
        vbo.ReleaseChunk(m_Chunk, uint32_t(m_Count), 0);
        if (primitives > 0)
            vbo.DrawChunk(m_Chunk, m_Channels, m_Channels.sourceMask, declaration);
        m_Chunk = DynamicVBOChunkHandle();
    }
    else
    {
        m_Device.EndBufferWrite(m_VertexBuffer, size_t(m_Count) * sizeof(ImmediateVertexData));
        if (primitives > 0)
        {
            VertexStream stream;
            stream.buffer = m_VertexBuffer;
            stream.stride = sizeof(ImmediateVertexData);
            DrawRange range;
            range.topology = uint32_t(m_Primitive);
            range.vertexCount = uint32_t(m_Count);
            IndexBuffer* indices = nullptr;
            if (m_Primitive == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads)
            {
                if (m_QuadIndexBuffer == nullptr)
                {
                    m_QuadIndexBuffer = m_Device.CreateIndexBuffer();
                    if (m_QuadIndexBuffer != nullptr)
                    {
                        uint16_t quadIndices[kQuadIndexCount];
                        for (int k = 0; k < kQuadIndexCount / 6; ++k)
                        {
                            uint16_t c = uint16_t(k * 4);
                            uint16_t* q = quadIndices + k * 6;
                            q[0] = uint16_t(c + 1); q[1] = uint16_t(c + 2); q[2] = c;
                            q[3] = uint16_t(c + 2); q[4] = uint16_t(c + 3); q[5] = c;
                        }
                        m_Device.UpdateBuffer(m_QuadIndexBuffer, 0, 1, sizeof(quadIndices), quadIndices, 0);
                    }
                }
                indices = m_QuadIndexBuffer;
                range.topology = kPrimitiveTriangles;
                range.indexCount = uint32_t(m_Count / 4 * 6);
            }
            const bool quadsWithoutIndices = range.topology != uint32_t(m_Primitive) && indices == nullptr;
            if (!quadsWithoutIndices)
                m_Device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, m_Channels);
        }
    }
    m_Write = nullptr;
    m_Count = 0;
}

void ImmediateModeBuffer::DrawShape(int32_t shape, float x, float y, float z, float size)
{
    if (shape == kImmediateShapeCube)
    {
        Begin(kPrimitiveQuads, nullptr);
        Normal(0, 0, 0);
        const float lo[3] = {x - size, y - size, z - size};
        const float hi[3] = {x + size, y + size, z + size};
        // Each face: the fixed axis at its low or high value, the other two walking a square.
        for (int axis = 0; axis < 3; ++axis)
        {
            for (int side = 0; side < 2; ++side)
            {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int c = 0; c < 4; ++c)
                {
                    const int k = side == 0 ? 3 - c : c;
                    float p[3];
                    p[axis] = side == 0 ? lo[axis] : hi[axis];
                    p[u] = corners[k][0] ? hi[u] : lo[u];
                    p[v] = corners[k][1] ? hi[v] : lo[v];
                    Vertex(p[0], p[1], p[2]);
                }
            }
        }
        End();
        return;
    }
    if (shape == kImmediateShapeSphere)
    {
        // A regular dodecahedron whose faces touch the sphere: four rings of five vertices.
        const float radius = size * 1.258408f;
        float ring[4][5][3];
        const float heights[4] = {0.795f, 0.188f, -0.188f, -0.795f};
        const float radii[4] = {0.607f, 0.982f, 0.982f, 0.607f};
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 5; ++i)
            {
                const float degrees = float(i * 72 + (r >= 2 ? 36 : 0));
                const float a = degrees * 3.14159265f / 180.0f;
                ring[r][i][0] = x + radius * radii[r] * std::cos(a);
                ring[r][i][1] = y + radius * radii[r] * std::sin(a);
                ring[r][i][2] = z + radius * heights[r];
            }
        Begin(kPrimitiveTriangles, nullptr);
        Normal(0, 0, 0);
        auto face = [&](const float* const* p) {
            for (int t = 0; t < 3; ++t)
            {
                Vertex(p[0][0], p[0][1], p[0][2]);
                Vertex(p[t + 1][0], p[t + 1][1], p[t + 1][2]);
                Vertex(p[t + 2][0], p[t + 2][1], p[t + 2][2]);
            }
        };
        const float* top[5] = {ring[0][0], ring[0][1], ring[0][2], ring[0][3], ring[0][4]};
        face(top);
        const float* bottom[5] = {ring[3][4], ring[3][3], ring[3][2], ring[3][1], ring[3][0]};
        face(bottom);
        for (int i = 0; i < 5; ++i)
        {
            const int n = (i + 1) % 5, p = (i + 4) % 5;
            const float* upper[5] = {ring[0][i], ring[1][i], ring[2][i], ring[1][n], ring[0][n]};
            face(upper);
            const float* lower[5] = {ring[3][i], ring[2][i], ring[1][i], ring[2][p], ring[3][p]};
            face(lower);
        }
        End();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}
