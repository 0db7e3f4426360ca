// The Light component: the repairs of what a file or an edit puts out of range, the cookies it
// refuses, the derived GPU values per type, older stored versions and the renamed field, the copy a
// light makes of a block the frame still holds (with command buffers of its own), and the light
// list's order as lights are enabled, disabled and moved.
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Lighting/LightTransfer.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
    // The blocks on the light list, in list order.
    std::vector<const SharedLightData*> ListedBlocks()
    {
        std::vector<const SharedLightData*> blocks;
        GetLightList().ForEach([&](const SharedLightData& light) { blocks.push_back(&light); });
        return blocks;
    }

    // A light as files of an older version stored it: up to the spot angle, then what the version
    // had (the cookie size from version 3 on).
    struct OldLightRecord
    {
        int32_t version = 2;
        int32_t type = kLightSpot;
        ColorRGBA color = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        float intensity = 0.5f;
        float range = 10.0f;
        float spotAngle = 40.0f;
        float cookieSize = 3.0f;
        static const char* GetTypeString() { return "Light"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(type, "m_Type");
            transfer.Transfer(color, "m_Color");
            transfer.Transfer(intensity, "m_Intensity");
            transfer.Transfer(range, "m_Range");
            transfer.Transfer(spotAngle, "m_SpotAngle");
            if (version >= 3)
                transfer.Transfer(cookieSize, "m_CookieSize");
        }
    };

    // A light stored with only its culling mask, as a "BitField" node of the given version.
    struct StoredLayerMask
    {
        int32_t version = 2;
        uint32_t bits = 0;
        static const char* GetTypeString() { return "BitField"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(version);
            transfer.Transfer(bits, "m_Bits", TransferMetaFlags(0x400001));
        }
    };
    struct CullingMaskRecord
    {
        StoredLayerMask mask;
        static const char* GetTypeString() { return "Light"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(10);
            transfer.Transfer(mask, "m_CullingMask");
        }
    };

    // A current light whose bounce intensity is stored under its old name.
    struct RenamedBounceRecord
    {
        float intensity = 2.0f;
        float indirect = 0.3f;
        static const char* GetTypeString() { return "Light"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.SetVersion(6);
            transfer.Transfer(intensity, "m_Intensity");
            transfer.Transfer(indirect, "m_IndirectIntensity");
        }
    };

    class LightTest : public LightingTest
    {
    protected:
        // A light on no game object, with its defaults: what reading a file starts from.
        Light& NewBareLight()
        {
            Light& light = Own(static_cast<Light*>(Object::Produce(Light::kClassID, 0, kMemBaseObject, kRegisterLocking)));
            light.SetDefaultValues();
            return light;
        }
    };
}

