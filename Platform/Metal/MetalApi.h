// The Metal platform interface: the objects and calls the Metal back end uses, each call named
// after its selector (`renderCommandEncoderWithDescriptor:` is renderCommandEncoderWithDescriptor,
// `setVertexBuffer:offset:atIndex:` is setVertexBuffer). Values are those of the platform's
// public enumerations. Objects are reference counted: a call named new... or alloc'ed through a
// class gives an object the caller owns (count 1); other results are borrowed. Descriptors are
// plain values; the behaving objects are abstract and come from a MetalDevice.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

enum MetalPixelFormat : uint64_t
{
    kMetalPixelFormatInvalid = 0,
    kMetalPixelFormatA8Unorm = 1,
    kMetalPixelFormatR8Unorm = 10,
    kMetalPixelFormatR8Unorm_sRGB = 11,
    kMetalPixelFormatR16Unorm = 20,
    kMetalPixelFormatR16Float = 25,
    kMetalPixelFormatB5G6R5Unorm = 40,
    kMetalPixelFormatA1BGR5Unorm = 41,
    kMetalPixelFormatABGR4Unorm = 42,
    kMetalPixelFormatR32Uint = 53,
    kMetalPixelFormatR32Float = 55,
    kMetalPixelFormatRG16Float = 65,
    kMetalPixelFormatRGBA8Unorm = 70,
    kMetalPixelFormatRGBA8Unorm_sRGB = 71,
    kMetalPixelFormatBGRA8Unorm = 80,
    kMetalPixelFormatBGRA8Unorm_sRGB = 81,
    kMetalPixelFormatRGB10A2Unorm = 90,
    kMetalPixelFormatRG11B10Float = 92,
    kMetalPixelFormatRG32Uint = 103,
    kMetalPixelFormatRG32Float = 105,
    kMetalPixelFormatRGBA16Float = 115,
    kMetalPixelFormatRGBA32Uint = 123,
    kMetalPixelFormatRGBA32Float = 125,
    // Block formats: PVRTC (160-167), EAC and ETC2 (170-183), ASTC sRGB (186-200) and LDR (204-218).
    kMetalPixelFormatPVRTC_RGB_2BPP = 160,
    kMetalPixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    kMetalPixelFormatEAC_R11Unorm = 170,
    kMetalPixelFormatETC2_RGB8A1_sRGB = 183,
    kMetalPixelFormatASTC_4x4_sRGB = 186,
    kMetalPixelFormatASTC_12x12_sRGB = 200,
    kMetalPixelFormatASTC_4x4_LDR = 204,
    kMetalPixelFormatASTC_12x12_LDR = 218,
    kMetalPixelFormatDepth16Unorm = 250,
    kMetalPixelFormatDepth32Float = 252,
    kMetalPixelFormatStencil8 = 253,
    kMetalPixelFormatDepth24Unorm_Stencil8 = 255,
    kMetalPixelFormatDepth32Float_Stencil8 = 260
};

enum MetalTextureType : uint64_t
{
    kMetalTextureType2D = 2,
    kMetalTextureType2DArray = 3,
    kMetalTextureType2DMultisample = 4,
    kMetalTextureTypeCube = 5,
    kMetalTextureType3D = 7
};

// MTLTextureUsage bits. A layer that is framebuffer-only hands out textures of RenderTarget alone,
// which can be neither read back nor sampled.
enum MetalTextureUsage : uint64_t
{
    kMetalTextureUsageShaderRead = 1,
    kMetalTextureUsageShaderWrite = 2,
    kMetalTextureUsageRenderTarget = 4
};

enum MetalSamplerMinMagFilter : uint64_t { kMetalSamplerMinMagFilterNearest = 0, kMetalSamplerMinMagFilterLinear = 1 };
enum MetalSamplerMipFilter : uint64_t
{
    kMetalSamplerMipFilterNotMipmapped = 0,
    kMetalSamplerMipFilterNearest = 1,
    kMetalSamplerMipFilterLinear = 2
};
enum MetalSamplerAddressMode : uint64_t { kMetalSamplerAddressModeClampToEdge = 0, kMetalSamplerAddressModeRepeat = 2 };

