// The stand-in's objects: device, queue, command buffers with their encoders and the work done at
// commit, resources in host memory, the state objects with their validation, the completion thread
// and the validation log.
#include "Platform/Metal/MetalStandIn.h"
#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace
{
    std::mutex s_LogMutex;
    std::vector<std::string> s_ValidationLog;
    MetalStandInSettings s_Settings;

    // Encoding happens on the thread that owns the device; the recording is read there too.
    std::vector<MetalRecordedPass> s_Passes;
    uint64_t s_RecordedBytes = 0;

    void Validation(const std::string& message)
    {
        std::lock_guard<std::mutex> lock(s_LogMutex);
        s_ValidationLog.push_back(message);
    }

    uint64_t Bits(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    }

    bool IsDepthFormat(MetalPixelFormat f)
    {
        return f == kMetalPixelFormatDepth16Unorm || f == kMetalPixelFormatDepth32Float ||
               f == kMetalPixelFormatDepth24Unorm_Stencil8 || f == kMetalPixelFormatDepth32Float_Stencil8;
    }
    bool IsStencilFormat(MetalPixelFormat f)
    {
        return f == kMetalPixelFormatStencil8 || f == kMetalPixelFormatDepth24Unorm_Stencil8 ||
               f == kMetalPixelFormatDepth32Float_Stencil8;
    }
    bool IsValidSampleCount(uint64_t n) { return n == 1 || n == 2 || n == 4 || n == 8; }

    // ---- Resources -----------------------------------------------------------------------------

    class StandInBuffer : public MetalBuffer
    {
    public:
        explicit StandInBuffer(uint64_t length) : m_Bytes(length, 0) {}
        void* contents() override { return m_Bytes.data(); }
        uint64_t length() const override { return m_Bytes.size(); }

    private:
        std::vector<uint8_t> m_Bytes;
    };

    class StandInTexture : public MetalTexture
    {
    public:
        StandInTexture(const MetalTextureDescriptor& d, const MetalStandInFormatInfo& info)
            : m_Type(d.textureType), m_Format(d.pixelFormat), m_Width(d.width), m_Height(d.height),
              m_Depth(d.textureType == kMetalTextureType3D ? d.depth : 1), m_Levels(d.mipmapLevelCount),
              m_Slices(d.textureType == kMetalTextureTypeCube ? 6 : d.arrayLength), m_Samples(d.sampleCount),
              m_Usage(d.usage), m_Info(info)
        {
            m_Images.resize(size_t(m_Slices * m_Levels));
            for (uint64_t slice = 0; slice < m_Slices; ++slice)
                for (uint64_t level = 0; level < m_Levels; ++level)
                    Image(level, slice).assign(size_t(UnitsWide(level) * UnitsHigh(level) * LevelDepth(level) * m_Info.bytesPerBlock), 0);
        }

        MetalTextureType textureType() const override { return m_Type; }
        MetalPixelFormat pixelFormat() const override { return m_Format; }
        uint64_t width() const override { return m_Width; }
        uint64_t height() const override { return m_Height; }
        uint64_t depth() const override { return m_Depth; }
        uint64_t mipmapLevelCount() const override { return m_Levels; }
        uint64_t arrayLength() const override { return m_Type == kMetalTextureTypeCube ? 1 : m_Slices; }
        uint64_t sampleCount() const override { return m_Samples; }
        uint64_t usage() const override { return m_Usage; }

        uint64_t SliceCount() const { return m_Slices; }
        // Bytes per pixel of a pixel format; 0 for a block format.
        uint32_t BytesPerPixel() const { return IsBlockFormat() ? 0 : m_Info.bytesPerBlock; }
        bool IsBlockFormat() const { return m_Info.blockWidth > 1 || m_Info.blockHeight > 1; }
        bool Readable() const { return (m_Usage & kMetalTextureUsageShaderRead) != 0; }
        uint64_t LevelWidth(uint64_t level) const { return std::max<uint64_t>(1, m_Width >> level); }
        uint64_t LevelHeight(uint64_t level) const { return std::max<uint64_t>(1, m_Height >> level); }
        uint64_t LevelDepth(uint64_t level) const { return std::max<uint64_t>(1, m_Depth >> level); }
        // A level's size in blocks (pixels for pixel formats); PVRTC levels hold at least 2 x 2 blocks.
        uint64_t UnitsWide(uint64_t level) const { return Units(LevelWidth(level), m_Info.blockWidth); }
        uint64_t UnitsHigh(uint64_t level) const { return Units(LevelHeight(level), m_Info.blockHeight); }
        // The bytes one level of one slice holds.
        uint64_t LevelBytes(uint64_t level) const { return UnitsWide(level) * UnitsHigh(level) * LevelDepth(level) * m_Info.bytesPerBlock; }
        bool HasImage(uint64_t level, uint64_t slice) const { return level < m_Levels && slice < m_Slices; }
        std::vector<uint8_t>& Image(uint64_t level, uint64_t slice) { return m_Images[size_t(slice * m_Levels + level)]; }
        const std::vector<uint8_t>& Image(uint64_t level, uint64_t slice) const { return m_Images[size_t(slice * m_Levels + level)]; }

        bool RegionFits(const MetalRegion& r, uint64_t level, uint64_t slice) const
        {
            if (!HasImage(level, slice))
                return false;
            const uint64_t w = LevelWidth(level), h = LevelHeight(level);
            if (!(r.size.width <= w && r.origin.x <= w - r.size.width && r.size.height <= h && r.origin.y <= h - r.size.height &&
                  r.size.depth <= LevelDepth(level) && r.origin.z <= LevelDepth(level) - r.size.depth))
                return false;
            // Block formats take whole blocks: a region starts on a block and ends on one or at the edge.
            const uint64_t bw = m_Info.blockWidth, bh = m_Info.blockHeight;
            return r.origin.x % bw == 0 && r.origin.y % bh == 0 && (r.size.width % bw == 0 || r.origin.x + r.size.width == w) &&
                   (r.size.height % bh == 0 || r.origin.y + r.size.height == h);
        }

        bool replaceRegion(const MetalRegion& r, uint64_t level, uint64_t slice, const void* bytes, uint64_t bytesPerRow,
                           uint64_t bytesPerImage) override
        {
            if (bytes == nullptr || !RegionFits(r, level, slice) || !RowsFit(r, level, bytesPerRow))
            {
                Validation("replaceRegion: region, level or slice outside the texture");
                return false;
            }
            CopyRows(r, level, slice, static_cast<const uint8_t*>(bytes), bytesPerRow, bytesPerImage, true, nullptr);
            return true;
        }

        bool getBytes(void* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage, const MetalRegion& r, uint64_t level,
                      uint64_t slice) const override
        {
            if (!Readable())
            {
                Validation("getBytes: the texture is framebuffer-only");
                return false;
            }
            if (bytes == nullptr || !RegionFits(r, level, slice) || !RowsFit(r, level, bytesPerRow))
            {
                Validation("getBytes: region, level or slice outside the texture");
                return false;
            }
            const_cast<StandInTexture*>(this)->CopyRows(r, level, slice, nullptr, bytesPerRow, bytesPerImage, false,
                                                        static_cast<uint8_t*>(bytes));
            return true;
        }

        void Fill(uint64_t level, uint64_t slice, const uint8_t* pixel)
        {
            const uint32_t size = BytesPerPixel();
            std::vector<uint8_t>& image = Image(level, slice);
            for (size_t i = 0; size != 0 && i + size <= image.size(); i += size)
                std::memcpy(&image[i], pixel, size);
        }

    private:
        uint64_t Units(uint64_t texels, uint32_t block) const
        {
            return std::max<uint64_t>(m_Info.minBlocks, (texels + block - 1) / block);
        }

        bool IsPVRTC() const { return m_Format >= 160 && m_Format <= 167; }

        // PVRTC goes by whole levels with 0 row bytes; other formats need rows at least as long
        // as the region's row of units.
        bool RowsFit(const MetalRegion& r, uint64_t level, uint64_t bytesPerRow) const
        {
            if (IsPVRTC())
                return bytesPerRow == 0 && r.origin.x == 0 && r.origin.y == 0 && r.size.width == LevelWidth(level) &&
                       r.size.height == LevelHeight(level);
            return bytesPerRow >= RegionUnitsWide(r) * m_Info.bytesPerBlock;
        }

        uint64_t RegionUnitsWide(const MetalRegion& r) const { return (r.size.width + m_Info.blockWidth - 1) / m_Info.blockWidth; }
        uint64_t RegionUnitsHigh(const MetalRegion& r) const { return (r.size.height + m_Info.blockHeight - 1) / m_Info.blockHeight; }

        void CopyRows(const MetalRegion& r, uint64_t level, uint64_t slice, const uint8_t* in, uint64_t bytesPerRow,
                      uint64_t bytesPerImage, bool write, uint8_t* out)
        {
            std::vector<uint8_t>& image = Image(level, slice);
            if (IsPVRTC())
            {
                if (write)
                    std::memcpy(image.data(), in, image.size());
                else
                    std::memcpy(out, image.data(), image.size());
                return;
            }
            const uint64_t w = UnitsWide(level), h = UnitsHigh(level);
            const uint64_t x0 = r.origin.x / m_Info.blockWidth, y0 = r.origin.y / m_Info.blockHeight;
            const uint64_t unitsHigh = RegionUnitsHigh(r);
            const uint64_t rowBytes = RegionUnitsWide(r) * m_Info.bytesPerBlock;
            if (bytesPerImage == 0)
                bytesPerImage = bytesPerRow * unitsHigh;
            for (uint64_t z = 0; z < r.size.depth; ++z)
                for (uint64_t y = 0; y < unitsHigh; ++y)
                {
                    uint8_t* texel = &image[size_t((((r.origin.z + z) * h + y0 + y) * w + x0) * m_Info.bytesPerBlock)];
                    const uint64_t outside = z * bytesPerImage + y * bytesPerRow;
                    if (write)
                        std::memcpy(texel, in + outside, size_t(rowBytes));
                    else
                        std::memcpy(out + outside, texel, size_t(rowBytes));
                }
        }

        MetalTextureType m_Type;
        MetalPixelFormat m_Format;
        uint64_t m_Width, m_Height, m_Depth, m_Levels, m_Slices, m_Samples, m_Usage;
        MetalStandInFormatInfo m_Info;
        std::vector<std::vector<uint8_t>> m_Images;
    };

    class StandInFunction : public MetalFunction
    {
    public:
        StandInFunction(std::string name, MetalFunctionType type, std::vector<uint64_t> attributes)
            : m_Name(std::move(name)), m_Type(type), m_Attributes(std::move(attributes))
        {
        }
        const std::string& name() const override { return m_Name; }
        MetalFunctionType functionType() const override { return m_Type; }
        // The vertex attributes a vertex function reads.
        const std::vector<uint64_t>& Attributes() const { return m_Attributes; }

    private:
        std::string m_Name;
        MetalFunctionType m_Type;
        std::vector<uint64_t> m_Attributes;
    };

    // Compiles nothing: it finds the "vertex <type> <name>(" and "fragment <type> <name>("
    // declarations of the source by name, and takes every "[[attribute(n)]]" of the source to be
    // read by its vertex functions.
    class StandInLibrary : public MetalLibrary
    {
    public:
        explicit StandInLibrary(const std::string& text)
        {
            const std::string source = WithoutComments(text);
            Scan(source, "vertex", kMetalFunctionTypeVertex);
            Scan(source, "fragment", kMetalFunctionTypeFragment);
            static const char kAttribute[] = "[[attribute(";
            for (size_t at = source.find(kAttribute); at != std::string::npos; at = source.find(kAttribute, at + 1))
                m_Attributes.push_back(std::strtoull(source.c_str() + at + std::strlen(kAttribute), nullptr, 10));
        }
        MetalFunction* newFunctionWithName(const char* name) override
        {
            if (name == nullptr)
                return nullptr;
            for (const auto& entry : m_Functions)
                if (entry.first == name)
                    return new StandInFunction(entry.first, entry.second,
                                               entry.second == kMetalFunctionTypeVertex ? m_Attributes : std::vector<uint64_t>());
            return nullptr;
        }

    private:
        static std::string WithoutComments(const std::string& text)
        {
            std::string out;
            out.reserve(text.size());
            for (size_t i = 0; i < text.size(); ++i)
            {
                if (text.compare(i, 2, "//") == 0)
                    i = std::min(text.find('\n', i), text.size()) - 1;
                else if (text.compare(i, 2, "/*") == 0)
                {
                    const size_t end = text.find("*/", i + 2);
                    i = end == std::string::npos ? text.size() - 1 : end + 1;
                    out += ' ';
                }
                else
                    out += text[i];
            }
            return out;
        }

        static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

        void Scan(const std::string& source, const char* keyword, MetalFunctionType type)
        {
            const size_t keywordLength = std::strlen(keyword);
            for (size_t at = source.find(keyword); at != std::string::npos; at = source.find(keyword, at + 1))
            {
                if ((at > 0 && IsNameChar(source[at - 1])) || !std::isspace(static_cast<unsigned char>(source[at + keywordLength])))
                    continue;
                const size_t paren = source.find('(', at);
                if (paren == std::string::npos)
                    continue;
                size_t end = paren;
                while (end > at && std::isspace(static_cast<unsigned char>(source[end - 1])))
                    --end;
                size_t begin = end;
                while (begin > at && IsNameChar(source[begin - 1]))
                    --begin;
                if (begin < end && begin > at + keywordLength)
                    m_Functions.emplace_back(source.substr(begin, end - begin), type);
            }
        }

        std::vector<std::pair<std::string, MetalFunctionType>> m_Functions;
        std::vector<uint64_t> m_Attributes;
    };

    class StandInPipelineState : public MetalRenderPipelineState
    {
    public:
        MetalPipelineSnapshot snapshot;
    };

    class StandInDepthStencilState : public MetalDepthStencilState
    {
    public:
        MetalDepthStencilSnapshot snapshot;
    };

    class StandInSamplerState : public MetalSamplerState
    {
    public:
        explicit StandInSamplerState(const MetalSamplerDescriptor& d)
            : snapshot{d.minFilter, d.magFilter, d.mipFilter, d.sAddressMode, d.tAddressMode, d.rAddressMode, d.maxAnisotropy}
        {
        }
        MetalSamplerSnapshot snapshot;
    };

    // ---- Commands ------------------------------------------------------------------------------

    class StandInCommandBuffer;

    // One piece of work a command buffer performs when committed.
    struct PassWork
    {
        bool blit = false;
        MetalRecordedAttachment colors[kMetalMaxColorAttachments];
        MetalRecordedAttachment depth, stencil;
        struct BlitOp
        {
            int32_t kind;  // 0 texture copy, 1 buffer copy, 2 mipmaps
            MetalObject* source;
            MetalObject* destination;
            uint64_t sourceSlice, sourceLevel, destinationSlice, destinationLevel, offsetIn, offsetOut, size;
            MetalOrigin sourceOrigin, destinationOrigin;
            MetalSize sourceSize;
        };
        std::vector<BlitOp> ops;
    };

    class StandInEncoderBase
    {
    protected:
        StandInEncoderBase(StandInCommandBuffer& owner, size_t passIndex) : m_Owner(owner), m_PassIndex(passIndex) {}
        bool Usable(const char* selector) const
        {
            if (m_Ended)
            {
                Validation(std::string(selector) + " after endEncoding");
                return false;
            }
            return true;
        }
        void Record(const char* selector, uint64_t a = 0, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0)
        {
            if (m_PassIndex < s_Passes.size())
            {
                s_Passes[m_PassIndex].calls.push_back(MetalRecordedCall{selector, {a, b, c, d}});
                s_RecordedBytes += sizeof(MetalRecordedCall);
            }
        }
        MetalRecordedPass* Pass() { return m_PassIndex < s_Passes.size() ? &s_Passes[m_PassIndex] : nullptr; }
        void End();

        StandInCommandBuffer& m_Owner;
        size_t m_PassIndex;
        bool m_Ended = false;
    };

    class StandInRenderEncoder : public MetalRenderCommandEncoder, StandInEncoderBase
    {
    public:
        StandInRenderEncoder(StandInCommandBuffer& owner, size_t passIndex, const PassWork& work);
        ~StandInRenderEncoder() override;

        void endEncoding() override
        {
            if (!Usable("endEncoding"))
                return;
            Record("endEncoding");
            End();
        }
        void setRenderPipelineState(MetalRenderPipelineState* state) override
        {
            if (!Usable("setRenderPipelineState"))
                return;
            if (state == nullptr)
                Validation("setRenderPipelineState: nil pipeline state");
            Record("setRenderPipelineState", uint64_t(uintptr_t(state)));
            Keep(state);
            m_State.pipeline = state;
        }
        void setDepthStencilState(MetalDepthStencilState* state) override
        {
            if (!Usable("setDepthStencilState"))
                return;
            Record("setDepthStencilState", uint64_t(uintptr_t(state)));
            Keep(state);
            m_State.depthStencil = state;
        }
        void setStencilReferenceValue(uint32_t value) override
        {
            if (!Usable("setStencilReferenceValue"))
                return;
            Record("setStencilReferenceValue", value);
            m_State.stencilReference = value;
        }
        void setCullMode(MetalCullMode mode) override
        {
            if (!Usable("setCullMode"))
                return;
            Record("setCullMode", mode);
            m_State.cullMode = mode;
        }
        void setFrontFacingWinding(MetalWinding winding) override
        {
            if (!Usable("setFrontFacingWinding"))
                return;
            Record("setFrontFacingWinding", winding);
            m_State.winding = winding;
        }
        void setDepthBias(float bias, float slopeScale, float clamp) override
        {
            if (!Usable("setDepthBias"))
                return;
            Record("setDepthBias", Bits(bias), Bits(slopeScale), Bits(clamp));
            m_State.depthBias = bias;
            m_State.slopeScale = slopeScale;
            m_State.clamp = clamp;
        }
        void setTriangleFillMode(MetalTriangleFillMode mode) override
        {
            if (!Usable("setTriangleFillMode"))
                return;
            Record("setTriangleFillMode", mode);
            m_State.fillMode = mode;
        }
        void setViewport(const MetalViewport& v) override
        {
            if (!Usable("setViewport"))
                return;
            Record("setViewport", uint64_t(int64_t(v.originX)), uint64_t(int64_t(v.originY)), uint64_t(int64_t(v.width)),
                   uint64_t(int64_t(v.height)));
            m_State.viewport = v;
        }
        void setScissorRect(const MetalScissorRect& r) override
        {
            if (!Usable("setScissorRect"))
                return;
            Record("setScissorRect", r.x, r.y, r.width, r.height);
            if (r.x + r.width > m_Width || r.y + r.height > m_Height)
                Validation("setScissorRect: rectangle outside the render pass attachment");
            m_State.scissor = r;
        }
        void setVertexBuffer(MetalBuffer* buffer, uint64_t offset, uint64_t index) override
        {
            if (!Usable("setVertexBuffer"))
                return;
            Record("setVertexBuffer", uint64_t(uintptr_t(buffer)), offset, index);
            if (!CheckIndex("setVertexBuffer", index, kMetalMaxBufferIndex))
                return;
            Keep(buffer);
            m_State.vertexBuffers[index] = {buffer, offset};
        }
        void setFragmentBuffer(MetalBuffer* buffer, uint64_t offset, uint64_t index) override
        {
            if (!Usable("setFragmentBuffer"))
                return;
            Record("setFragmentBuffer", uint64_t(uintptr_t(buffer)), offset, index);
            if (!CheckIndex("setFragmentBuffer", index, kMetalMaxBufferIndex))
                return;
            Keep(buffer);
            m_State.fragmentBuffers[index] = {buffer, offset};
        }
        void setVertexTexture(MetalTexture* texture, uint64_t index) override
        {
            if (!Usable("setVertexTexture"))
                return;
            Record("setVertexTexture", uint64_t(uintptr_t(texture)), index);
            if (CheckIndex("setVertexTexture", index, 31))
                Keep(texture);
        }
        void setFragmentTexture(MetalTexture* texture, uint64_t index) override
        {
            if (!Usable("setFragmentTexture"))
                return;
            Record("setFragmentTexture", uint64_t(uintptr_t(texture)), index);
            if (!CheckIndex("setFragmentTexture", index, 31))
                return;
            if (texture != nullptr && (texture->usage() & kMetalTextureUsageShaderRead) == 0)
                Validation("setFragmentTexture: the texture is framebuffer-only");
            Keep(texture);
            m_State.fragmentTextures[index] = texture;
        }
        void setVertexSamplerState(MetalSamplerState* sampler, uint64_t index) override
        {
            if (!Usable("setVertexSamplerState"))
                return;
            Record("setVertexSamplerState", uint64_t(uintptr_t(sampler)), index);
            if (CheckIndex("setVertexSamplerState", index, 15))
                Keep(sampler);
        }
        void setFragmentSamplerState(MetalSamplerState* sampler, uint64_t index) override
        {
            if (!Usable("setFragmentSamplerState"))
                return;
            Record("setFragmentSamplerState", uint64_t(uintptr_t(sampler)), index);
            if (!CheckIndex("setFragmentSamplerState", index, 15))
                return;
            Keep(sampler);
            m_State.fragmentSamplers[index] = sampler;
        }
        void drawPrimitives(MetalPrimitiveType type, uint64_t vertexStart, uint64_t vertexCount) override
        {
            if (!Usable("drawPrimitives"))
                return;
            Record("drawPrimitives", type, vertexStart, vertexCount);
            Draw(type, false, vertexCount, vertexStart, nullptr);
        }
        void drawIndexedPrimitives(MetalPrimitiveType type, uint64_t indexCount, MetalIndexType indexType,
                                   MetalBuffer* indexBuffer, uint64_t indexBufferOffset) override
        {
            if (!Usable("drawIndexedPrimitives"))
                return;
            Record("drawIndexedPrimitives", type, indexCount, indexType, indexBufferOffset);
            if (indexBuffer == nullptr)
                Validation("drawIndexedPrimitives: nil index buffer");
            else if (indexBufferOffset + indexCount * (indexType == kMetalIndexTypeUInt16 ? 2u : 4u) > indexBuffer->length())
                Validation("drawIndexedPrimitives: indices beyond the end of the index buffer");
            Keep(indexBuffer);
            Draw(type, true, indexCount, indexBufferOffset, indexBuffer);
        }

    private:
        bool CheckIndex(const char* selector, uint64_t index, uint64_t highest)
        {
            if (index <= highest)
                return true;
            Validation(std::string(selector) + ": index above " + std::to_string(highest));
            return false;
        }
        void Keep(MetalObject* object);
        void Draw(MetalPrimitiveType type, bool indexed, uint64_t count, uint64_t first, const MetalBuffer* indexBuffer)
        {
            CheckDraw();
            m_State.primitive = type;
            m_State.indexed = indexed;
            m_State.count = count;
            m_State.first = first;
            m_State.indexBuffer = indexBuffer;
            if (MetalRecordedPass* pass = Pass())
            {
                pass->draws.push_back(m_State);
                s_RecordedBytes += sizeof(MetalRecordedDraw);
            }
        }
        void CheckDraw()
        {
            const StandInPipelineState* pipeline = static_cast<const StandInPipelineState*>(m_State.pipeline);
            if (pipeline == nullptr)
            {
                Validation("draw without a render pipeline state");
                return;
            }
            const MetalPipelineSnapshot& p = pipeline->snapshot;
            for (int i = 0; i < kMetalMaxColorAttachments; ++i)
            {
                const MetalPixelFormat expected = i < p.colorCount ? p.colors[i].pixelFormat : kMetalPixelFormatInvalid;
                if (expected != m_Work.colors[i].format)
                    Validation("draw: pipeline colour format " + std::to_string(expected) + " does not match attachment " +
                               std::to_string(i) + " format " + std::to_string(m_Work.colors[i].format));
            }
            if (p.depthFormat != m_Work.depth.format)
                Validation("draw: pipeline depth format does not match the depth attachment");
            if (p.stencilFormat != m_Work.stencil.format)
                Validation("draw: pipeline stencil format does not match the stencil attachment");
            if (p.sampleCount != m_Samples)
                Validation("draw: pipeline sample count " + std::to_string(p.sampleCount) +
                           " does not match the attachments' " + std::to_string(m_Samples));
            for (int i = 0; i <= kMetalMaxBufferIndex; ++i)
                if (p.hasLayout[i] && m_State.vertexBuffers[i].buffer == nullptr)
                    Validation("draw: no vertex buffer at index " + std::to_string(i));
        }

        PassWork m_Work;
        MetalRecordedDraw m_State;
        uint64_t m_Width = 0, m_Height = 0, m_Samples = 1;
        std::vector<MetalObject*> m_Kept;
    };

    class StandInBlitEncoder : public MetalBlitCommandEncoder, StandInEncoderBase
    {
    public:
        StandInBlitEncoder(StandInCommandBuffer& owner, size_t passIndex) : StandInEncoderBase(owner, passIndex) {}
        void endEncoding() override
        {
            if (!Usable("endEncoding"))
                return;
            Record("endEncoding");
            End();
        }
        void copyFromTexture(MetalTexture* source, uint64_t sourceSlice, uint64_t sourceLevel, const MetalOrigin& sourceOrigin,
                             const MetalSize& sourceSize, MetalTexture* destination, uint64_t destinationSlice,
                             uint64_t destinationLevel, const MetalOrigin& destinationOrigin) override;
        void copyFromBuffer(MetalBuffer* source, uint64_t sourceOffset, MetalBuffer* destination, uint64_t destinationOffset,
                            uint64_t size) override;
        void generateMipmapsForTexture(MetalTexture* texture) override;
    };

    class CompletionThread;

    class StandInCommandBuffer : public MetalCommandBuffer
    {
    public:
        ~StandInCommandBuffer() override
        {
            for (MetalDrawable* drawable : m_Drawables)
                drawable->release();
            for (MetalObject* encoder : m_Encoders)
                encoder->release();
            for (PassWork& work : m_Work)
                ReleaseWork(work);
        }

        MetalRenderCommandEncoder* renderCommandEncoderWithDescriptor(const MetalRenderPassDescriptor* pass) override
        {
            if (!CanEncode("renderCommandEncoderWithDescriptor"))
                return nullptr;
            if (pass == nullptr)
            {
                Validation("renderCommandEncoderWithDescriptor: nil descriptor");
                return nullptr;
            }
            PassWork work;
            for (int i = 0; i < kMetalMaxColorAttachments; ++i)
                Capture(work.colors[i], pass->colorAttachments().objectAtIndexedSubscript(uint64_t(i)));
            Capture(work.depth, pass->depthAttachment());
            Capture(work.stencil, pass->stencilAttachment());
            if (pass->depthAttachment() != nullptr)
                work.depth.clearDepth = pass->depthAttachment()->clearDepth;
            if (pass->stencilAttachment() != nullptr)
                work.stencil.clearStencil = pass->stencilAttachment()->clearStencil;
            for (int i = 0; i < kMetalMaxColorAttachments; ++i)
                if (const MetalRenderPassColorAttachmentDescriptor* c = pass->colorAttachments().objectAtIndexedSubscript(uint64_t(i)))
                    work.colors[i].clearColor = c->clearColor;
            m_Work.push_back(work);
            MetalRecordedPass recorded;
            std::copy(std::begin(work.colors), std::end(work.colors), std::begin(recorded.colors));
            recorded.depth = work.depth;
            recorded.stencil = work.stencil;
            s_Passes.push_back(std::move(recorded));
            s_RecordedBytes += sizeof(MetalRecordedPass);
            StandInRenderEncoder* encoder = new StandInRenderEncoder(*this, s_Passes.size() - 1, work);
            Open(encoder);
            return encoder;
        }

        MetalBlitCommandEncoder* blitCommandEncoder() override
        {
            if (!CanEncode("blitCommandEncoder"))
                return nullptr;
            PassWork work;
            work.blit = true;
            m_Work.push_back(work);
            MetalRecordedPass recorded;
            recorded.blit = true;
            s_Passes.push_back(std::move(recorded));
            StandInBlitEncoder* encoder = new StandInBlitEncoder(*this, s_Passes.size() - 1);
            Open(encoder);
            return encoder;
        }

        void addCompletedHandler(Handler handler) override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Status != kMetalCommandBufferStatusNotEnqueued)
            {
                Validation("addCompletedHandler after commit");
                return;
            }
            m_Handlers.push_back(std::move(handler));
        }

        void presentDrawable(MetalDrawable* drawable) override
        {
            if (drawable == nullptr)
            {
                Validation("presentDrawable: nil drawable");
                return;
            }
            if (status() != kMetalCommandBufferStatusNotEnqueued)
            {
                Validation("presentDrawable after commit");
                return;
            }
            for (MetalDrawable* scheduled : m_Drawables)
                if (scheduled == drawable)
                {
                    Validation("presentDrawable: the drawable is already scheduled on this command buffer");
                    return;
                }
            m_Drawables.push_back(drawable);
            drawable->retain();
        }
        void commit() override;
        void waitUntilCompleted() override;
        MetalCommandBufferStatus status() const override
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            return m_Status;
        }

        void EncoderEnded() { m_OpenEncoder = false; }
        PassWork& CurrentWork() { return m_Work.back(); }

        // Runs on the completion thread.
        void Complete()
        {
            std::vector<Handler> handlers;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                handlers.swap(m_Handlers);
            }
            for (Handler& handler : handlers)
                handler(this);
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Status = kMetalCommandBufferStatusCompleted;
            }
            m_Completed.notify_all();
        }

        static void ReleaseWork(PassWork& work)
        {
            for (MetalRecordedAttachment& a : work.colors)
                ReleaseAttachment(a);
            ReleaseAttachment(work.depth);
            ReleaseAttachment(work.stencil);
            for (PassWork::BlitOp& op : work.ops)
            {
                if (op.source != nullptr)
                    op.source->release();
                if (op.destination != nullptr)
                    op.destination->release();
            }
            work.ops.clear();
        }

    private:
        static void ReleaseAttachment(MetalRecordedAttachment& a)
        {
            if (a.texture != nullptr)
                const_cast<MetalTexture*>(a.texture)->release();
            if (a.resolveTexture != nullptr)
                const_cast<MetalTexture*>(a.resolveTexture)->release();
            a.texture = a.resolveTexture = nullptr;
        }

        static void Capture(MetalRecordedAttachment& out, const MetalRenderPassAttachmentDescriptor* in)
        {
            if (in == nullptr || in->texture() == nullptr)
                return;
            out.texture = in->texture();
            in->texture()->retain();
            out.resolveTexture = in->resolveTexture();
            if (out.resolveTexture != nullptr)
                in->resolveTexture()->retain();
            out.format = in->texture()->pixelFormat();
            out.level = in->level;
            out.slice = in->slice;
            out.loadAction = in->loadAction;
            out.storeAction = in->storeAction;
        }

        bool CanEncode(const char* selector)
        {
            if (status() != kMetalCommandBufferStatusNotEnqueued)
            {
                Validation(std::string(selector) + " on a committed command buffer");
                return false;
            }
            if (m_OpenEncoder)
            {
                Validation(std::string(selector) + ": a second encoder while another is open");
                return false;
            }
            return true;
        }

        void Open(MetalObject* encoder)
        {
            m_OpenEncoder = true;
            m_Encoders.push_back(encoder);
        }

        void Perform();

        mutable std::mutex m_Mutex;
        std::condition_variable m_Completed;
        MetalCommandBufferStatus m_Status = kMetalCommandBufferStatusNotEnqueued;
        std::vector<Handler> m_Handlers;
        std::vector<MetalObject*> m_Encoders;
        std::vector<PassWork> m_Work;
        std::vector<MetalDrawable*> m_Drawables;
        bool m_OpenEncoder = false;

        friend class CompletionThread;
    };

    void StandInEncoderBase::End()
    {
        m_Ended = true;
        m_Owner.EncoderEnded();
    }

    StandInRenderEncoder::StandInRenderEncoder(StandInCommandBuffer& owner, size_t passIndex, const PassWork& work)
        : StandInEncoderBase(owner, passIndex), m_Work(work)
    {
        // The attachments' size and samples bound the scissor and must match the pipeline.
        const MetalRecordedAttachment* first = nullptr;
        for (const MetalRecordedAttachment& a : m_Work.colors)
            if (a.texture != nullptr && first == nullptr)
                first = &a;
        if (first == nullptr && m_Work.depth.texture != nullptr)
            first = &m_Work.depth;
        if (first == nullptr && m_Work.stencil.texture != nullptr)
            first = &m_Work.stencil;
        if (first != nullptr)
        {
            m_Width = std::max<uint64_t>(1, first->texture->width() >> first->level);
            m_Height = std::max<uint64_t>(1, first->texture->height() >> first->level);
            m_Samples = first->texture->sampleCount();
        }
        m_State.viewport.width = double(m_Width);
        m_State.viewport.height = double(m_Height);
        m_State.scissor.width = m_Width;
        m_State.scissor.height = m_Height;
    }

    StandInRenderEncoder::~StandInRenderEncoder()
    {
        for (MetalObject* object : m_Kept)
            object->release();
    }

    void StandInRenderEncoder::Keep(MetalObject* object)
    {
        // What an encoder was given lives until its command buffer goes.
        if (object != nullptr)
            m_Kept.push_back(object->retain());
    }

    void StandInBlitEncoder::copyFromTexture(MetalTexture* source, uint64_t sourceSlice, uint64_t sourceLevel,
                                             const MetalOrigin& sourceOrigin, const MetalSize& sourceSize,
                                             MetalTexture* destination, uint64_t destinationSlice, uint64_t destinationLevel,
                                             const MetalOrigin& destinationOrigin)
    {
        if (!Usable("copyFromTexture"))
            return;
        Record("copyFromTexture", uint64_t(uintptr_t(source)), uint64_t(uintptr_t(destination)));
        StandInTexture* s = static_cast<StandInTexture*>(source);
        StandInTexture* d = static_cast<StandInTexture*>(destination);
        if (s != nullptr && !s->Readable())
        {
            Validation("copyFromTexture: the source texture is framebuffer-only");
            return;
        }
        if (s == nullptr || d == nullptr || s->pixelFormat() != d->pixelFormat() || s->IsBlockFormat() ||
            !s->RegionFits({sourceOrigin, sourceSize}, sourceLevel, sourceSlice) ||
            !d->RegionFits({destinationOrigin, sourceSize}, destinationLevel, destinationSlice))
        {
            Validation("copyFromTexture: textures, formats or regions do not fit");
            return;
        }
        PassWork::BlitOp op = {};
        op.kind = 0;
        op.source = source->retain();
        op.destination = destination->retain();
        op.sourceSlice = sourceSlice;
        op.sourceLevel = sourceLevel;
        op.sourceOrigin = sourceOrigin;
        op.sourceSize = sourceSize;
        op.destinationSlice = destinationSlice;
        op.destinationLevel = destinationLevel;
        op.destinationOrigin = destinationOrigin;
        m_Owner.CurrentWork().ops.push_back(op);
    }

    void StandInBlitEncoder::copyFromBuffer(MetalBuffer* source, uint64_t sourceOffset, MetalBuffer* destination,
                                            uint64_t destinationOffset, uint64_t size)
    {
        if (!Usable("copyFromBuffer"))
            return;
        Record("copyFromBuffer", uint64_t(uintptr_t(source)), uint64_t(uintptr_t(destination)), size);
        if (source == nullptr || destination == nullptr || sourceOffset > source->length() ||
            size > source->length() - sourceOffset || destinationOffset > destination->length() ||
            size > destination->length() - destinationOffset)
        {
            Validation("copyFromBuffer: range outside a buffer");
            return;
        }
        PassWork::BlitOp op = {};
        op.kind = 1;
        op.source = source->retain();
        op.destination = destination->retain();
        op.offsetIn = sourceOffset;
        op.offsetOut = destinationOffset;
        op.size = size;
        m_Owner.CurrentWork().ops.push_back(op);
    }

    void StandInBlitEncoder::generateMipmapsForTexture(MetalTexture* texture)
    {
        if (!Usable("generateMipmapsForTexture"))
            return;
        Record("generateMipmapsForTexture", uint64_t(uintptr_t(texture)));
        if (texture == nullptr)
        {
            Validation("generateMipmapsForTexture: nil texture");
            return;
        }
        PassWork::BlitOp op = {};
        op.kind = 2;
        op.source = texture->retain();
        m_Owner.CurrentWork().ops.push_back(op);
    }

    // ---- Work at commit ------------------------------------------------------------------------

    void EncodePixel(MetalPixelFormat format, const MetalClearColor& c, uint8_t* out)
    {
        auto unorm = [](double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        switch (format)
        {
            case kMetalPixelFormatBGRA8Unorm:
            case kMetalPixelFormatBGRA8Unorm_sRGB:
                out[0] = unorm(c.blue), out[1] = unorm(c.green), out[2] = unorm(c.red), out[3] = unorm(c.alpha);
                break;
            case kMetalPixelFormatR8Unorm: out[0] = unorm(c.red); break;
            case kMetalPixelFormatRGBA32Float:
            {
                const float v[4] = {float(c.red), float(c.green), float(c.blue), float(c.alpha)};
                std::memcpy(out, v, sizeof(v));
                break;
            }
            case kMetalPixelFormatRGBA16Float:
                // Halves of 0 and 1 are all a clear needs here; other values clamp to them.
                for (int i = 0; i < 4; ++i)
                {
                    const double v = i == 0 ? c.red : i == 1 ? c.green : i == 2 ? c.blue : c.alpha;
                    const uint16_t half = v >= 0.5 ? 0x3C00 : 0;
                    std::memcpy(out + 2 * i, &half, 2);
                }
                break;
            default:
                out[0] = unorm(c.red), out[1] = unorm(c.green), out[2] = unorm(c.blue), out[3] = unorm(c.alpha);
                break;
        }
    }

    void EncodeDepthStencil(MetalPixelFormat format, bool depthPart, double depth, uint32_t stencil,
                            std::vector<uint8_t>& image)
    {
        const uint32_t size = MetalStandInBytesPerPixel(format);
        for (size_t i = 0; i + size <= image.size(); i += size)
        {
            uint8_t* p = &image[i];
            switch (format)
            {
                case kMetalPixelFormatDepth16Unorm:
                {
                    const uint16_t v = uint16_t(std::clamp(depth, 0.0, 1.0) * 65535.0 + 0.5);
                    std::memcpy(p, &v, 2);
                    break;
                }
                case kMetalPixelFormatDepth32Float:
                {
                    const float v = float(depth);
                    std::memcpy(p, &v, 4);
                    break;
                }
                case kMetalPixelFormatStencil8: p[0] = uint8_t(stencil); break;
                case kMetalPixelFormatDepth24Unorm_Stencil8:
                {
                    uint32_t v;
                    std::memcpy(&v, p, 4);
                    if (depthPart)
                        v = (v & 0xFF000000u) | uint32_t(std::clamp(depth, 0.0, 1.0) * 16777215.0 + 0.5);
                    else
                        v = (v & 0x00FFFFFFu) | (uint32_t(stencil & 0xFF) << 24);
                    std::memcpy(p, &v, 4);
                    break;
                }
                case kMetalPixelFormatDepth32Float_Stencil8:
                    if (depthPart)
                    {
                        const float v = float(depth);
                        std::memcpy(p, &v, 4);
                    }
                    else
                        p[4] = uint8_t(stencil);
                    break;
                default: break;
            }
        }
    }

    StandInTexture* AsTexture(const MetalTexture* t) { return const_cast<StandInTexture*>(static_cast<const StandInTexture*>(t)); }

    void LoadAttachment(const MetalRecordedAttachment& a, int32_t part)
    {
        StandInTexture* t = AsTexture(a.texture);
        if (t == nullptr || !t->HasImage(a.level, a.slice))
            return;
        if (a.loadAction == kMetalLoadActionDontCare)
        {
            std::vector<uint8_t>& image = t->Image(a.level, a.slice);
            std::fill(image.begin(), image.end(), uint8_t(0xCD));
        }
        else if (a.loadAction == kMetalLoadActionClear)
        {
            if (part == 0)
            {
                uint8_t pixel[16] = {};
                EncodePixel(t->pixelFormat(), a.clearColor, pixel);
                t->Fill(a.level, a.slice, pixel);
            }
            else
                EncodeDepthStencil(t->pixelFormat(), part == 1, a.clearDepth, a.clearStencil, t->Image(a.level, a.slice));
        }
    }

    void StoreAttachment(const MetalRecordedAttachment& a)
    {
        StandInTexture* t = AsTexture(a.texture);
        if (t == nullptr || !t->HasImage(a.level, a.slice))
            return;
        std::vector<uint8_t>& image = t->Image(a.level, a.slice);
        if (a.storeAction == kMetalStoreActionMultisampleResolve)
        {
            StandInTexture* r = AsTexture(a.resolveTexture);
            // Nothing is rasterised, so every sample holds the pixel's value: the resolve copies it.
            if (r == nullptr || r->pixelFormat() != t->pixelFormat() || !r->HasImage(0, a.slice) ||
                r->Image(0, a.slice).size() != image.size())
                Validation("multisample resolve into a missing or unlike texture");
            else
                r->Image(0, a.slice) = image;
        }
        if (a.storeAction != kMetalStoreActionStore)
            std::fill(image.begin(), image.end(), uint8_t(0xCD));
    }

    void BoxFilterLevel(StandInTexture& t, uint64_t level, uint64_t slice)
    {
        const std::vector<uint8_t>& src = t.Image(level - 1, slice);
        std::vector<uint8_t>& dst = t.Image(level, slice);
        const uint64_t sw = t.LevelWidth(level - 1), sh = t.LevelHeight(level - 1);
        const uint64_t dw = t.LevelWidth(level), dh = t.LevelHeight(level);
        for (uint64_t y = 0; y < dh; ++y)
            for (uint64_t x = 0; x < dw; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    uint32_t sum = 0;
                    for (uint64_t dy = 0; dy < 2; ++dy)
                        for (uint64_t dx = 0; dx < 2; ++dx)
                        {
                            const uint64_t sx = std::min(sw - 1, x * 2 + dx), sy = std::min(sh - 1, y * 2 + dy);
                            sum += src[size_t((sy * sw + sx) * 4 + uint64_t(c))];
                        }
                    dst[size_t((y * dw + x) * 4 + uint64_t(c))] = uint8_t((sum + 2) / 4);
                }
    }

    void PerformBlit(const PassWork::BlitOp& op)
    {
        if (op.kind == 0)
        {
            StandInTexture* s = static_cast<StandInTexture*>(op.source);
            StandInTexture* d = static_cast<StandInTexture*>(op.destination);
            const uint32_t bpp = s->BytesPerPixel();
            std::vector<uint8_t> rows(size_t(op.sourceSize.width * op.sourceSize.height * op.sourceSize.depth * bpp));
            s->getBytes(rows.data(), op.sourceSize.width * bpp, op.sourceSize.width * op.sourceSize.height * bpp,
                        {op.sourceOrigin, op.sourceSize}, op.sourceLevel, op.sourceSlice);
            d->replaceRegion({op.destinationOrigin, op.sourceSize}, op.destinationLevel, op.destinationSlice, rows.data(),
                             op.sourceSize.width * bpp, op.sourceSize.width * op.sourceSize.height * bpp);
        }
        else if (op.kind == 1)
        {
            MetalBuffer* s = static_cast<MetalBuffer*>(op.source);
            MetalBuffer* d = static_cast<MetalBuffer*>(op.destination);
            std::memmove(static_cast<uint8_t*>(d->contents()) + op.offsetOut,
                         static_cast<uint8_t*>(s->contents()) + op.offsetIn, size_t(op.size));
        }
        else
        {
            StandInTexture* t = static_cast<StandInTexture*>(op.source);
            const MetalPixelFormat f = t->pixelFormat();
            if (f != kMetalPixelFormatRGBA8Unorm && f != kMetalPixelFormatRGBA8Unorm_sRGB && f != kMetalPixelFormatBGRA8Unorm &&
                f != kMetalPixelFormatBGRA8Unorm_sRGB)
            {
                Validation("generateMipmapsForTexture: the stand-in filters only RGBA8 and BGRA8");
                return;
            }
            // 2D and cube textures; a 3D texture's levels are not filtered.
            if (t->textureType() == kMetalTextureType3D)
                return;
            for (uint64_t slice = 0; slice < t->SliceCount(); ++slice)
                for (uint64_t level = 1; level < t->mipmapLevelCount(); ++level)
                    BoxFilterLevel(*t, level, slice);
        }
    }

    void StandInCommandBuffer::Perform()
    {
        for (PassWork& work : m_Work)
        {
            if (work.blit)
            {
                for (const PassWork::BlitOp& op : work.ops)
                    PerformBlit(op);
                continue;
            }
            for (const MetalRecordedAttachment& a : work.colors)
                LoadAttachment(a, 0);
            LoadAttachment(work.depth, 1);
            LoadAttachment(work.stencil, 2);
            for (const MetalRecordedAttachment& a : work.colors)
                StoreAttachment(a);
            // A combined depth-stencil texture is stored once, after both parts were loaded.
            StoreAttachment(work.depth);
            if (work.stencil.texture != work.depth.texture)
                StoreAttachment(work.stencil);
        }
        for (PassWork& work : m_Work)
            ReleaseWork(work);
        m_Work.clear();
        // The work is done: the scheduled drawables reach the screen, each once.
        for (MetalDrawable* drawable : m_Drawables)
        {
            if (drawable->isPresented())
                Validation("presentDrawable: the drawable was already presented");
            else
                drawable->present();
            drawable->release();
        }
        m_Drawables.clear();
    }

    // ---- Completion ----------------------------------------------------------------------------

    class CompletionThread
    {
    public:
        static CompletionThread& Get()
        {
            static CompletionThread s_Thread;
            return s_Thread;
        }

        ~CompletionThread()
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_Stop = true;
                for (StandInCommandBuffer* buffer : m_Pending)
                    m_Ready.push_back(buffer);
                m_Pending.clear();
            }
            m_Wake.notify_all();
            if (m_Thread.joinable())
                m_Thread.join();
        }

        void Committed(StandInCommandBuffer* buffer)
        {
            buffer->retain();
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                Start();
                const MetalStandInSettings settings = s_Settings;
                m_Pending.push_back(buffer);
                if (settings.completion == kMetalCompleteAtOnce)
                    MoveReady(m_Pending.size());
                else if (settings.completion == kMetalCompleteFramesBehind && m_Pending.size() > settings.framesBehind)
                    MoveReady(m_Pending.size() - settings.framesBehind);
            }
            m_Wake.notify_all();
        }

        // Makes the buffer (and every one committed before it) complete.
        void Release(StandInCommandBuffer* buffer)
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                for (size_t i = 0; i < m_Pending.size(); ++i)
                    if (m_Pending[i] == buffer)
                    {
                        MoveReady(i + 1);
                        break;
                    }
            }
            m_Wake.notify_all();
        }

        void ReleaseAll()
        {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                MoveReady(m_Pending.size());
            }
            m_Wake.notify_all();
        }

        void WaitHandlers()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Idle.wait(lock, [this] { return m_Ready.empty() && !m_Running; });
        }

    private:
        void Start()
        {
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { Run(); });
        }

        void MoveReady(size_t count)
        {
            for (size_t i = 0; i < count; ++i)
                m_Ready.push_back(m_Pending[i]);
            m_Pending.erase(m_Pending.begin(), m_Pending.begin() + std::ptrdiff_t(count));
        }

        void Run()
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            for (;;)
            {
                m_Wake.wait(lock, [this] { return m_Stop || !m_Ready.empty(); });
                if (m_Ready.empty())
                {
                    if (m_Stop)
                        return;
                    continue;
                }
                StandInCommandBuffer* buffer = m_Ready.front();
                m_Ready.pop_front();
                m_Running = true;
                lock.unlock();
                buffer->Complete();
                buffer->release();
                lock.lock();
                m_Running = false;
                if (m_Ready.empty())
                    m_Idle.notify_all();
            }
        }

        std::mutex m_Mutex;
        std::condition_variable m_Wake;
        std::condition_variable m_Idle;
        std::deque<StandInCommandBuffer*> m_Pending;
        std::deque<StandInCommandBuffer*> m_Ready;
        bool m_Running = false;
        bool m_Stop = false;
        std::thread m_Thread;
    };

    void StandInCommandBuffer::commit()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_Status != kMetalCommandBufferStatusNotEnqueued)
            {
                Validation("commit of a command buffer already committed");
                return;
            }
            m_Status = kMetalCommandBufferStatusCommitted;
        }
        if (m_OpenEncoder)
            Validation("commit with an encoder still open");
        Perform();
        CompletionThread::Get().Committed(this);
    }

    void StandInCommandBuffer::waitUntilCompleted()
    {
        if (status() == kMetalCommandBufferStatusNotEnqueued)
        {
            Validation("waitUntilCompleted on a command buffer never committed");
            return;
        }
        CompletionThread::Get().Release(this);
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Completed.wait(lock, [this] { return m_Status == kMetalCommandBufferStatusCompleted; });
    }

    class StandInQueue : public MetalCommandQueue
    {
    public:
        MetalCommandBuffer* commandBuffer() override { return new StandInCommandBuffer; }
    };

    // ---- Device --------------------------------------------------------------------------------

    void Snapshot(MetalStencilSnapshot& out, const MetalStencilDescriptor* in)
    {
        if (in == nullptr)
            return;
        out.present = true;
        out.compare = in->stencilCompareFunction;
        out.fail = in->stencilFailureOperation;
        out.depthFail = in->depthFailureOperation;
        out.pass = in->depthStencilPassOperation;
        out.readMask = in->readMask;
        out.writeMask = in->writeMask;
    }

    class StandInDevice : public MetalDevice
    {
    public:
        StandInDevice() : m_Settings(s_Settings), m_Name("Vexel Stand-in GPU") {}
        const std::string& name() const override { return m_Name; }
        MetalCommandQueue* newCommandQueue() override { return new StandInQueue; }
        MetalBuffer* newBufferWithLength(uint64_t length, uint64_t) override { return new StandInBuffer(length); }
        MetalBuffer* newBufferWithBytes(const void* bytes, uint64_t length, uint64_t) override
        {
            StandInBuffer* buffer = new StandInBuffer(length);
            if (bytes != nullptr && length > 0)
                std::memcpy(buffer->contents(), bytes, size_t(length));
            return buffer;
        }
        MetalTexture* newTextureWithDescriptor(const MetalTextureDescriptor* d) override
        {
            const MetalStandInFormatInfo info = d != nullptr ? MetalStandInGetFormatInfo(d->pixelFormat) : MetalStandInFormatInfo{};
            if (d == nullptr || info.bytesPerBlock == 0 || d->width == 0 || d->height == 0 || d->mipmapLevelCount == 0 ||
                d->arrayLength == 0 || !IsValidSampleCount(d->sampleCount) ||
                (d->sampleCount > 1 && (d->mipmapLevelCount != 1 || d->textureType != kMetalTextureType2DMultisample)))
            {
                Validation("newTextureWithDescriptor: unsupported descriptor");
                return nullptr;
            }
            return new StandInTexture(*d, info);
        }
        MetalSamplerState* newSamplerStateWithDescriptor(const MetalSamplerDescriptor* d) override
        {
            if (d == nullptr)
                return nullptr;
            StandInSamplerState* sampler = new StandInSamplerState(*d);
            sampler->setLabel(d->label().c_str());
            return sampler;
        }
        MetalDepthStencilState* newDepthStencilStateWithDescriptor(const MetalDepthStencilDescriptor* d) override
        {
            if (d == nullptr)
                return nullptr;
            StandInDepthStencilState* state = new StandInDepthStencilState;
            state->setLabel(d->label().c_str());
            state->snapshot.depthCompareFunction = d->depthCompareFunction;
            state->snapshot.depthWriteEnabled = d->depthWriteEnabled;
            Snapshot(state->snapshot.front, d->frontFaceStencil());
            Snapshot(state->snapshot.back, d->backFaceStencil());
            return state;
        }
        MetalRenderPipelineState* newRenderPipelineStateWithDescriptor(const MetalRenderPipelineDescriptor* d,
                                                                       MetalError** error) override;
        MetalLibrary* newLibraryWithSource(const char* source, MetalError** error) override
        {
            if (error != nullptr)
                *error = nullptr;
            if (source == nullptr || s_Settings.failLibraries)
            {
                if (error != nullptr)
                    *error = new MetalError("Compilation failed", source == nullptr ? "no source" : "the library was told to fail");
                return nullptr;
            }
            return new StandInLibrary(source);
        }
        bool respondsToSupportsTextureSampleCount() const override { return m_Settings.answersSampleCountQuery; }
        bool supportsTextureSampleCount(uint64_t count) const override
        {
            return count == 1 || (count < 32 && (m_Settings.sampleCountMask & (1u << count)) != 0);
        }

    private:
        MetalStandInSettings m_Settings;
        std::string m_Name;
    };

    std::string CheckPipeline(const MetalRenderPipelineDescriptor& d)
    {
        if (d.vertexFunction() == nullptr)
            return "vertex function missing";
        if (d.vertexFunction()->functionType() != kMetalFunctionTypeVertex)
            return "the vertex function is not a vertex function";
        if (d.fragmentFunction() != nullptr && d.fragmentFunction()->functionType() != kMetalFunctionTypeFragment)
            return "the fragment function is not a fragment function";
        if (!IsValidSampleCount(d.sampleCount))
            return "sample count " + std::to_string(d.sampleCount) + " is not 1, 2, 4 or 8";
        if (d.depthAttachmentPixelFormat != kMetalPixelFormatInvalid && !IsDepthFormat(d.depthAttachmentPixelFormat))
            return "depth attachment format is not a depth format";
        if (d.stencilAttachmentPixelFormat != kMetalPixelFormatInvalid && !IsStencilFormat(d.stencilAttachmentPixelFormat))
            return "stencil attachment format is not a stencil format";
        // Every attribute the vertex function reads needs its description.
        if (const StandInFunction* vertex = dynamic_cast<const StandInFunction*>(d.vertexFunction()))
            for (uint64_t attribute : vertex->Attributes())
                if (d.vertexDescriptor() == nullptr || attribute >= kMetalMaxVertexAttributes ||
                    d.vertexDescriptor()->attributes().objectAtIndexedSubscript(attribute) == nullptr)
                    return "the vertex function reads attribute " + std::to_string(attribute) + ", which the vertex descriptor does not describe";
        if (const MetalVertexDescriptor* vd = d.vertexDescriptor())
            for (int i = 0; i < kMetalMaxVertexAttributes; ++i)
                if (const MetalVertexAttributeDescriptor* a = vd->attributes().objectAtIndexedSubscript(uint64_t(i)))
                {
                    if (a->format == kMetalVertexFormatInvalid)
                        return "vertex attribute " + std::to_string(i) + " has no format";
                    if (a->bufferIndex > kMetalMaxBufferIndex)
                        return "vertex attribute " + std::to_string(i) + " reads buffer index above 30";
                    const MetalVertexBufferLayoutDescriptor* layout = vd->layouts().objectAtIndexedSubscript(a->bufferIndex);
                    if (layout == nullptr || (layout->stride == 0 && layout->stepFunction != kMetalVertexStepFunctionConstant))
                        return "vertex attribute " + std::to_string(i) + " reads a buffer without a layout";
                }
        return std::string();
    }

    MetalRenderPipelineState* StandInDevice::newRenderPipelineStateWithDescriptor(const MetalRenderPipelineDescriptor* d,
                                                                                  MetalError** error)
    {
        if (error != nullptr)
            *error = nullptr;
        std::string reason = d == nullptr ? "no descriptor" : CheckPipeline(*d);
        if (reason.empty() && s_Settings.refusePipelines)
            reason = "the device refuses every pipeline";
        if (!reason.empty())
        {
            if (error != nullptr)
                *error = new MetalError("Render pipeline descriptor validation failed", reason);
            return nullptr;
        }
        StandInPipelineState* state = new StandInPipelineState;
        state->setLabel(d->label().c_str());
        MetalPipelineSnapshot& s = state->snapshot;
        for (int i = 0; i < kMetalMaxColorAttachments; ++i)
            if (const MetalRenderPipelineColorAttachmentDescriptor* c = d->colorAttachments().objectAtIndexedSubscript(uint64_t(i)))
            {
                s.colors[i] = {c->pixelFormat, c->blendingEnabled, c->rgbBlendOperation, c->alphaBlendOperation,
                               c->sourceRGBBlendFactor, c->sourceAlphaBlendFactor, c->destinationRGBBlendFactor,
                               c->destinationAlphaBlendFactor, c->writeMask};
                if (c->pixelFormat != kMetalPixelFormatInvalid)
                    s.colorCount = i + 1;
            }
        if (const MetalVertexDescriptor* vd = d->vertexDescriptor())
        {
            for (int i = 0; i < kMetalMaxVertexAttributes; ++i)
                if (const MetalVertexAttributeDescriptor* a = vd->attributes().objectAtIndexedSubscript(uint64_t(i)))
                {
                    s.hasAttribute[i] = true;
                    s.attributes[i] = {a->format, a->offset, a->bufferIndex};
                }
            for (int i = 0; i <= kMetalMaxBufferIndex; ++i)
                if (const MetalVertexBufferLayoutDescriptor* l = vd->layouts().objectAtIndexedSubscript(uint64_t(i)))
                {
                    s.hasLayout[i] = true;
                    s.layouts[i] = {l->stride, l->stepFunction, l->stepRate};
                }
        }
        s.depthFormat = d->depthAttachmentPixelFormat;
        s.stencilFormat = d->stencilAttachmentPixelFormat;
        s.sampleCount = d->sampleCount;
        s.vertexFunction = d->vertexFunction()->name();
        s.fragmentFunction = d->fragmentFunction() != nullptr ? d->fragmentFunction()->name() : std::string();
        s.vertex = d->vertexFunction();
        s.fragment = d->fragmentFunction();
        return state;
    }

    // ---- The bundle ----------------------------------------------------------------------------

    class StandInBundle : public MetalBundle
    {
    public:
        const MetalClass* classNamed(const char* name) const override
        {
            if (name == nullptr)
                return nullptr;
            for (const MetalClass& c : s_Classes)
                if (std::strcmp(c.name(), name) == 0)
                    return &c;
            return nullptr;
        }

    private:
        static const MetalClass s_Classes[MetalClass::kKindCount];
    };

    const MetalClass StandInBundle::s_Classes[MetalClass::kKindCount] = {
        {MetalClass::kDepthStencilDescriptor, "MTLDepthStencilDescriptor"},
        {MetalClass::kStencilDescriptor, "MTLStencilDescriptor"},
        {MetalClass::kRenderPipelineDescriptor, "MTLRenderPipelineDescriptor"},
        {MetalClass::kRenderPipelineColorAttachmentDescriptor, "MTLRenderPipelineColorAttachmentDescriptor"},
        {MetalClass::kRenderPassDescriptor, "MTLRenderPassDescriptor"},
        {MetalClass::kRenderPassAttachmentDescriptor, "MTLRenderPassAttachmentDescriptor"},
        {MetalClass::kRenderPassColorAttachmentDescriptor, "MTLRenderPassColorAttachmentDescriptor"},
        {MetalClass::kRenderPassDepthAttachmentDescriptor, "MTLRenderPassDepthAttachmentDescriptor"},
        {MetalClass::kRenderPassStencilAttachmentDescriptor, "MTLRenderPassStencilAttachmentDescriptor"},
        {MetalClass::kSamplerDescriptor, "MTLSamplerDescriptor"},
        {MetalClass::kVertexDescriptor, "MTLVertexDescriptor"},
        {MetalClass::kVertexAttributeDescriptor, "MTLVertexAttributeDescriptor"},
        {MetalClass::kVertexBufferLayoutDescriptor, "MTLVertexBufferLayoutDescriptor"},
        {MetalClass::kTextureDescriptor, "MTLTextureDescriptor"},
    };
}