TEST_F(LightTest, ConsistencyRepairsEveryOutOfRangeValue)
{
    struct Case
    {
        const char* what;
        void (*set)(SharedLightData&);
        bool (*holds)(const SharedLightData&);
    };
    const Case cases[] = {
        {"type -2 -> spot", [](SharedLightData& d) { d.m_Type = -2; }, [](const SharedLightData& d) { return d.m_Type == kLightSpot; }},
        {"type 7 -> area", [](SharedLightData& d) { d.m_Type = 7; }, [](const SharedLightData& d) { return d.m_Type == kLightArea; }},
        {"spot angle 0.5 -> 1", [](SharedLightData& d) { d.m_SpotAngle = 0.5f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 1.0f; }},
        {"spot angle 200 -> 179", [](SharedLightData& d) { d.m_SpotAngle = 200.0f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 179.0f; }},
        {"lightmapping 3 -> 4", [](SharedLightData& d) { d.m_Lightmapping = 3; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 0 -> 4", [](SharedLightData& d) { d.m_Lightmapping = 0; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 8 -> 4", [](SharedLightData& d) { d.m_Lightmapping = 8; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 1 kept", [](SharedLightData& d) { d.m_Lightmapping = 1; }, [](const SharedLightData& d) { return d.m_Lightmapping == 1; }},
        {"range -3 -> 0", [](SharedLightData& d) { d.m_Range = -3.0f; }, [](const SharedLightData& d) { return d.m_Range == 0.0f; }},
        {"cookie size -1 -> 0", [](SharedLightData& d) { d.m_CookieSize = -1.0f; }, [](const SharedLightData& d) { return d.m_CookieSize == 0.0f; }},
        {"bias 12 -> 10", [](SharedLightData& d) { d.m_Shadows.m_Bias = 12.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_Bias == 10.0f; }},
        {"normal bias -1 -> 0", [](SharedLightData& d) { d.m_Shadows.m_NormalBias = -1.0f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NormalBias == 0.0f; }},
        {"near plane 0.001 at range 5 -> 0.05", [](SharedLightData& d) { d.m_Range = 5.0f, d.m_Shadows.m_NearPlane = 0.001f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == std::min(0.01f * 5.0f, 0.1f); }},
        {"near plane 0.001 at range 50 -> 0.1", [](SharedLightData& d) { d.m_Range = 50.0f, d.m_Shadows.m_NearPlane = 0.001f; },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.1f; }},
        {"near plane 20 -> 10", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = 20.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 10.0f; }},
    };
    for (const Case& c : cases)
    {
        Light& light = NewBareLight();
        c.set(light.GetWritableLightData());
        light.CheckConsistency();
        EXPECT_TRUE(c.holds(light.GetLightData())) << c.what;
    }
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(LightTest, TheIntensitySetterClampsToZeroToEight)
{
    Light& light = NewLight("Lamp");
    const float cases[][2] = {{-1.0f, 0.0f}, {9.0f, 8.0f}, {2.5f, 2.5f}};
    for (const auto& c : cases)
    {
        light.SetIntensity(c[0]);
        EXPECT_EQ(light.GetIntensity(), c[1]) << c[0];
    }
}

TEST_F(LightTest, CookiesOfTheWrongKindOrNonSquareSpotCookiesAreDropped)
{
    Texture2D& flat = NewTexture(64, 64);
    Texture2D& wide = NewTexture(256, 128);
    Cubemap& cube = NewTexture<Cubemap>(32, 32);
    struct Case
    {
        const char* what;
        int32_t type;
        Texture* cookie;
        bool kept;
        bool logged;
    };
    const Case cases[] = {
        {"point with a 2D cookie", kLightPoint, &flat, false, false},
        {"point with a cube cookie", kLightPoint, &cube, true, false},
        {"spot with a cube cookie", kLightSpot, &cube, false, false},
        {"spot with a 256x128 cookie", kLightSpot, &wide, false, true},
        {"spot with a square cookie", kLightSpot, &flat, true, false},
        {"directional with a 256x128 cookie", kLightDirectional, &wide, true, false},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        Light& light = NewLight("Lamp", c.type);
        light.GetWritableLightData().m_Cookie = c.cookie->GetInstanceID();
        light.CheckConsistency();
        light.OnParametersChanged();
        EXPECT_EQ(light.GetLightData().m_Cookie != 0, c.kept) << c.what;
        EXPECT_EQ(light.GetLightData().m_HasCookie, c.kept) << c.what;
        EXPECT_EQ(CountLogged("Spotlight cookies must be square (width and height must be equal)"), c.logged ? 1u : 0u) << c.what;
    }
}

TEST_F(LightTest, DerivedValuesFollowTheTypeTheColourAndTheTransform)
{
    Light& spot = NewLight("Spot", kLightSpot);
    Transform& transform = spot.GetGameObject().GetTransform();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 90.0f * 3.14159265f / 180.0f, 0.0f), 0));  // forward along +x
    spot.GetWritableLightData().m_Range = 5.0f;
    spot.GetWritableLightData().m_SpotAngle = 60.0f;
    spot.SetColor(ColorRGBA(1.0f, 0.5f, 0.25f, 1.0f));
    spot.SetIntensity(2.0f);

    const SharedLightData& data = spot.GetLightData();
    EXPECT_NEAR(data.m_GpuData.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(data.m_GpuData.position.z, 3.0f, 1e-5f);
    EXPECT_EQ(data.m_GpuData.position.w, 1.0f);
    EXPECT_NEAR(data.m_GpuData.spotDirection.x, 1.0f, 1e-5f);
    EXPECT_NEAR(data.m_GpuData.spotDirection.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(data.m_GpuData.attenuationFactor, 1.0f);  // 25 / 5²
    EXPECT_FLOAT_EQ(data.m_CotanHalfSpotAngle, std::sqrt(3.0f));
    EXPECT_FLOAT_EQ(data.m_InvCosHalfSpotAngle, 2.0f / std::sqrt(3.0f));
    EXPECT_EQ(data.m_GpuData.spotAngle, 60.0f);
    // Gamma space: the final colour is the colour times the intensity; the linear one is converted.
    EXPECT_FLOAT_EQ(data.m_FinalColor.g, 1.0f);
    EXPECT_FLOAT_EQ(data.m_LinearColor.g, 1.0f);
    EXPECT_FLOAT_EQ(data.m_LinearColor.b, GammaToLinearSpace(0.5f));
    EXPECT_FLOAT_EQ(data.m_LinearColor.a, 2.0f);

    Light& sun = NewLight("Sun", kLightDirectional);
    sun.GetGameObject().GetTransform().SetRotation(EulerToQuaternion(Vector3f(3.14159265f / 2.0f, 0.0f, 0.0f), 0));  // down
    const GpuLightData& gpu = sun.GetLightData().m_GpuData;
    EXPECT_NEAR(gpu.position.y, -1.0f, 1e-5f);
    EXPECT_EQ(gpu.position.w, 0.0f);
    EXPECT_EQ(gpu.spotAngle, -1.0f);
    EXPECT_EQ(gpu.attenuationFactor, 0.0f);
    EXPECT_EQ(gpu.lightType, kLightDirectional);

    // A range of 0 has no attenuation factor rather than an infinite one.
    Light& point = NewLight("Point", kLightPoint);
    point.GetWritableLightData().m_Range = 0.0f;
    point.OnParametersChanged();
    EXPECT_EQ(point.GetLightData().m_GpuData.attenuationFactor, 0.0f);

    {
        LinearColorSpaceScope linear;
        spot.OnParametersChanged();
        EXPECT_FLOAT_EQ(spot.GetLightData().m_FinalColor.b, GammaToLinearSpace(0.5f));
    }
}

TEST_F(LightTest, ATypePastTheRangeIsLoggedAndKeepsTheGpuValues)
{
    Light& light = NewLight("Lamp", kLightPoint);
    light.GetWritableLightData().m_Range = 4.0f;
    light.OnParametersChanged();
    const GpuLightData before = light.GetLightData().m_GpuData;
    const ColorRGBA color = light.GetLightData().m_FinalColor;
    light.GetWritableLightData().m_Type = 9;
    light.GetWritableLightData().m_Range = 8.0f;
    light.SetColor(ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(CountLogged("Unsupported light type"), 1u);
    const GpuLightData& after = light.GetLightData().m_GpuData;
    EXPECT_EQ(after.range, before.range);
    EXPECT_EQ(after.attenuationFactor, before.attenuationFactor);
    EXPECT_EQ(after.lightType, kLightPoint);
    EXPECT_EQ(light.GetLightData().m_FinalColor.r, color.r);
}

TEST_F(LightTest, OlderVersionsAndTheRenamedFieldLoad)
{
    // Version 2: no cookie size; it follows the spot angle. Version 5 and below hold half the
    // intensity.
    OldLightRecord v2;
    Light& old = NewBareLight();
    ASSERT_TRUE(ReadStoredForm(old, v2));
    EXPECT_EQ(old.GetLightData().m_CookieSize, 80.0f);
    EXPECT_EQ(old.GetIntensity(), 1.0f);

    OldLightRecord v5;
    v5.version = 5;
    Light& gamma = NewBareLight();
    ASSERT_TRUE(ReadStoredForm(gamma, v5));
    EXPECT_EQ(gamma.GetLightData().m_CookieSize, 3.0f);
    EXPECT_EQ(gamma.GetIntensity(), 1.0f);
    {
        LinearColorSpaceScope linear;
        Light& full = NewBareLight();
        ASSERT_TRUE(ReadStoredForm(full, v5));
        EXPECT_FLOAT_EQ(full.GetIntensity(), LinearToGammaSpace(1.0f));
        v5.intensity = 0.25f;
        Light& quarter = NewBareLight();
        ASSERT_TRUE(ReadStoredForm(quarter, v5));
        EXPECT_FLOAT_EQ(quarter.GetIntensity(), LinearToGammaSpace(0.5f));
    }

    // Current data keeps its intensity and reads the old name of the bounce intensity.
    RenamedBounceRecord renamed;
    Light& current = NewBareLight();
    ASSERT_TRUE(ReadStoredForm(current, renamed));
    EXPECT_EQ(current.GetIntensity(), 2.0f);
    EXPECT_FLOAT_EQ(current.GetBounceIntensity(), 0.3f);
}

// A version-1 layer mask with bit 5 set gains the upper 16 bits; without bit 5, or at version 2,
// the bits read as stored.
TEST_F(LightTest, AVersionOneLayerMaskWithBitFiveSetReadsWithItsUpperBitsSet)
{
    struct Case
    {
        int32_t version;
        uint32_t stored, expected;
    } const cases[] = {
        {1, 0x00000021u, 0xFFFF0021u},
        {1, 0x0000FFFFu, 0xFFFFFFFFu},
        {1, 0x0000001Fu, 0x0000001Fu},
        {1, 0x00010000u, 0x00010000u},
        {2, 0x00000020u, 0x00000020u},
        {2, 0x00FF0021u, 0x00FF0021u},
    };
    for (const Case& c : cases)
    {
        CullingMaskRecord stored;
        stored.mask.version = c.version;
        stored.mask.bits = c.stored;
        Light& light = NewBareLight();
        ASSERT_TRUE(ReadStoredForm(light, stored));
        EXPECT_EQ(light.GetLightData().m_CullingMask, c.expected) << "version " << c.version << ", stored " << std::hex << c.stored;
    }
}

TEST_F(LightTest, AStoredLightRoundTripsThroughTheStreamAndIsRepairedOnAwake)
{
    Light& source = NewBareLight();
    SharedLightData& data = source.GetWritableLightData();
    data.m_Type = kLightSpot;
    data.m_SpotAngle = 250.0f;  // past the limit: repaired on the reader's awake
    data.m_CullingMask = 0x00F0u;
    data.m_Shadows.m_Type = 2;
    data.m_Shadows.m_Strength = 0.25f;
    source.SetColor(ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
    dynamic_array<uint8_t> bytes = WriteStreamedForm(source);

    Light& copy = NewBareLight();
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(copy, reader);
    copy.AwakeAfterLoad(1);
    const SharedLightData& read = copy.GetLightData();
    EXPECT_EQ(read.m_Type, kLightSpot);
    EXPECT_EQ(read.m_SpotAngle, 179.0f);
    EXPECT_EQ(read.m_CullingMask, 0x00F0u);
    EXPECT_EQ(read.m_Shadows.m_Type, 2);
    EXPECT_EQ(read.m_Shadows.m_Strength, 0.25f);
    EXPECT_EQ(read.m_Color.b, 0.75f);
    EXPECT_EQ(read.m_InstanceID, copy.GetInstanceID());
    EXPECT_FLOAT_EQ(read.m_CotanHalfSpotAngle, std::cos(179.0f * 3.14159265f / 360.0f) / std::sin(179.0f * 3.14159265f / 360.0f));
}

TEST_F(LightTest, ChangingALightWhoseBlockTheFrameHoldsLeavesTheHeldValuesAlone)
{
    Light& light = NewLight("Lamp");
    light.SetColor(ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    SharedLightData* held = &light.GetLightData();
    held->Retain();  // an active-light record of the running frame
    RenderingCommandBuffer* buffer = VEXEL_NEW(RenderingCommandBuffer, kMemRenderer, "Shadow extras");
    buffer->GetStream().push_back(7);
    held->m_CommandBuffers.Add(kLightEventAfterShadowMap, buffer);
    buffer->Release();

    light.SetColor(ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(&light.GetLightData(), held);
    EXPECT_EQ(held->m_Color.g, 1.0f);
    EXPECT_EQ(held->m_FinalColor.g, 1.0f);
    EXPECT_EQ(light.GetLightData().m_Color.g, 0.0f);
    EXPECT_EQ(light.GetLightData().GetRefCount(), 1);
    // The copy took the held block's place on the list; the held block is no longer listed.
    EXPECT_EQ(ListedBlocks(), (std::vector<const SharedLightData*>{&light.GetLightData()}));
    // Its command buffers are its own, with the same commands: editing one light's leaves the other's.
    const dynamic_array<RenderingCommandBuffer*>& copied = light.GetLightData().m_CommandBuffers.GetList(kLightEventAfterShadowMap);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_NE(copied[0], buffer);
    EXPECT_EQ(copied[0]->GetName(), "Shadow extras");
    ASSERT_EQ(copied[0]->GetStream().size(), 1u);
    EXPECT_EQ(copied[0]->GetStream()[0], 7);
    EXPECT_EQ(copied[0]->GetRefCount(), 1);
    EXPECT_EQ(buffer->GetRefCount(), 1);
    EXPECT_EQ(held->GetRefCount(), 1);
    held->Release();

    // A block nobody else holds is changed in place.
    SharedLightData* own = &light.GetLightData();
    light.SetIntensity(3.0f);
    EXPECT_EQ(&light.GetLightData(), own);
    EXPECT_EQ(own->m_Intensity, 3.0f);
}

TEST_F(LightTest, TheListHoldsEnabledActiveLightsInEnablingOrder)
{
    Light& a = NewLight("A");
    Light& b = NewLight("B");
    Light& c = NewLight("C");
    auto blocks = [](std::initializer_list<Light*> lights) {
        std::vector<const SharedLightData*> out;
        for (Light* light : lights)
            out.push_back(&light->GetLightData());
        return out;
    };
    EXPECT_EQ(ListedBlocks(), blocks({&a, &b, &c}));
    a.SetEnabled(false);
    EXPECT_EQ(ListedBlocks(), blocks({&b, &c}));
    a.SetEnabled(true);
    EXPECT_EQ(ListedBlocks(), blocks({&b, &c, &a}));
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(ListedBlocks(), blocks({&c, &a}));

    // A listed light follows its transform.
    c.GetGameObject().GetTransform().SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(c.GetLightData().m_WorldPosition.y, 4.0f);
    EXPECT_EQ(c.GetLightData().m_GpuData.position.y, 4.0f);

    // A destroyed light leaves the list even while a record still holds its block.
    SharedLightData& held = c.GetLightData();
    held.Retain();
    DestroyLight(c);
    EXPECT_EQ(ListedBlocks(), blocks({&a}));
    held.Release();
}