enum MetalLoadAction : uint64_t { kMetalLoadActionDontCare = 0, kMetalLoadActionLoad = 1, kMetalLoadActionClear = 2 };
enum MetalStoreAction : uint64_t
{
    kMetalStoreActionDontCare = 0,
    kMetalStoreActionStore = 1,
    kMetalStoreActionMultisampleResolve = 2
};
enum MetalPrimitiveType : uint64_t
{
    kMetalPrimitiveTypePoint = 0,
    kMetalPrimitiveTypeLine = 1,
    kMetalPrimitiveTypeLineStrip = 2,
    kMetalPrimitiveTypeTriangle = 3,
    kMetalPrimitiveTypeTriangleStrip = 4
};
enum MetalIndexType : uint64_t { kMetalIndexTypeUInt16 = 0, kMetalIndexTypeUInt32 = 1 };
enum MetalCullMode : uint64_t { kMetalCullModeNone = 0, kMetalCullModeFront = 1, kMetalCullModeBack = 2 };
enum MetalWinding : uint64_t { kMetalWindingClockwise = 0, kMetalWindingCounterClockwise = 1 };
enum MetalTriangleFillMode : uint64_t { kMetalTriangleFillModeFill = 0, kMetalTriangleFillModeLines = 1 };
enum MetalCompareFunction : uint64_t { kMetalCompareFunctionNever = 0, kMetalCompareFunctionAlways = 7 };
enum MetalVertexStepFunction : uint64_t { kMetalVertexStepFunctionConstant = 0, kMetalVertexStepFunctionPerVertex = 1 };
enum MetalVertexFormat : uint64_t
{
    kMetalVertexFormatInvalid = 0,
    kMetalVertexFormatUChar4Normalized = 9,
    kMetalVertexFormatFloat = 28,
    kMetalVertexFormatFloat4 = 31
};
enum MetalFunctionType : uint64_t { kMetalFunctionTypeVertex = 1, kMetalFunctionTypeFragment = 2 };
enum MetalCommandBufferStatus : uint64_t
{
    kMetalCommandBufferStatusNotEnqueued = 0,
    kMetalCommandBufferStatusCommitted = 2,
    kMetalCommandBufferStatusCompleted = 4
};

// Highest buffer index an argument table has.
enum { kMetalMaxBufferIndex = 30, kMetalMaxColorAttachments = 8, kMetalMaxVertexAttributes = 31 };

struct MetalClearColor { double red = 0.0, green = 0.0, blue = 0.0, alpha = 0.0; };
struct MetalViewport { double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 1.0; };
struct MetalScissorRect { uint64_t x = 0, y = 0, width = 0, height = 0; };
struct MetalOrigin { uint64_t x = 0, y = 0, z = 0; };
struct MetalSize { uint64_t width = 0, height = 0, depth = 1; };
struct MetalRegion { MetalOrigin origin; MetalSize size; };

// The base of every Metal object: a reference count and a label. The process counts the live
// objects, so a test can show that nothing leaked.
class MetalObject
{
public:
    MetalObject(const MetalObject&) = delete;
    MetalObject& operator=(const MetalObject&) = delete;

    MetalObject* retain();
    void release();
    int32_t retainCount() const { return m_RetainCount.load(std::memory_order_relaxed); }
    void setLabel(const char* label) { m_Label = label != nullptr ? label : ""; }
    const std::string& label() const { return m_Label; }

protected:
    MetalObject();
    virtual ~MetalObject();

private:
    std::atomic<int32_t> m_RetainCount{1};
    std::string m_Label;
};

// Objects alive in the process right now.
int64_t MetalLiveObjectCount();

// Strong assignment: retains the new value, releases the old.
template<class T> inline void MetalAssign(T*& slot, T* value)
{
    if (value != nullptr)
        value->retain();
    if (slot != nullptr)
        slot->release();
    slot = value;
}
template<class T> inline void MetalRelease(T*& slot)
{
    if (slot != nullptr)
        slot->release();
    slot = nullptr;
}