int32_t MetalRecordedPass::CountCalls(const char* selector) const
{
    int32_t count = 0;
    for (const MetalRecordedCall& call : calls)
        if (std::strcmp(call.selector, selector) == 0)
            ++count;
    return count;
}

void MetalStandInConfigure(const MetalStandInSettings& settings)
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    s_Settings = settings;
}

const MetalStandInSettings& MetalStandInGetSettings() { return s_Settings; }

const MetalBundle* MetalStandInBundle()
{
    static const StandInBundle s_Bundle;
    return &s_Bundle;
}

MetalDevice* MetalStandInCreateSystemDefaultDevice() { return new StandInDevice; }

void MetalStandInCompletePending() { CompletionThread::Get().ReleaseAll(); }
void MetalStandInWaitForHandlers() { CompletionThread::Get().WaitHandlers(); }

void MetalStandInWaitIdle()
{
    CompletionThread::Get().ReleaseAll();
    CompletionThread::Get().WaitHandlers();
}

std::vector<std::string> MetalStandInValidationLog()
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    return s_ValidationLog;
}

void MetalStandInClearValidationLog()
{
    std::lock_guard<std::mutex> lock(s_LogMutex);
    s_ValidationLog.clear();
}

void MetalStandInTrimRecording()
{
    for (MetalRecordedPass& pass : s_Passes)
    {
        pass.calls.clear();
        pass.draws.clear();
    }
}

