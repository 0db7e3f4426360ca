// A camera's image effects: callbacks (script components that post-process the rendered image)
// in two ordered lists, one run after the opaque objects and one after everything. With effects
// the camera renders into pooled intermediate textures, and each stage runs its effects as a
// ping-pong chain of pooled textures ending in the camera's real target. Main thread only: the
// stage in progress is process-wide, so that a destination can share the source's depth buffer.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"

class Component;
class RenderTexture;
struct RenderSurface;

typedef void (*ImageFilterFunction)(Component* owner, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Component* owner = nullptr;
    ImageFilterFunction render = nullptr;
    uint8_t transformsToLDR = 0;
    uint8_t opaque = 0;
};

class ImageFilters
{
public:
    // Inserted after the last entry of its list whose owner does not come later among its game
    // object's components, so that effects of one object run in component order.
    void AddImageFilter(const ImageFilter& filter);
    // Removes every entry of both lists with the filter's owner and render function.
    void RemoveImageFilter(const ImageFilter& filter);

    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }
    RenderTexture* GetFirstTexture() const { return m_FirstTexture; }
    RenderTexture* GetSecondTexture() const { return m_SecondTexture; }
    RenderTexture* GetLastTarget() const { return m_LastTarget; }
    // The texture a stage reads.
    RenderTexture* GetStageSource(bool usesIntermediate, bool forGrab) const;

    // Before the camera renders: the texture it renders into and the opaque stage's output.
    void Prepare(bool usesIntermediate, bool hdr, int32_t antiAliasing);
    // Runs the opaque or the final stage into target (null: the back buffer).
    void DoRender(RenderTexture* target, bool usesIntermediate, bool opaqueStage, bool grabbed, bool hdr);

    // A pooled camera-sized (or half-sized) texture named "ImageEffects Temp".
    static RenderTexture* GetTempBuffer(bool withDepth, bool hdr, int32_t antiAliasing, bool halfWidth = false, bool halfHeight = false);
    // The colour and depth surfaces to draw into for a destination (null: the back buffer); the
    // stage's final destination of the same size as the source shares the source's depth. False
    // when the destination cannot be created.
    static bool GetTargetSurfaces(RenderTexture* destination, RenderSurface*& color, RenderSurface*& depth);

private:
    void ReleaseIntermediates();

    dynamic_array<ImageFilter> m_OpaqueFilters{kMemRenderer};
    dynamic_array<ImageFilter> m_FinalFilters{kMemRenderer};
    RenderTexture* m_FirstTexture = nullptr;
    RenderTexture* m_SecondTexture = nullptr;
    RenderTexture* m_LastTarget = nullptr;
};