// A fixed array of owned objects (`objectAtIndexedSubscript:`, `setObject:atIndexedSubscript:`).
template<class T, int N> class MetalObjectArray
{
public:
    MetalObjectArray() = default;
    ~MetalObjectArray()
    {
        for (T*& item : m_Items)
            MetalRelease(item);
    }
    MetalObjectArray(const MetalObjectArray&) = delete;
    MetalObjectArray& operator=(const MetalObjectArray&) = delete;
    T* objectAtIndexedSubscript(uint64_t index) const { return index < uint64_t(N) ? m_Items[index] : nullptr; }
    void setObject(T* object, uint64_t index)
    {
        if (index < uint64_t(N))
            MetalAssign(m_Items[index], object);
    }
    static constexpr int Capacity() { return N; }

private:
    T* m_Items[N] = {};
};

class MetalFunction;
class MetalTexture;

// ---- Descriptors -------------------------------------------------------------------------------

class MetalTextureDescriptor : public MetalObject
{
public:
    MetalTextureType textureType = kMetalTextureType2D;
    MetalPixelFormat pixelFormat = kMetalPixelFormatRGBA8Unorm;
    uint64_t width = 1, height = 1, depth = 1, mipmapLevelCount = 1, sampleCount = 1, arrayLength = 1;
    uint64_t usage = kMetalTextureUsageShaderRead;
    void setTextureType(MetalTextureType v) { textureType = v; }
    void setUsage(uint64_t v) { usage = v; }
    void setPixelFormat(MetalPixelFormat v) { pixelFormat = v; }
    void setWidth(uint64_t v) { width = v; }
    void setHeight(uint64_t v) { height = v; }
    void setDepth(uint64_t v) { depth = v; }
    void setMipmapLevelCount(uint64_t v) { mipmapLevelCount = v; }
    void setSampleCount(uint64_t v) { sampleCount = v; }
    void setArrayLength(uint64_t v) { arrayLength = v; }
};

class MetalRenderPassAttachmentDescriptor : public MetalObject
{
public:
    ~MetalRenderPassAttachmentDescriptor() override;
    MetalTexture* texture() const { return m_Texture; }
    MetalTexture* resolveTexture() const { return m_ResolveTexture; }
    void setTexture(MetalTexture* texture) { MetalAssign(m_Texture, texture); }
    void setResolveTexture(MetalTexture* texture) { MetalAssign(m_ResolveTexture, texture); }
    void setLevel(uint64_t v) { level = v; }
    void setSlice(uint64_t v) { slice = v; }
    void setLoadAction(MetalLoadAction v) { loadAction = v; }
    void setStoreAction(MetalStoreAction v) { storeAction = v; }
    uint64_t level = 0, slice = 0;
    MetalLoadAction loadAction = kMetalLoadActionDontCare;
    MetalStoreAction storeAction = kMetalStoreActionDontCare;

private:
    MetalTexture* m_Texture = nullptr;
    MetalTexture* m_ResolveTexture = nullptr;
};

class MetalRenderPassColorAttachmentDescriptor : public MetalRenderPassAttachmentDescriptor
{
public:
    MetalClearColor clearColor;
    void setClearColor(const MetalClearColor& v) { clearColor = v; }
};

class MetalRenderPassDepthAttachmentDescriptor : public MetalRenderPassAttachmentDescriptor
{
public:
    double clearDepth = 1.0;
    void setClearDepth(double v) { clearDepth = v; }
};

class MetalRenderPassStencilAttachmentDescriptor : public MetalRenderPassAttachmentDescriptor
{
public:
    uint32_t clearStencil = 0;
    void setClearStencil(uint32_t v) { clearStencil = v; }
};

