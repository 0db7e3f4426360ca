// The image the recorded Metal render passes into one colour texture leave there, worked out on the
// CPU, for draws whose programs have the shape of the content builder's flat-colour pair
// ("Unlit/Color"): the position is vertex attribute 0, the vertex constants (buffer 0) begin with
// the model-view-projection matrix and the fragment constants (buffer 0) with the colour. The
// stand-in rasterises nothing; this is how a test compares a Metal frame with an expected image.
// A pass starts from its clear colour and depth (or what the passes before it left); a triangle
// covers the pixels whose centres lie inside it, within the viewport and scissor, and is depth
// tested and written as its depth-stencil state says. Culling is left out: it leaves a closed
// mesh's flat-coloured image as it is. Rows run top down from the framebuffer's top-left origin.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/Metal/MetalStandIn.h"

namespace metaltest
{
struct FlatColorFrame
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top down
    std::string error;          // empty unless a draw could not be worked out
};

namespace detail
{
inline uint8_t ColorByte(double value) { return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

inline const uint8_t* BufferBytes(const MetalRecordedBuffer& binding, uint64_t size)
{
    MetalBuffer* buffer = const_cast<MetalBuffer*>(binding.buffer);
    if (buffer == nullptr || binding.offset + size > buffer->length())
        return nullptr;
    return static_cast<const uint8_t*>(buffer->contents()) + binding.offset;
}

inline bool DepthPasses(uint64_t compare, float depth, float stored)
{
    switch (compare)
    {
        case 0: return false;
        case 1: return depth < stored;
        case 2: return depth == stored;
        case 3: return depth <= stored;
        case 4: return depth > stored;
        case 5: return depth != stored;
        case 6: return depth >= stored;
        default: return true;
    }
}

// One draw into the frame and its depth buffer; false with the reason when it is not of the shape.
inline bool DrawFlatColor(const MetalRecordedDraw& draw, FlatColorFrame& frame, std::vector<float>& depth, std::string& error)
{
    const MetalPipelineSnapshot* pipeline = MetalStandInPipelineSnapshot(draw.pipeline);
    if (pipeline == nullptr || !pipeline->hasAttribute[0])
        return error = "no pipeline with a position attribute", false;
    if (!draw.indexed || draw.primitive != kMetalPrimitiveTypeTriangle || draw.indexBuffer == nullptr)
        return error = "not an indexed triangle list", false;
    if (pipeline->colors[0].blendingEnabled)
        return error = "blending is not worked out", false;
    const MetalPipelineSnapshot::Attribute& position = pipeline->attributes[0];
    const uint32_t components = position.format >= kMetalVertexFormatFloat && position.format <= kMetalVertexFormatFloat4
                                    ? uint32_t(position.format - kMetalVertexFormatFloat + 1)
                                    : 0;
    if (components < 3 || position.bufferIndex > kMetalMaxBufferIndex || !pipeline->hasLayout[position.bufferIndex])
        return error = "the position is not three or four floats of a laid out buffer", false;
    const uint64_t stride = pipeline->layouts[position.bufferIndex].stride;
    const uint8_t* matrix = BufferBytes(draw.vertexBuffers[0], 64);
    const uint8_t* color = BufferBytes(draw.fragmentBuffers[0], 16);
    if (matrix == nullptr || color == nullptr)
        return error = "no constants bound at buffer 0", false;
    float mvp[16], rgba[4];
    std::memcpy(mvp, matrix, sizeof(mvp));
    std::memcpy(rgba, color, sizeof(rgba));
    const uint8_t pixel[4] = {ColorByte(rgba[0]), ColorByte(rgba[1]), ColorByte(rgba[2]), ColorByte(rgba[3])};
    const MetalBuffer* vertexBuffer = draw.vertexBuffers[position.bufferIndex].buffer;
    const uint64_t vertexBase = draw.vertexBuffers[position.bufferIndex].offset + position.offset;
    const MetalDepthStencilSnapshot* depthState = MetalStandInDepthStencilSnapshot(draw.depthStencil);
    const uint64_t compare = depthState != nullptr ? depthState->depthCompareFunction : kMetalCompareFunctionAlways;
    const bool writeDepth = depthState != nullptr && depthState->depthWriteEnabled;
    if (draw.first + draw.count * 2 > draw.indexBuffer->length())
        return error = "indices beyond the index buffer", false;
    // The device's indices are 16-bit.
    const uint8_t* indexBytes = static_cast<const uint8_t*>(const_cast<MetalBuffer*>(draw.indexBuffer)->contents()) + draw.first;
    const MetalViewport& view = draw.viewport;
    const int32_t x0 = int32_t(std::max<uint64_t>(0, draw.scissor.x)), y0 = int32_t(draw.scissor.y);
    const int32_t x1 = std::min<int32_t>(int32_t(frame.width), int32_t(draw.scissor.x + draw.scissor.width));
    const int32_t y1 = std::min<int32_t>(int32_t(frame.height), int32_t(draw.scissor.y + draw.scissor.height));
    for (uint64_t t = 0; t + 3 <= draw.count; t += 3)
    {
        float window[3][3];
        for (int corner = 0; corner < 3; ++corner)
        {
            uint16_t index;
            std::memcpy(&index, indexBytes + (t + uint64_t(corner)) * 2, 2);
            const uint64_t at = vertexBase + uint64_t(index) * stride;
            if (vertexBuffer == nullptr || at + components * 4 > const_cast<MetalBuffer*>(vertexBuffer)->length())
                return error = "a vertex beyond its buffer", false;
            float p[4] = {0, 0, 0, 1};
            std::memcpy(p, static_cast<const uint8_t*>(const_cast<MetalBuffer*>(vertexBuffer)->contents()) + at, components * 4);
            float clip[4];
            for (int row = 0; row < 4; ++row)
                clip[row] = mvp[row] * p[0] + mvp[4 + row] * p[1] + mvp[8 + row] * p[2] + mvp[12 + row] * p[3];
            if (clip[3] <= 0.0f)
                return error = "a triangle crosses the camera plane", false;
            window[corner][0] = float(view.originX + (clip[0] / clip[3] + 1.0) * 0.5 * view.width);
            window[corner][1] = float(view.originY + (1.0 - clip[1] / clip[3]) * 0.5 * view.height);
            window[corner][2] = float(view.znear + clip[2] / clip[3] * (view.zfar - view.znear));
        }
        const float area = (window[1][0] - window[0][0]) * (window[2][1] - window[0][1]) -
                           (window[1][1] - window[0][1]) * (window[2][0] - window[0][0]);
        if (area == 0.0f)
            continue;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
            {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float weight[3];
                for (int k = 0; k < 3; ++k)
                {
                    const float* a = window[(k + 1) % 3];
                    const float* b = window[(k + 2) % 3];
                    weight[k] = ((b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0])) / area;
                }
                if (weight[0] < 0.0f || weight[1] < 0.0f || weight[2] < 0.0f)
                    continue;
                const float z = weight[0] * window[0][2] + weight[1] * window[1][2] + weight[2] * window[2][2];
                float& stored = depth[size_t(y) * frame.width + size_t(x)];
                if (!DepthPasses(compare, z, stored))
                    continue;
                if (writeDepth)
                    stored = z;
                std::memcpy(&frame.rgba[(size_t(y) * frame.width + size_t(x)) * 4], pixel, 4);
            }
    }
    return true;
}
}

