#include "Platform/QuartzCore/EAGLLayer.h"
#include <algorithm>
#include <cmath>
#include <vector>

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace
{
    // Live layers, so that a present can find the layer behind a renderbuffer. Main thread only.
    std::vector<CAEAGLLayer*>& LiveLayers()
    {
        static std::vector<CAEAGLLayer*> layers;
        return layers;
    }

    int32_t ToPixels(double points, double scale)
    {
        const double pixels = std::round(points * scale);
        if (!(pixels > 0.0))
            return 0;
        return pixels > 65536.0 ? 65536 : int32_t(pixels);
    }
}

CAEAGLLayer::CAEAGLLayer() { LiveLayers().push_back(this); }

CAEAGLLayer::~CAEAGLLayer()
{
    std::vector<CAEAGLLayer*>& layers = LiveLayers();
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
}

void CAEAGLLayer::SetBounds(double width, double height)
{
    m_BoundsWidth = width > 0.0 ? width : 0.0;
    m_BoundsHeight = height > 0.0 ? height : 0.0;
}

void CAEAGLLayer::SetDrawableProperties(bool retainedBacking, const char* colorFormat)
{
    m_RetainedBacking = retainedBacking;
    m_ColorFormat = colorFormat != nullptr ? colorFormat : kEAGLColorFormatRGBA8;
}

int32_t CAEAGLLayer::GetDrawableWidth() const { return ToPixels(m_BoundsWidth, m_ContentsScale); }
int32_t CAEAGLLayer::GetDrawableHeight() const { return ToPixels(m_BoundsHeight, m_ContentsScale); }

void CAEAGLLayer::SetStorage(const void* context, uint32_t renderbuffer)
{
    m_StorageContext = renderbuffer != 0 ? context : nullptr;
    m_StorageRenderbuffer = context != nullptr ? renderbuffer : 0;
}

CAEAGLLayer* CAEAGLLayer::FindByStorage(const void* context, uint32_t renderbuffer)
{
    if (context == nullptr || renderbuffer == 0)
        return nullptr;
    for (CAEAGLLayer* layer : LiveLayers())
        if (layer->m_StorageContext == context && layer->m_StorageRenderbuffer == renderbuffer)
            return layer;
    return nullptr;
}

void CAEAGLLayer::StorePresentedPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels)
{
    m_PresentedWidth = width;
    m_PresentedHeight = height;
    m_Presented = std::move(pixels);
}