class MetalRenderPassDescriptor : public MetalObject
{
public:
    ~MetalRenderPassDescriptor() override;
    MetalObjectArray<MetalRenderPassColorAttachmentDescriptor, kMetalMaxColorAttachments>& colorAttachments() { return m_Colors; }
    const MetalObjectArray<MetalRenderPassColorAttachmentDescriptor, kMetalMaxColorAttachments>& colorAttachments() const { return m_Colors; }
    MetalRenderPassDepthAttachmentDescriptor* depthAttachment() const { return m_Depth; }
    MetalRenderPassStencilAttachmentDescriptor* stencilAttachment() const { return m_Stencil; }
    void setDepthAttachment(MetalRenderPassDepthAttachmentDescriptor* v) { MetalAssign(m_Depth, v); }
    void setStencilAttachment(MetalRenderPassStencilAttachmentDescriptor* v) { MetalAssign(m_Stencil, v); }

private:
    MetalObjectArray<MetalRenderPassColorAttachmentDescriptor, kMetalMaxColorAttachments> m_Colors;
    MetalRenderPassDepthAttachmentDescriptor* m_Depth = nullptr;
    MetalRenderPassStencilAttachmentDescriptor* m_Stencil = nullptr;
};

class MetalRenderPipelineColorAttachmentDescriptor : public MetalObject
{
public:
    MetalPixelFormat pixelFormat = kMetalPixelFormatInvalid;
    bool blendingEnabled = false;
    uint64_t rgbBlendOperation = 0, alphaBlendOperation = 0;
    uint64_t sourceRGBBlendFactor = 1, sourceAlphaBlendFactor = 1;
    uint64_t destinationRGBBlendFactor = 0, destinationAlphaBlendFactor = 0;
    uint64_t writeMask = 15;
    void setPixelFormat(MetalPixelFormat v) { pixelFormat = v; }
    void setBlendingEnabled(bool v) { blendingEnabled = v; }
    void setRgbBlendOperation(uint64_t v) { rgbBlendOperation = v; }
    void setAlphaBlendOperation(uint64_t v) { alphaBlendOperation = v; }
    void setSourceRGBBlendFactor(uint64_t v) { sourceRGBBlendFactor = v; }
    void setSourceAlphaBlendFactor(uint64_t v) { sourceAlphaBlendFactor = v; }
    void setDestinationRGBBlendFactor(uint64_t v) { destinationRGBBlendFactor = v; }
    void setDestinationAlphaBlendFactor(uint64_t v) { destinationAlphaBlendFactor = v; }
    void setWriteMask(uint64_t v) { writeMask = v; }
};

class MetalVertexAttributeDescriptor : public MetalObject
{
public:
    MetalVertexFormat format = kMetalVertexFormatInvalid;
    uint64_t offset = 0, bufferIndex = 0;
    void setFormat(MetalVertexFormat v) { format = v; }
    void setOffset(uint64_t v) { offset = v; }
    void setBufferIndex(uint64_t v) { bufferIndex = v; }
};

class MetalVertexBufferLayoutDescriptor : public MetalObject
{
public:
    uint64_t stride = 0, stepRate = 1;
    MetalVertexStepFunction stepFunction = kMetalVertexStepFunctionPerVertex;
    void setStride(uint64_t v) { stride = v; }
    void setStepFunction(MetalVertexStepFunction v) { stepFunction = v; }
    void setStepRate(uint64_t v) { stepRate = v; }
};

class MetalVertexDescriptor : public MetalObject
{
public:
    MetalObjectArray<MetalVertexAttributeDescriptor, kMetalMaxVertexAttributes>& attributes() { return m_Attributes; }
    MetalObjectArray<MetalVertexBufferLayoutDescriptor, kMetalMaxBufferIndex + 1>& layouts() { return m_Layouts; }
    const MetalObjectArray<MetalVertexAttributeDescriptor, kMetalMaxVertexAttributes>& attributes() const { return m_Attributes; }
    const MetalObjectArray<MetalVertexBufferLayoutDescriptor, kMetalMaxBufferIndex + 1>& layouts() const { return m_Layouts; }

private:
    MetalObjectArray<MetalVertexAttributeDescriptor, kMetalMaxVertexAttributes> m_Attributes;
    MetalObjectArray<MetalVertexBufferLayoutDescriptor, kMetalMaxBufferIndex + 1> m_Layouts;
};

