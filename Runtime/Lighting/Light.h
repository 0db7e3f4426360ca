// Light (class 108): the component that lights the scene, a directional, spot, point or area light
// of its game object. Its parameters live in a reference-counted SharedLightData block that the
// frame's culling and drawing may hold while the light changes: every write first makes the block
// private (Light::UnshareLightData). While enabled and active the light's block is on the global
// light list (GetLightList), in the order the lights were enabled, and follows the transform.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

struct MessageData;

class Light : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Light, Behaviour, false)
public:
    enum { kClassVersion = 6 };

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    // The "OnTransformChanged" handler and, when the animation module exists, the curve binding.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    // Drops a cookie of the wrong kind (a cube map for anything but a point light, a 2D texture
    // for a point light) or a spot cookie that is not square, then SharedLightData::Validate.
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Makes the block this light's own: when another holder shares it, the light continues with a
    // copy (in the old block's place on the light list) and drops its reference to the old one.
    void UnshareLightData();
    // The derived values again (after any change of the block), then the halo and the flare.
    void OnParametersChanged();
    // While the halo is switched on and the light enabled and active: its halo record, of the
    // colour times the intensity times the settings' halo strength (in gamma space) and of the
    // strength times the range as size; otherwise the record goes.
    void UpdateHalo();
    // While the flare resolves and the light is enabled and active: its flare slot (a directional
    // light's forward axis, else its position; the colour times the intensity; the settings' flare
    // strength and fade speed); otherwise the slot goes.
    void UpdateFlare();
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

    void SetColor(const ColorRGBA& color);
    // Clamped to 0..8.
    void SetIntensity(float intensity);

    int32_t GetType() const { return m_LightData->m_Type; }
    const ColorRGBA& GetColor() const { return m_LightData->m_Color; }
    float GetIntensity() const { return m_LightData->m_Intensity; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    // How strongly the light takes part in realtime GI (0: not at all).
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    // The block as the frame reads it; hold a reference (Retain) to keep it past a change.
    SharedLightData& GetLightData() const { return *m_LightData; }
    // The block made private for writing; call OnParametersChanged after the change.
    SharedLightData& GetWritableLightData();

private:
    void OnTransformChanged(MessageData& data);
    void ReleaseHaloAndFlare();

    SharedLightData* m_LightData;  // never null between construction and clean-up
    float m_BounceIntensity = 1.0f;
    int32_t m_HaloHandle = 0;    // 0: no halo record
    int32_t m_FlareHandle = -1;  // -1: no flare slot
};

// The light whose block this is, null when it is gone.
Light* GetLightOfData(const SharedLightData& data);
