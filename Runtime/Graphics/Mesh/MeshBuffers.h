// What one draw of a mesh binds: the index buffer, up to four vertex streams and the declaration.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

struct MeshBuffers
{
    IndexBuffer* indexBuffer = nullptr;
    int32_t streamCount = 0;
    VertexStream streams[4];
    VertexDeclaration* declaration = nullptr;

    void Reset() { *this = MeshBuffers(); }
};
