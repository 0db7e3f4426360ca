// The layer of a GL ES rendering view (CAEAGLLayer): bounds in points, contents scale, opacity and
// the drawable properties. Its drawable is the colour renderbuffer that an EAGL context gives the
// layer's storage (Platform/EAGL/EAGLDrawable.h). Presenting is counted, and on request the
// presented pixels are read back into the layer so that tests can check what reached the screen.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern const char* const kEAGLColorFormatRGBA8;
extern const char* const kEAGLColorFormatRGB565;

class CAEAGLLayer
{
public:
    CAEAGLLayer();
    ~CAEAGLLayer();
    CAEAGLLayer(const CAEAGLLayer&) = delete;
    CAEAGLLayer& operator=(const CAEAGLLayer&) = delete;

    double GetBoundsWidth() const { return m_BoundsWidth; }
    double GetBoundsHeight() const { return m_BoundsHeight; }
    void SetBounds(double width, double height);
    double GetContentsScale() const { return m_ContentsScale; }
    void SetContentsScale(double scale) { m_ContentsScale = scale > 0.0 ? scale : 1.0; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    // kEAGLDrawablePropertyRetainedBacking and kEAGLDrawablePropertyColorFormat.
    void SetDrawableProperties(bool retainedBacking, const char* colorFormat);
    bool GetRetainedBacking() const { return m_RetainedBacking; }
    const std::string& GetColorFormat() const { return m_ColorFormat; }
    // The drawable's size in pixels: the bounds times the contents scale, rounded.
    int32_t GetDrawableWidth() const;
    int32_t GetDrawableHeight() const;

    // Which renderbuffer of which context holds the drawable; 0 / null while none does.
    void SetStorage(const void* context, uint32_t renderbuffer);
    const void* GetStorageContext() const { return m_StorageContext; }
    uint32_t GetStorageRenderbuffer() const { return m_StorageRenderbuffer; }
    static CAEAGLLayer* FindByStorage(const void* context, uint32_t renderbuffer);

    // Presenting (called by the context's present).
    uint64_t GetPresentCount() const { return m_PresentCount; }
    void CountPresent() { ++m_PresentCount; }
    // While set, every present reads the drawable back: RGBA rows, bottom row first.
    void SetReadBackOnPresent(bool enabled) { m_ReadBack = enabled; }
    bool IsReadBackOnPresent() const { return m_ReadBack; }
    void StorePresentedPixels(int32_t width, int32_t height, std::vector<uint8_t> pixels);
    int32_t GetPresentedWidth() const { return m_PresentedWidth; }
    int32_t GetPresentedHeight() const { return m_PresentedHeight; }
    const std::vector<uint8_t>& GetPresentedPixels() const { return m_Presented; }

private:
    double m_BoundsWidth = 0.0, m_BoundsHeight = 0.0;
    double m_ContentsScale = 1.0;
    bool m_Opaque = false;
    bool m_RetainedBacking = false;
    std::string m_ColorFormat = kEAGLColorFormatRGBA8;
    const void* m_StorageContext = nullptr;
    uint32_t m_StorageRenderbuffer = 0;
    uint64_t m_PresentCount = 0;
    bool m_ReadBack = false;
    int32_t m_PresentedWidth = 0, m_PresentedHeight = 0;
    std::vector<uint8_t> m_Presented;
};
