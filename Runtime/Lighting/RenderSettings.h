// RenderSettings (class 104): a scene's fog, ambient light, skybox material, halo and lens-flare
// strengths, default reflection, default spot cookie, halo fall-off texture and sun light. Every
// loaded scene has one; the active scene's, in manager slot 24, is the one rendering uses. Applying
// it writes the fog and ambient values into the graphics device's built-in shader parameters,
// switches the fog keywords, sets the attenuation and halo textures, builds the ambient probe the
// forward loop lights objects without light probes with and hands the reflection probes their
// default cube map. A scene's settings apply when it becomes the active scene.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/SphericalHarmonics.h"
#include "Runtime/Objects/Managers/GameManager.h"

class Light;
class Texture;
namespace Vexel
{
class Material;
}

// The stored fields of the render settings with their defaults, in their stored order. Setting one
// directly applies nothing.
struct RenderSettingsFields
{
    bool m_Fog = false;
    ColorRGBA m_FogColor = ColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);  // gamma space
    int32_t m_FogMode = 3;  // exponential squared
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBA m_AmbientSkyColor = ColorRGBA(0.212f, 0.227f, 0.259f, 1.0f);  // the one colour of flat ambient
    ColorRGBA m_AmbientEquatorColor = ColorRGBA(0.114f, 0.125f, 0.133f, 1.0f);
    ColorRGBA m_AmbientGroundColor = ColorRGBA(0.047f, 0.043f, 0.035f, 1.0f);
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = 0;  // skybox
    InstanceID m_SkyboxMaterial = 0;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    InstanceID m_HaloTexture = 0;  // null: the built-in fall-off
    InstanceID m_SpotCookie = 0;
    int32_t m_DefaultReflectionMode = 0;  // 0 the reflection generated from the skybox, else m_CustomReflection
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    InstanceID m_CustomReflection = 0;
    SphericalHarmonicsL2 m_AmbientProbe;  // baked: the skybox and custom modes'
    InstanceID m_GeneratedSkyboxReflection = 0;
    InstanceID m_Sun = 0;
};

class RenderSettings : public LevelGameManager, public RenderSettingsFields
{
    VEXEL_DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, false)
public:
    enum { kClassVersion = 6 };
    enum FogMode : int32_t { kFogOff = 0, kFogLinear = 1, kFogExponential = 2, kFogExponentialSquared = 3 };
    // Any other value builds like the gradient.
    enum AmbientMode : int32_t { kAmbientSkybox = 0, kAmbientGradient = 1, kAmbientFlat = 3, kAmbientCustom = 4 };

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    // The fog keywords' and parameter names' ids, and the application at active-scene changes.
    static void InitializeClass();
    static void CleanupClass();

    // Repairs what was read, and applies the settings when this is the active scene's object and
    // the awake is a run-time one (mode 0); scene files are applied by their activation.
    void AwakeAfterLoad(int mode) override;
    // Fog density and halo strength into 0..1, the reflection size at least 2, the linear fog's
    // end at least 0.01 beyond its start, the reflection bounces into 1..5.
    void CheckConsistency() override;
    void SetDefaultValues() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Everything: the attenuation texture, the spot cookie's fall-back, the ambient probe, the fog,
    // the halo texture and the default reflection.
    void ApplySettings();
    void UpdateFinalAmbientProbe();
    // The four fog vectors, the fog colour and the fog keyword of the active fog mode.
    void ApplyFog();
    void ApplyHaloTexture();
    // Writes the four ambient vectors; answers the one written to "glstate_lightmodel_ambient".
    ColorRGBA SetupAmbient() const;
    ColorRGBA GetLightModelAmbient() const;
    // The sky colour times the intensity, all four channels, in gamma space.
    ColorRGBA GetScaledAmbientSkyColor() const;
    // 0 without fog, else 1 - e^(-(density x distance)²) whatever the fog mode.
    float CalcFogFactor(float distance) const;

    // Each stores the value and re-applies what depends on it; none clamps.
    void SetUseFog(bool fog);
    void SetFogColor(const ColorRGBA& color);
    void SetFogDensity(float density);
    void SetAmbientSkyColor(const ColorRGBA& color);
    void SetSkyboxMaterial(Vexel::Material* material);

    bool GetUseFog() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    const ColorRGBA& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBA& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    Vexel::Material* GetSkyboxMaterial() const;
    // The default cookie of spot lights without their own, or null.
    Texture* GetSpotCookie() const;
    // m_Sun when it resolves, else the main directional light of the light list, or null.
    Light* GetSun() const;
    // The ambient probe in linear space for the objects without light probes.
    const SphericalHarmonicsL2& GetFinalAmbientProbe() const { return m_FinalAmbientProbe; }

private:
    // Hands the generated or custom cube map to the reflection probes.
    void ApplyDefaultReflection() const;

    SphericalHarmonicsL2 m_FinalAmbientProbe;
};

// The active scene's settings (manager slot 24), or null.
RenderSettings* GetRenderSettingsPtr();
// The active settings' spot cookie, or null: the fall-off of spot lights without a cookie.
Texture* GetDefaultSpotCookie();

// Where the default reflection goes: the reflection probes of the render loops' library install
// it. Takes the cube map's instance id (0: none) and the intensity.
typedef void (*DefaultReflectionReceiver)(InstanceID cubemap, float intensity);
void SetDefaultReflectionReceiver(DefaultReflectionReceiver receiver);
