#include "Platform/QuartzCore/MetalLayer.h"
#include <cmath>
#include <mutex>

namespace
{
    enum { kMaximumDrawableCount = 3 };

    uint64_t ToDrawablePixels(double points, double scale)
    {
        const double pixels = std::round(points * scale);
        if (!(pixels > 0.0))
            return 0;
        return pixels > 16384.0 ? 16384 : uint64_t(pixels);
    }
}

// What the layer and its drawables share: the textures (free or held) and the present count. The
// last release of a drawable may come from the completion thread, hence the lock.
struct CAMetalDrawable::Pool
{
    std::mutex mutex;
    CAMetalLayer* layer = nullptr;
    std::vector<MetalTexture*> free;
    int32_t held = 0;
    uint64_t presents = 0;
    bool readBack = false;
    std::vector<uint8_t> presented;

    ~Pool()
    {
        for (MetalTexture*& texture : free)
            MetalRelease(texture);
    }
    void Drop()
    {
        for (MetalTexture*& texture : free)
            MetalRelease(texture);
        free.clear();
    }
};

CAMetalDrawable::CAMetalDrawable(std::shared_ptr<Pool> pool, MetalTexture* texture) : m_Pool(std::move(pool)), m_Texture(texture) {}

CAMetalDrawable::~CAMetalDrawable()
{
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    if (m_Texture != nullptr)
    {
        // A texture of the current size goes back to the pool; the pool forgets other sizes.
        m_Pool->free.push_back(m_Texture);
        --m_Pool->held;
    }
}

CAMetalLayer* CAMetalDrawable::layer() const
{
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    return m_Pool->layer;
}

void CAMetalDrawable::present()
{
    if (m_Presented)
        return;
    m_Presented = true;
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    ++m_Pool->presents;
    if (m_Pool->readBack && m_Texture != nullptr)
    {
        const uint64_t w = m_Texture->width(), h = m_Texture->height();
        m_Pool->presented.assign(size_t(w * h * 4), 0);
        if (!m_Texture->getBytes(m_Pool->presented.data(), w * 4, 0, {{0, 0, 0}, {w, h, 1}}, 0, 0))
            m_Pool->presented.clear();
    }
}

CAMetalLayer::CAMetalLayer() : m_Pool(std::make_shared<CAMetalDrawable::Pool>()) { m_Pool->layer = this; }

CAMetalLayer::~CAMetalLayer()
{
    {
        std::lock_guard<std::mutex> lock(m_Pool->mutex);
        m_Pool->layer = nullptr;
        m_Pool->Drop();
    }
    MetalRelease(m_Device);
}

void CAMetalLayer::SetBounds(double width, double height)
{
    m_BoundsWidth = width > 0.0 ? width : 0.0;
    m_BoundsHeight = height > 0.0 ? height : 0.0;
}

void CAMetalLayer::setDevice(MetalDevice* device)
{
    if (device == m_Device)
        return;
    MetalAssign(m_Device, device);
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    m_Pool->Drop();
}

void CAMetalLayer::setBackgroundColor(double r, double g, double b, double a)
{
    m_Background[0] = r;
    m_Background[1] = g;
    m_Background[2] = b;
    m_Background[3] = a;
}

uint64_t CAMetalLayer::GetDrawableWidth() const { return ToDrawablePixels(m_BoundsWidth, m_ContentsScale); }
uint64_t CAMetalLayer::GetDrawableHeight() const { return ToDrawablePixels(m_BoundsHeight, m_ContentsScale); }

CAMetalDrawable* CAMetalLayer::nextDrawable()
{
    const uint64_t width = GetDrawableWidth(), height = GetDrawableHeight();
    if (!m_Available || m_Device == nullptr || width == 0 || height == 0)
        return nullptr;
    if (m_WithoutTexture)
    {
        ++m_Handed;
        return new CAMetalDrawable(m_Pool, nullptr);
    }
    const uint64_t usage = m_FramebufferOnly ? uint64_t(kMetalTextureUsageRenderTarget)
                                             : uint64_t(kMetalTextureUsageRenderTarget | kMetalTextureUsageShaderRead);
    MetalTexture* texture = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Pool->mutex);
        // Textures of another size, format or usage than the layer's now are dropped.
        for (size_t i = 0; i < m_Pool->free.size();)
        {
            MetalTexture* candidate = m_Pool->free[i];
            if (candidate->width() == width && candidate->height() == height && candidate->pixelFormat() == m_PixelFormat &&
                candidate->usage() == usage)
            {
                texture = candidate;
                m_Pool->free.erase(m_Pool->free.begin() + std::ptrdiff_t(i));
                break;
            }
            candidate->release();
            m_Pool->free.erase(m_Pool->free.begin() + std::ptrdiff_t(i));
        }
        if (texture == nullptr && m_Pool->held + int32_t(m_Pool->free.size()) >= kMaximumDrawableCount)
            return nullptr;
        if (texture != nullptr)
            ++m_Pool->held;
    }
    if (texture == nullptr)
    {
        MetalTextureDescriptor descriptor;
        descriptor.setTextureType(kMetalTextureType2D);
        descriptor.setPixelFormat(m_PixelFormat);
        descriptor.setWidth(width);
        descriptor.setHeight(height);
        descriptor.setUsage(usage);
        texture = m_Device->newTextureWithDescriptor(&descriptor);
        if (texture == nullptr)
            return nullptr;
        texture->setLabel("CAMetalLayer Drawable");
        std::lock_guard<std::mutex> lock(m_Pool->mutex);
        ++m_Pool->held;
    }
    ++m_Handed;
    return new CAMetalDrawable(m_Pool, texture);
}

uint64_t CAMetalLayer::GetPresentCount() const
{
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    return m_Pool->presents;
}

void CAMetalLayer::SetReadBackOnPresent(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_Pool->mutex);
    m_Pool->readBack = enabled;
}

const std::vector<uint8_t>& CAMetalLayer::GetPresentedPixels() const { return m_Pool->presented; }