class MetalRenderPipelineDescriptor : public MetalObject
{
public:
    MetalRenderPipelineDescriptor();
    ~MetalRenderPipelineDescriptor() override;
    MetalFunction* vertexFunction() const { return m_VertexFunction; }
    MetalFunction* fragmentFunction() const { return m_FragmentFunction; }
    void setVertexFunction(MetalFunction* f) { MetalAssign(m_VertexFunction, f); }
    void setFragmentFunction(MetalFunction* f) { MetalAssign(m_FragmentFunction, f); }
    // The descriptor's own vertex descriptor (`vertexDescriptor`), replaced by setVertexDescriptor.
    MetalVertexDescriptor* vertexDescriptor() const { return m_VertexDescriptor; }
    void setVertexDescriptor(MetalVertexDescriptor* v) { MetalAssign(m_VertexDescriptor, v); }
    MetalObjectArray<MetalRenderPipelineColorAttachmentDescriptor, kMetalMaxColorAttachments>& colorAttachments() { return m_Colors; }
    const MetalObjectArray<MetalRenderPipelineColorAttachmentDescriptor, kMetalMaxColorAttachments>& colorAttachments() const { return m_Colors; }
    void setDepthAttachmentPixelFormat(MetalPixelFormat v) { depthAttachmentPixelFormat = v; }
    void setStencilAttachmentPixelFormat(MetalPixelFormat v) { stencilAttachmentPixelFormat = v; }
    void setSampleCount(uint64_t v) { sampleCount = v; }
    MetalPixelFormat depthAttachmentPixelFormat = kMetalPixelFormatInvalid;
    MetalPixelFormat stencilAttachmentPixelFormat = kMetalPixelFormatInvalid;
    uint64_t sampleCount = 1;

private:
    MetalFunction* m_VertexFunction = nullptr;
    MetalFunction* m_FragmentFunction = nullptr;
    MetalVertexDescriptor* m_VertexDescriptor = nullptr;
    MetalObjectArray<MetalRenderPipelineColorAttachmentDescriptor, kMetalMaxColorAttachments> m_Colors;
};

class MetalStencilDescriptor : public MetalObject
{
public:
    uint64_t stencilCompareFunction = kMetalCompareFunctionAlways;
    uint64_t stencilFailureOperation = 0, depthFailureOperation = 0, depthStencilPassOperation = 0;
    uint32_t readMask = 0xFFFFFFFF, writeMask = 0xFFFFFFFF;
    void setStencilCompareFunction(uint64_t v) { stencilCompareFunction = v; }
    void setStencilFailureOperation(uint64_t v) { stencilFailureOperation = v; }
    void setDepthFailureOperation(uint64_t v) { depthFailureOperation = v; }
    void setDepthStencilPassOperation(uint64_t v) { depthStencilPassOperation = v; }
    void setReadMask(uint32_t v) { readMask = v; }
    void setWriteMask(uint32_t v) { writeMask = v; }
};

class MetalDepthStencilDescriptor : public MetalObject
{
public:
    ~MetalDepthStencilDescriptor() override;
    uint64_t depthCompareFunction = kMetalCompareFunctionAlways;
    bool depthWriteEnabled = false;
    void setDepthCompareFunction(uint64_t v) { depthCompareFunction = v; }
    void setDepthWriteEnabled(bool v) { depthWriteEnabled = v; }
    MetalStencilDescriptor* frontFaceStencil() const { return m_Front; }
    MetalStencilDescriptor* backFaceStencil() const { return m_Back; }
    void setFrontFaceStencil(MetalStencilDescriptor* v) { MetalAssign(m_Front, v); }
    void setBackFaceStencil(MetalStencilDescriptor* v) { MetalAssign(m_Back, v); }

private:
    MetalStencilDescriptor* m_Front = nullptr;
    MetalStencilDescriptor* m_Back = nullptr;
};

