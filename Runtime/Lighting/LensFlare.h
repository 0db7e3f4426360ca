// LensFlare (class 123): makes its game object a flare source for the flare manager, with its own
// flare asset, colour, brightness, fade speed and the layers its occlusion ray passes through;
// directional flares sit infinitely far along the object's forward axis.
#pragma once
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

struct MessageData;

class LensFlare : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(LensFlare, Behaviour, false)
public:
    LensFlare(MemoryLabel label, ObjectCreationMode mode);

    // The "OnTransformChanged" handler.
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void SetFlare(InstanceID flare) { m_Flare = flare; }
    InstanceID GetFlare() const { return m_Flare; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers = layers; }
    int32_t GetHandle() const { return m_Handle; }

    // The slot takes the component's values and the transform's position or forward axis.
    void Refresh();

private:
    void OnTransformChanged(MessageData& data);

    InstanceID m_Flare = 0;
    ColorRGBA m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 0.0f);
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    uint32_t m_IgnoreLayers = 6;
    int32_t m_Handle = -1;  // -1: no slot
    bool m_Directional = false;
};

// FlareLayer (class 124): a camera with one draws the lens flares after its scene.
class FlareLayer : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(FlareLayer, Behaviour, false)
public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

private:
    InstanceID m_Camera = 0;  // the camera it added
};