// The passes recorded since the stand-in's recording was last cleared that draw into `target`.
inline FlatColorFrame DrawRecordedFlatColorPasses(const MetalTexture* target)
{
    FlatColorFrame frame;
    frame.width = uint32_t(target->width());
    frame.height = uint32_t(target->height());
    frame.rgba.assign(size_t(frame.width) * frame.height * 4, 0);
    std::vector<float> depth(size_t(frame.width) * frame.height, 1.0f);
    int32_t drawIndex = 0;
    for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
    {
        if (pass.blit || pass.colors[0].texture != target)
            continue;
        if (pass.colors[0].loadAction == kMetalLoadActionClear)
        {
            const MetalClearColor& c = pass.colors[0].clearColor;
            const uint8_t clear[4] = {detail::ColorByte(c.red), detail::ColorByte(c.green), detail::ColorByte(c.blue), detail::ColorByte(c.alpha)};
            for (size_t i = 0; i < frame.rgba.size(); i += 4)
                std::memcpy(&frame.rgba[i], clear, 4);
        }
        if (pass.depth.texture != nullptr && pass.depth.loadAction == kMetalLoadActionClear)
            depth.assign(depth.size(), float(pass.depth.clearDepth));
        for (const MetalRecordedDraw& draw : pass.draws)
        {
            std::string error;
            if (!detail::DrawFlatColor(draw, frame, depth, error))
            {
                frame.error = "draw " + std::to_string(drawIndex) + ": " + error;
                return frame;
            }
            ++drawIndex;
        }
    }
    return frame;
}
}