class MetalSamplerDescriptor : public MetalObject
{
public:
    uint64_t minFilter = 0, magFilter = 0, mipFilter = 0;
    uint64_t sAddressMode = 0, tAddressMode = 0, rAddressMode = 0;
    uint64_t maxAnisotropy = 1;
    uint64_t compareFunction = kMetalCompareFunctionNever;
    float lodMinClamp = 0.0f, lodMaxClamp = 3.402823466e+38f;
    void setMinFilter(uint64_t v) { minFilter = v; }
    void setMagFilter(uint64_t v) { magFilter = v; }
    void setMipFilter(uint64_t v) { mipFilter = v; }
    void setSAddressMode(uint64_t v) { sAddressMode = v; }
    void setTAddressMode(uint64_t v) { tAddressMode = v; }
    void setRAddressMode(uint64_t v) { rAddressMode = v; }
    void setMaxAnisotropy(uint64_t v) { maxAnisotropy = v; }
    void setCompareFunction(uint64_t v) { compareFunction = v; }
    void setLodMinClamp(float v) { lodMinClamp = v; }
    void setLodMaxClamp(float v) { lodMaxClamp = v; }
};

// ---- Classes and the framework bundle ----------------------------------------------------------

// A class object: `new` gives a fresh instance of its descriptor type (owned by the caller).
class MetalClass
{
public:
    enum Kind : int32_t
    {
        kDepthStencilDescriptor,
        kStencilDescriptor,
        kRenderPipelineDescriptor,
        kRenderPipelineColorAttachmentDescriptor,
        kRenderPassDescriptor,
        kRenderPassAttachmentDescriptor,
        kRenderPassColorAttachmentDescriptor,
        kRenderPassDepthAttachmentDescriptor,
        kRenderPassStencilAttachmentDescriptor,
        kSamplerDescriptor,
        kVertexDescriptor,
        kVertexAttributeDescriptor,
        kVertexBufferLayoutDescriptor,
        kTextureDescriptor,
        kKindCount
    };
    MetalClass(Kind kind, const char* name) : m_Kind(kind), m_Name(name) {}
    Kind kind() const { return m_Kind; }
    const char* name() const { return m_Name; }
    MetalObject* newObject() const;
    // Typed `new`: null when the class is not of T's kind.
    template<class T> T* newAs() const;

private:
    Kind m_Kind;
    const char* m_Name;
};

class MetalBundle
{
public:
    virtual ~MetalBundle() {}
    // The class of that name, or null for a name the framework does not define.
    virtual const MetalClass* classNamed(const char* name) const = 0;
};

// ---- Resources ---------------------------------------------------------------------------------

class MetalError : public MetalObject
{
public:
    MetalError(std::string description, std::string reason)
        : m_Description(std::move(description)), m_Reason(std::move(reason)) {}
    const std::string& localizedDescription() const { return m_Description; }
    const std::string& localizedFailureReason() const { return m_Reason; }

private:
    std::string m_Description;
    std::string m_Reason;
};

class MetalBuffer : public MetalObject
{
public:
    virtual void* contents() = 0;
    virtual uint64_t length() const = 0;
};

class MetalTexture : public MetalObject
{
public:
    virtual MetalTextureType textureType() const = 0;
    virtual MetalPixelFormat pixelFormat() const = 0;
    virtual uint64_t width() const = 0;
    virtual uint64_t height() const = 0;
    virtual uint64_t depth() const = 0;
    virtual uint64_t mipmapLevelCount() const = 0;
    virtual uint64_t arrayLength() const = 0;
    virtual uint64_t sampleCount() const = 0;
    virtual uint64_t usage() const = 0;
    // `replaceRegion:mipmapLevel:slice:withBytes:bytesPerRow:bytesPerImage:`; false (and
    // nothing written) when the region, level or slice lies outside the texture. Block formats take
    // rows of blocks; PVRTC takes whole levels with bytesPerRow and bytesPerImage 0.
    virtual bool replaceRegion(const MetalRegion& region, uint64_t level, uint64_t slice, const void* bytes,
                               uint64_t bytesPerRow, uint64_t bytesPerImage) = 0;
    // `getBytes:bytesPerRow:bytesPerImage:fromRegion:mipmapLevel:slice:`, bounded the same way.
    virtual bool getBytes(void* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage, const MetalRegion& region,
                          uint64_t level, uint64_t slice) const = 0;
};

class MetalFunction : public MetalObject
{
public:
    virtual const std::string& name() const = 0;
    virtual MetalFunctionType functionType() const = 0;
};

