// A plain renderer for the renderer scene and culling tests: fixed bounds and layer, and counters
// of the notices it receives.
#pragma once
#include <functional>
#include "Runtime/Graphics/Renderers/BaseRenderer.h"

class TestRenderer : public BaseRenderer
{
public:
    explicit TestRenderer(const AABB& bounds = AABB(), int layer = 0, uint8_t type = 1) : BaseRenderer(type), m_Bounds(bounds), m_Layer(layer) {}

    void RendererBecameVisible() override
    {
        ++becameVisible;
        BaseRenderer::RendererBecameVisible();
        if (onBecameVisible)
            onBecameVisible(*this);
    }
    void RendererBecameInvisible() override
    {
        ++becameInvisible;
        BaseRenderer::RendererBecameInvisible();
    }
    int GetLayer() const override { return m_Layer; }
    void UpdateTransformInfo() override
    {
        ++transformUpdates;
        m_TransformInfo.worldAABB = m_Bounds;
    }
    bool NeedsCullCallback() const override { return onWillRender != nullptr; }
    void SendOnWillRenderObject() override
    {
        if (onWillRender)
            onWillRender(*this);
    }

    // Moves the renderer: the scene sees the new bounds after its dirty-bounds update.
    void Move(const AABB& bounds)
    {
        m_Bounds = bounds;
        m_BoundsDirty = true;
    }

    int becameVisible = 0;
    int becameInvisible = 0;
    int transformUpdates = 0;
    std::function<void(TestRenderer&)> onWillRender;
    std::function<void(TestRenderer&)> onBecameVisible;

private:
    AABB m_Bounds;
    int m_Layer;
};
