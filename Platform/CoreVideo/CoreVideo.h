// CoreVideo's pixel buffers and texture caches. A pixel buffer is 32-bit BGRA memory marked
// compatible with OpenGL ES, Metal or both. A texture cache turns a compatible buffer into a
// texture of its API: the OpenGL ES cache makes a GL texture in its context (an RGBA texture fed
// from the BGRA rows, as the device's cache presents the same memory), the Metal cache a
// BGRA8Unorm texture of its device. Objects are reference counted (CFRetain / CFRelease) and
// counted while alive. A cache texture released stays valid until its cache is flushed; a cache
// released deletes every texture still in it. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

typedef int32_t CVReturn;
typedef uint32_t OSType;

enum : CVReturn
{
    kCVReturnSuccess = 0,
    kCVReturnInvalidArgument = -6661,
    kCVReturnAllocationFailed = -6662,
    kCVReturnInvalidPixelFormat = -6680,
    kCVReturnPixelBufferNotOpenGLCompatible = -6683,
    kCVReturnPixelBufferNotMetalCompatible = -6684
};

constexpr OSType kCVPixelFormatType_32BGRA = 0x42475241;  // 'BGRA'

class EAGLContext;
class MetalDevice;
class MetalTexture;

class CVObject
{
public:
    CVObject(const CVObject&) = delete;
    CVObject& operator=(const CVObject&) = delete;
    void Retain() { ++m_RetainCount; }
    void Release();
    int32_t RetainCount() const { return m_RetainCount; }

protected:
    CVObject();
    virtual ~CVObject();

private:
    int32_t m_RetainCount = 1;
};

inline void CFRetain(CVObject* object) { if (object != nullptr) object->Retain(); }
inline void CFRelease(CVObject* object) { if (object != nullptr) object->Release(); }
// CoreVideo objects alive right now.
int64_t CVLiveObjectCount();

// The attribute dictionary of CVPixelBufferCreate, by its keys.
struct CVPixelBufferAttributes
{
    OSType pixelFormatType = 0;            // kCVPixelBufferPixelFormatTypeKey
    uint64_t width = 0, height = 0;        // kCVPixelBufferWidthKey, kCVPixelBufferHeightKey
    bool openGLESCompatibility = false;    // kCVPixelBufferOpenGLESCompatibilityKey
    bool metalCompatibility = false;       // kCVPixelBufferMetalCompatibilityKey
    bool ioSurfaceProperties = false;      // kCVPixelBufferIOSurfacePropertiesKey present
};

class CVPixelBuffer : public CVObject
{
public:
    size_t GetWidth() const { return m_Width; }
    size_t GetHeight() const { return m_Height; }
    size_t GetBytesPerRow() const { return m_Width * 4; }
    OSType GetPixelFormatType() const { return m_Format; }
    uint8_t* GetBaseAddress() { return m_Bytes.data(); }
    const uint8_t* GetBaseAddress() const { return m_Bytes.data(); }
    const CVPixelBufferAttributes& GetAttributes() const { return m_Attributes; }

private:
    friend CVReturn CVPixelBufferCreate(void*, size_t, size_t, OSType, const CVPixelBufferAttributes*, CVPixelBuffer**);
    CVPixelBuffer() = default;
    size_t m_Width = 0, m_Height = 0;
    OSType m_Format = 0;
    CVPixelBufferAttributes m_Attributes;
    std::vector<uint8_t> m_Bytes;
};

// Only 32-bit BGRA is supported (kCVReturnInvalidPixelFormat otherwise); a zero size or one above
// 16384 on a side is an invalid argument.
CVReturn CVPixelBufferCreate(void* allocator, size_t width, size_t height, OSType pixelFormat, const CVPixelBufferAttributes* attributes,
                             CVPixelBuffer** out);

// ---- OpenGL ES -------------------------------------------------------------------------------

class CVOpenGLESTexture;