const std::vector<MetalRecordedPass>& MetalStandInRecordedPasses() { return s_Passes; }
uint64_t MetalStandInRecordedBytes() { return s_RecordedBytes; }

void MetalStandInClearRecording()
{
    s_Passes.clear();
    s_RecordedBytes = 0;
}

const MetalPipelineSnapshot* MetalStandInPipelineSnapshot(const MetalRenderPipelineState* state)
{
    return state != nullptr ? &static_cast<const StandInPipelineState*>(state)->snapshot : nullptr;
}

const MetalSamplerSnapshot* MetalStandInSamplerSnapshot(const MetalSamplerState* state)
{
    return state != nullptr ? &static_cast<const StandInSamplerState*>(state)->snapshot : nullptr;
}

const MetalDepthStencilSnapshot* MetalStandInDepthStencilSnapshot(const MetalDepthStencilState* state)
{
    return state != nullptr ? &static_cast<const StandInDepthStencilState*>(state)->snapshot : nullptr;
}

MetalStandInFormatInfo MetalStandInGetFormatInfo(MetalPixelFormat format)
{
    const uint32_t f = uint32_t(format);
    // PVRTC: 4 x 4 blocks of 4 bits per pixel, 8 x 4 of 2, each level at least 2 x 2 blocks.
    if (f >= 160 && f <= 167)
        return {f <= 161 || f == 164 || f == 165 ? 8u : 4u, 4, 8, 2};
    // EAC R11 and ETC2 RGB8 / RGB8A1 take 8 bytes a 4 x 4 block; EAC RG11 and RGBA8 take 16.
    if (f >= 170 && f <= 183)
        return {4, 4, (f >= 174 && f <= 179) ? 16u : 8u, 1};
    // ASTC, LDR and sRGB: 16 bytes a block of the format's footprint.
    static const uint8_t kASTCFootprints[15][2] = {{4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {0, 0}, {8, 5}, {8, 6},
                                                   {8, 8}, {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12}};
    if ((f >= 186 && f <= 200) || (f >= 204 && f <= 218))
    {
        const uint8_t* footprint = kASTCFootprints[f >= 204 ? f - 204 : f - 186];
        if (footprint[0] != 0)
            return {footprint[0], footprint[1], 16, 1};
        return {1, 1, 0, 1};
    }
    return {1, 1, MetalStandInBytesPerPixel(format), 1};
}

uint32_t MetalStandInBytesPerPixel(MetalPixelFormat format)
{
    switch (format)
    {
        case kMetalPixelFormatA8Unorm:
        case kMetalPixelFormatR8Unorm:
        case kMetalPixelFormatR8Unorm_sRGB:
        case kMetalPixelFormatStencil8: return 1;
        case kMetalPixelFormatR16Unorm:
        case kMetalPixelFormatR16Float:
        case kMetalPixelFormatB5G6R5Unorm:
        case kMetalPixelFormatA1BGR5Unorm:
        case kMetalPixelFormatABGR4Unorm:
        case kMetalPixelFormatDepth16Unorm: return 2;
        case kMetalPixelFormatR32Uint:
        case kMetalPixelFormatR32Float:
        case kMetalPixelFormatRG16Float:
        case kMetalPixelFormatRGBA8Unorm:
        case kMetalPixelFormatRGBA8Unorm_sRGB:
        case kMetalPixelFormatBGRA8Unorm:
        case kMetalPixelFormatBGRA8Unorm_sRGB:
        case kMetalPixelFormatRGB10A2Unorm:
        case kMetalPixelFormatRG11B10Float:
        case kMetalPixelFormatDepth32Float:
        case kMetalPixelFormatDepth24Unorm_Stencil8: return 4;
        case kMetalPixelFormatRG32Uint:
        case kMetalPixelFormatRG32Float:
        case kMetalPixelFormatRGBA16Float:
        case kMetalPixelFormatDepth32Float_Stencil8: return 8;
        case kMetalPixelFormatRGBA32Uint:
        case kMetalPixelFormatRGBA32Float: return 16;
        default: return 0;
    }
}
