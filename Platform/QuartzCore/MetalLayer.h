// The layer of a Metal rendering view (CAMetalLayer): bounds in points, contents scale, the device,
// pixel format and presentation properties, and the drawables it hands out. A drawable's texture
// comes from a small pool of textures of the drawable size (three, as the platform keeps); a drawable
// gives its texture back when the last reference to it goes. With every texture held, or when a
// test withholds them, nextDrawable answers nil. Presents are counted per layer; on request the
// presented pixels are read back for tests. Main thread only, except that the last release of a
// drawable may come from the Metal completion thread.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Metal/MetalApi.h"

class CAMetalLayer;

class CAMetalDrawable : public MetalDrawable
{
public:
    MetalTexture* texture() const override { return m_Texture; }
    void present() override;
    bool isPresented() const override { return m_Presented; }
    CAMetalLayer* layer() const;

private:
    friend class CAMetalLayer;
    struct Pool;
    CAMetalDrawable(std::shared_ptr<Pool> pool, MetalTexture* texture);
    ~CAMetalDrawable() override;

    std::shared_ptr<Pool> m_Pool;
    MetalTexture* m_Texture;
    bool m_Presented = false;
};

class CAMetalLayer
{
public:
    CAMetalLayer();
    ~CAMetalLayer();
    CAMetalLayer(const CAMetalLayer&) = delete;
    CAMetalLayer& operator=(const CAMetalLayer&) = delete;

    double GetBoundsWidth() const { return m_BoundsWidth; }
    double GetBoundsHeight() const { return m_BoundsHeight; }
    void SetBounds(double width, double height);
    double GetContentsScale() const { return m_ContentsScale; }
    void SetContentsScale(double scale) { m_ContentsScale = scale > 0.0 ? scale : 1.0; }

    // The device the drawables' textures come from (retained).
    MetalDevice* device() const { return m_Device; }
    void setDevice(MetalDevice* device);
    MetalPixelFormat pixelFormat() const { return m_PixelFormat; }
    void setPixelFormat(MetalPixelFormat format) { m_PixelFormat = format; }
    // Framebuffer-only drawables (the default) can be rendered to but neither read back nor sampled.
    bool framebufferOnly() const { return m_FramebufferOnly; }
    void setFramebufferOnly(bool only) { m_FramebufferOnly = only; }
    bool presentsWithTransaction() const { return m_PresentsWithTransaction; }
    void setPresentsWithTransaction(bool value) { m_PresentsWithTransaction = value; }
    bool drawsAsynchronously() const { return m_DrawsAsynchronously; }
    void setDrawsAsynchronously(bool value) { m_DrawsAsynchronously = value; }
    // Device RGB components of the background colour.
    const double* backgroundColor() const { return m_Background; }
    void setBackgroundColor(double r, double g, double b, double a);
    // The drawables' size in pixels: the bounds times the contents scale, rounded.
    uint64_t GetDrawableWidth() const;
    uint64_t GetDrawableHeight() const;

    // A new drawable the caller owns, or nil when no texture is free (or none can be made).
    CAMetalDrawable* nextDrawable();

    // Tests: withhold drawables (nextDrawable answers nil), or hand out drawables without a texture.
    void SetDrawablesAvailable(bool available) { m_Available = available; }
    void SetDrawablesWithoutTexture(bool without) { m_WithoutTexture = without; }
    uint64_t GetPresentCount() const;
    uint64_t GetDrawableCount() const { return m_Handed; }
    // While set, every present reads the drawable's texture back (BGRA rows, top row first).
    void SetReadBackOnPresent(bool enabled);
    const std::vector<uint8_t>& GetPresentedPixels() const;

private:
    std::shared_ptr<CAMetalDrawable::Pool> m_Pool;
    double m_BoundsWidth = 0.0, m_BoundsHeight = 0.0;
    double m_ContentsScale = 1.0;
    MetalDevice* m_Device = nullptr;
    MetalPixelFormat m_PixelFormat = kMetalPixelFormatBGRA8Unorm;
    bool m_FramebufferOnly = true;
    bool m_PresentsWithTransaction = false;
    bool m_DrawsAsynchronously = false;
    double m_Background[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_Available = true;
    bool m_WithoutTexture = false;
    uint64_t m_Handed = 0;
};