class CVOpenGLESTextureCache : public CVObject
{
public:
    EAGLContext* GetContext() const { return m_Context; }

private:
    friend class CVOpenGLESTexture;
    friend CVReturn CVOpenGLESTextureCacheCreate(void*, const void*, EAGLContext*, const void*, CVOpenGLESTextureCache**);
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache*, CVPixelBuffer*, const void*, uint32_t, int32_t,
                                                                 int32_t, int32_t, uint32_t, uint32_t, size_t, CVOpenGLESTexture**);
    friend void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache*, uint64_t);
    CVOpenGLESTextureCache() = default;
    ~CVOpenGLESTextureCache() override;
    EAGLContext* m_Context = nullptr;
    // GL names of textures the cache still holds, and of those released but not yet flushed.
    std::vector<uint32_t> m_Live;
    std::vector<uint32_t> m_Released;
};

class CVOpenGLESTexture : public CVObject
{
public:
    uint32_t GetName() const { return m_Name; }
    uint32_t GetTarget() const { return m_Target; }

private:
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void*, CVOpenGLESTextureCache*, CVPixelBuffer*, const void*, uint32_t, int32_t,
                                                                 int32_t, int32_t, uint32_t, uint32_t, size_t, CVOpenGLESTexture**);
    CVOpenGLESTexture() = default;
    ~CVOpenGLESTexture() override;
    CVOpenGLESTextureCache* m_Cache = nullptr;
    CVPixelBuffer* m_Buffer = nullptr;
    uint32_t m_Name = 0;
    uint32_t m_Target = 0;
};

// A null context is an invalid argument.
CVReturn CVOpenGLESTextureCacheCreate(void* allocator, const void* cacheAttributes, EAGLContext* context, const void* textureAttributes,
                                      CVOpenGLESTextureCache** out);
// The buffer must be OpenGL ES compatible, the size its own, the target GL_TEXTURE_2D, the
// internal format GL_RGBA, the format GL_BGRA_EXT and the type GL_UNSIGNED_BYTE, plane 0.
CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(void* allocator, CVOpenGLESTextureCache* cache, CVPixelBuffer* buffer,
                                                      const void* textureAttributes, uint32_t target, int32_t internalFormat, int32_t width,
                                                      int32_t height, uint32_t format, uint32_t type, size_t planeIndex,
                                                      CVOpenGLESTexture** out);
// Deletes the GL textures of cache textures already released.
void CVOpenGLESTextureCacheFlush(CVOpenGLESTextureCache* cache, uint64_t options);
inline uint32_t CVOpenGLESTextureGetName(const CVOpenGLESTexture* texture) { return texture != nullptr ? texture->GetName() : 0; }

// ---- Metal -----------------------------------------------------------------------------------

class CVMetalTexture;

class CVMetalTextureCache : public CVObject
{
public:
    MetalDevice* GetDevice() const { return m_Device; }

private:
    friend CVReturn CVMetalTextureCacheCreate(void*, const void*, MetalDevice*, const void*, CVMetalTextureCache**);
    CVMetalTextureCache() = default;
    ~CVMetalTextureCache() override;
    MetalDevice* m_Device = nullptr;
};

class CVMetalTexture : public CVObject
{
public:
    MetalTexture* GetTexture() const { return m_Texture; }

private:
    friend CVReturn CVMetalTextureCacheCreateTextureFromImage(void*, CVMetalTextureCache*, CVPixelBuffer*, const void*, uint32_t, size_t,
                                                              size_t, size_t, CVMetalTexture**);
    CVMetalTexture() = default;
    ~CVMetalTexture() override;
    MetalTexture* m_Texture = nullptr;
    CVPixelBuffer* m_Buffer = nullptr;
};

CVReturn CVMetalTextureCacheCreate(void* allocator, const void* cacheAttributes, MetalDevice* device, const void* textureAttributes,
                                   CVMetalTextureCache** out);
// The buffer must be Metal compatible, the size its own, the pixel format BGRA8Unorm (80), plane 0.
CVReturn CVMetalTextureCacheCreateTextureFromImage(void* allocator, CVMetalTextureCache* cache, CVPixelBuffer* buffer,
                                                   const void* textureAttributes, uint32_t pixelFormat, size_t width, size_t height,
                                                   size_t planeIndex, CVMetalTexture** out);
// Metal cache textures hold their own texture objects; there is nothing to recycle.
inline void CVMetalTextureCacheFlush(CVMetalTextureCache*, uint64_t) {}
inline MetalTexture* CVMetalTextureGetTexture(const CVMetalTexture* texture) { return texture != nullptr ? texture->GetTexture() : nullptr; }
