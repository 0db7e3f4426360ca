// Immediate-mode geometry of a device: vertices emitted one by one are collected into batches
// of at most 768 and drawn through the device's ordinary draw path.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

struct ImmediateVertexData
{
    float position[3];
    float normal[3];
    float color[4];
    float texCoords[4][3];
};
static_assert(sizeof(ImmediateVertexData) == 88, "88-byte immediate vertex");

enum ImmediateShape : int32_t { kImmediateShapeCube = 0, kImmediateShapeSphere = 1 };

class GfxDevice;

class ImmediateModeBuffer
{
public:
    enum { kMaxVertices = 768, kQuadIndexCount = 1152 };

    explicit ImmediateModeBuffer(GfxDevice& device);
    void Release();
    void Begin(int32_t primitive, const ChannelAssigns* channels);
    void Vertex(float x, float y, float z);
    void Normal(float x, float y, float z);
    void Color(float r, float g, float b, float a);
    void TexCoordAll(float x, float y, float z);
    void TexCoord(int32_t unit, float x, float y, float z);
    void End();
    void ResetState();
    void DrawShape(int32_t shape, float x, float y, float z, float size);

    bool IsOpen() const { return m_Write != nullptr; }
    int32_t GetCount() const { return m_Count; }
    VertexBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    IndexBuffer* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    bool MapBatch();
    void DrawBatch();

    GfxDevice& m_Device;
    ChannelAssigns m_Channels;
    ChannelAssigns m_DefaultChannels;
    VertexBuffer* m_VertexBuffer;
    IndexBuffer* m_QuadIndexBuffer;
    uint8_t* m_Write;
    DynamicVBOChunkHandle m_Chunk;
    ImmediateVertexData m_Current;
    ImmediateVertexData m_Saved;
    int32_t m_Primitive;
    int32_t m_Count;
    bool m_UseDynamicVBO;
};

// Primitives drawn from n vertices (or indices) of a topology.
int32_t GetPrimitiveCount(int32_t topology, int32_t count);
