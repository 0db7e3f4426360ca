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

    // The "OnTransformChanged" handler.
    static void InitializeClass();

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
    // The derived values again (after any change of the block).
    void OnParametersChanged();

    void SetColor(const ColorRGBA& color);
    // Clamped to 0..8.
    void SetIntensity(float intensity);

    int32_t GetType() const { return m_LightData->m_Type; }
    const ColorRGBA& GetColor() const { return m_LightData->m_Color; }
    float GetIntensity() const { return m_LightData->m_Intensity; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    // The block as the frame reads it; hold a reference (Retain) to keep it past a change.
    SharedLightData& GetLightData() const { return *m_LightData; }
    // The block made private for writing; call OnParametersChanged after the change.
    SharedLightData& GetWritableLightData();

private:
    void OnTransformChanged(MessageData& data);

    SharedLightData* m_LightData;  // never null between construction and clean-up
    float m_BounceIntensity = 1.0f;
};

// The light whose block this is, null when it is gone.
Light* GetLightOfData(const SharedLightData& data);