class MetalLibrary : public MetalObject
{
public:
    // A new function, or null when the library declares none of that name.
    virtual MetalFunction* newFunctionWithName(const char* name) = 0;
};

// A displayable texture of a layer (the drawable protocol). A command buffer presents it once its
// work is done (`presentDrawable:`); a drawable is presented at most once.
class MetalDrawable : public MetalObject
{
public:
    virtual MetalTexture* texture() const = 0;
    virtual void present() = 0;
    virtual bool isPresented() const = 0;
};

class MetalRenderPipelineState : public MetalObject {};
class MetalDepthStencilState : public MetalObject {};
class MetalSamplerState : public MetalObject {};

// ---- Commands ----------------------------------------------------------------------------------

class MetalCommandEncoder : public MetalObject
{
public:
    virtual void endEncoding() = 0;
};

class MetalRenderCommandEncoder : public MetalCommandEncoder
{
public:
    virtual void setRenderPipelineState(MetalRenderPipelineState* state) = 0;
    virtual void setDepthStencilState(MetalDepthStencilState* state) = 0;
    virtual void setStencilReferenceValue(uint32_t value) = 0;
    virtual void setCullMode(MetalCullMode mode) = 0;
    virtual void setFrontFacingWinding(MetalWinding winding) = 0;
    // `setDepthBias:slopeScale:clamp:`
    virtual void setDepthBias(float bias, float slopeScale, float clamp) = 0;
    virtual void setTriangleFillMode(MetalTriangleFillMode mode) = 0;
    virtual void setViewport(const MetalViewport& viewport) = 0;
    virtual void setScissorRect(const MetalScissorRect& rect) = 0;
    // `setVertexBuffer:offset:atIndex:` and its fragment form.
    virtual void setVertexBuffer(MetalBuffer* buffer, uint64_t offset, uint64_t index) = 0;
    virtual void setFragmentBuffer(MetalBuffer* buffer, uint64_t offset, uint64_t index) = 0;
    virtual void setVertexTexture(MetalTexture* texture, uint64_t index) = 0;
    virtual void setFragmentTexture(MetalTexture* texture, uint64_t index) = 0;
    virtual void setVertexSamplerState(MetalSamplerState* sampler, uint64_t index) = 0;
    virtual void setFragmentSamplerState(MetalSamplerState* sampler, uint64_t index) = 0;
    // `drawPrimitives:vertexStart:vertexCount:`
    virtual void drawPrimitives(MetalPrimitiveType type, uint64_t vertexStart, uint64_t vertexCount) = 0;
    // `drawIndexedPrimitives:indexCount:indexType:indexBuffer:indexBufferOffset:`
    virtual void drawIndexedPrimitives(MetalPrimitiveType type, uint64_t indexCount, MetalIndexType indexType,
                                       MetalBuffer* indexBuffer, uint64_t indexBufferOffset) = 0;
};

class MetalBlitCommandEncoder : public MetalCommandEncoder
{
public:
    // `copyFromTexture:sourceSlice:sourceLevel:sourceOrigin:sourceSize:toTexture:destinationSlice:destinationLevel:destinationOrigin:`
    virtual void copyFromTexture(MetalTexture* source, uint64_t sourceSlice, uint64_t sourceLevel,
                                 const MetalOrigin& sourceOrigin, const MetalSize& sourceSize, MetalTexture* destination,
                                 uint64_t destinationSlice, uint64_t destinationLevel,
                                 const MetalOrigin& destinationOrigin) = 0;
    // `copyFromBuffer:sourceOffset:toBuffer:destinationOffset:size:`
    virtual void copyFromBuffer(MetalBuffer* source, uint64_t sourceOffset, MetalBuffer* destination,
                                uint64_t destinationOffset, uint64_t size) = 0;
    virtual void generateMipmapsForTexture(MetalTexture* texture) = 0;
};

