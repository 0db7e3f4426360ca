// The data of one light, shared by reference between the light and the frame's culling and
// drawing: the light copies it before writing while others still hold it.
#pragma once
#include <cstdint>
#include "Runtime/Graphics/RenderingCommandBuffer.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Transform;

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightArea = 3
};

enum LightRenderMode : int32_t
{
    kLightRenderModeAuto = 0,
    kLightRenderModeImportant = 1,
    kLightRenderModeNotImportant = 2
};

// The bake state the run-time lighting reads: 0 realtime, 1 baked (still lights what is not
// lightmapped), 2 takes no part at run time.
enum LightBakeState : int32_t
{
    kLightBakeRealtime = 0,
    kLightBakeBaked = 1,
    kLightBakeExcluded = 2
};

struct ShadowSettings
{
    int32_t m_Type = 0;  // 0 no shadows
    int32_t m_Resolution = -1;  // -1: the quality level's
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;
};

// The per-light values the shader set-up uploads, derived by Precalc (the colour is m_FinalColor).
struct GpuLightData
{
    Vector4f position = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);  // w 1 for positional lights; a directional light's forward, w 0
    Vector4f spotDirection = Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    float range = 0.0f;
    float attenuationFactor = 0.0f;  // 25 / range²
    float spotAngle = 0.0f;          // -1 for lights that are not spots
    int32_t lightType = kLightDirectional;
};

// Everything of a light's block but its links and command buffers: plain values that a copy of
// the block takes over as they are.
struct LightParameters
{
    InstanceID m_InstanceID = 0;  // the owning light, named in its log messages
    int32_t m_Type = kLightPoint;
    ColorRGBA m_Color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    ColorRGBA m_FinalColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);  // colour x intensity in the active colour space
    // Colour x intensity with red, green and blue converted to linear whatever the colour space.
    ColorRGBA m_LinearColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;  // the full cone, degrees
    float m_CotanHalfSpotAngle = 3.7320509f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    InstanceID m_Cookie = 0;
    bool m_HasCookie = false;  // m_Cookie resolves to a texture (refreshed by Precalc)
    float m_CookieSize = 10.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_RenderMode = kLightRenderModeAuto;
    int32_t m_Lightmapping = 4;  // one of the bits 1, 2, 4
    bool m_ActuallyLightmapped = false;
    bool m_DrawHalo = false;
    InstanceID m_Flare = 0;
    ShadowSettings m_Shadows;
    GpuLightData m_GpuData;
    Vector3f m_WorldPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Matrix4x4f m_LightToWorld = Matrix4x4f::identity;  // without scale; column 2 forward, column 3 position
    Matrix4x4f m_WorldToLight = Matrix4x4f::identity;
};

class SharedLightData : public ThreadSharedObject, public LightParameters
{
public:
    explicit SharedLightData(MemoryLabel label) : ThreadSharedObject(label) {}
    // A private copy for a light about to change its block: the parameters and a copy of every
    // command buffer, not the list link. The new block holds one reference.
    SharedLightData(const SharedLightData& source, MemoryLabel label);

    // The command buffers of the four light events (LightBufferEvent): around the shadow map's
    // drawing and around the screen-space collection. Each holds a reference.
    CommandBufferEventLists m_CommandBuffers{kLightEventCount};

    Vector3f GetRight() const { return Vector3f(m_LightToWorld.Get(0, 0), m_LightToWorld.Get(1, 0), m_LightToWorld.Get(2, 0)); }
    Vector3f GetUp() const { return Vector3f(m_LightToWorld.Get(0, 1), m_LightToWorld.Get(1, 1), m_LightToWorld.Get(2, 1)); }
    Vector3f GetForward() const { return Vector3f(m_LightToWorld.Get(0, 2), m_LightToWorld.Get(1, 2), m_LightToWorld.Get(2, 2)); }
    // Directional lights shine along their forward axis.
    Vector3f GetDirection() const { return GetForward(); }

    bool HasShadows() const { return m_Shadows.m_Type != 0; }
    LightBakeState GetBakeState() const;
    // Intensity x luminance (0.3 r + 0.59 g + 0.11 b) of the colour.
    float GetBaseImportance() const;

    // The parameters of a new light (the shadow settings' defaults among them).
    void SetDefaults();
    // Repairs what a file or an edit may have put out of range: type, lightmapping bit, range,
    // spot angle, cookie size, shadow bias, normal bias and near plane.
    void Validate();
    // The derived values: the cookie flag, the linear and final colours, the spot cotangent and
    // inverse cosine, the GPU values. A type outside 0..3 is logged and keeps the GPU values.
    void Precalc();
    // The light-to-world and world-to-light matrices without scale, and the world position.
    void UpdateMatrices(const Transform& transform);

    // The global light list's link; the list holds the lights that are enabled.
    ListNode<SharedLightData> m_ListNode;

protected:
    // The last reference leaves the light list and drops every command buffer.
    ~SharedLightData() override
    {
        m_ListNode.Unlink();
        m_CommandBuffers.RemoveAllCommandBuffers();
    }
};

// m_Resolution, or the current quality level's shadow resolution when it is -1.
int32_t GetLightShadowResolution(const SharedLightData& light, int32_t qualityShadowResolution);