class MetalCommandBuffer : public MetalObject
{
public:
    typedef std::function<void(MetalCommandBuffer*)> Handler;
    // Borrowed encoders: the command buffer keeps them until it is released.
    virtual MetalRenderCommandEncoder* renderCommandEncoderWithDescriptor(const MetalRenderPassDescriptor* pass) = 0;
    virtual MetalBlitCommandEncoder* blitCommandEncoder() = 0;
    // `addCompletedHandler:`: run on a thread of the platform once the GPU finished the buffer.
    virtual void addCompletedHandler(Handler handler) = 0;
    // `presentDrawable:`: the drawable is presented after the buffer's work, once committed.
    virtual void presentDrawable(MetalDrawable* drawable) = 0;
    virtual void commit() = 0;
    virtual void waitUntilCompleted() = 0;
    virtual MetalCommandBufferStatus status() const = 0;
};

class MetalCommandQueue : public MetalObject
{
public:
    // A new command buffer, owned by the caller.
    virtual MetalCommandBuffer* commandBuffer() = 0;
};

class MetalDevice : public MetalObject
{
public:
    virtual const std::string& name() const = 0;
    virtual MetalCommandQueue* newCommandQueue() = 0;
    virtual MetalBuffer* newBufferWithLength(uint64_t length, uint64_t options) = 0;
    virtual MetalBuffer* newBufferWithBytes(const void* bytes, uint64_t length, uint64_t options) = 0;
    virtual MetalTexture* newTextureWithDescriptor(const MetalTextureDescriptor* descriptor) = 0;
    virtual MetalSamplerState* newSamplerStateWithDescriptor(const MetalSamplerDescriptor* descriptor) = 0;
    virtual MetalDepthStencilState* newDepthStencilStateWithDescriptor(const MetalDepthStencilDescriptor* descriptor) = 0;
    // `newRenderPipelineStateWithDescriptor:error:`: null with a new error (owned by the caller)
    // when the descriptor cannot make a pipeline.
    virtual MetalRenderPipelineState* newRenderPipelineStateWithDescriptor(const MetalRenderPipelineDescriptor* descriptor,
                                                                           MetalError** error) = 0;
    // `newLibraryWithSource:options:error:`
    virtual MetalLibrary* newLibraryWithSource(const char* source, MetalError** error) = 0;
    // `respondsToSelector:` for `supportsTextureSampleCount:`, then the query itself.
    virtual bool respondsToSupportsTextureSampleCount() const = 0;
    virtual bool supportsTextureSampleCount(uint64_t count) const = 0;
};

template<class T> struct MetalClassKindOf;
#define VEXEL_METAL_CLASS_KIND(T, K) \
    template<> struct MetalClassKindOf<T> { static constexpr MetalClass::Kind value = MetalClass::K; };
VEXEL_METAL_CLASS_KIND(MetalDepthStencilDescriptor, kDepthStencilDescriptor)
VEXEL_METAL_CLASS_KIND(MetalStencilDescriptor, kStencilDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPipelineDescriptor, kRenderPipelineDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPipelineColorAttachmentDescriptor, kRenderPipelineColorAttachmentDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPassDescriptor, kRenderPassDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPassAttachmentDescriptor, kRenderPassAttachmentDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPassColorAttachmentDescriptor, kRenderPassColorAttachmentDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPassDepthAttachmentDescriptor, kRenderPassDepthAttachmentDescriptor)
VEXEL_METAL_CLASS_KIND(MetalRenderPassStencilAttachmentDescriptor, kRenderPassStencilAttachmentDescriptor)
VEXEL_METAL_CLASS_KIND(MetalSamplerDescriptor, kSamplerDescriptor)
VEXEL_METAL_CLASS_KIND(MetalVertexDescriptor, kVertexDescriptor)
VEXEL_METAL_CLASS_KIND(MetalVertexAttributeDescriptor, kVertexAttributeDescriptor)
VEXEL_METAL_CLASS_KIND(MetalVertexBufferLayoutDescriptor, kVertexBufferLayoutDescriptor)
VEXEL_METAL_CLASS_KIND(MetalTextureDescriptor, kTextureDescriptor)
#undef VEXEL_METAL_CLASS_KIND

template<class T> T* MetalClass::newAs() const
{
    return m_Kind == MetalClassKindOf<T>::value ? static_cast<T*>(newObject()) : nullptr;
}
