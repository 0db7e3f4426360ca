#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/LightPropertyBinding.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
// An animation module that only records the bindings registered with it.
class RecordingAnimation : public IAnimation
{
public:
    struct Registration { int32_t classID; int32_t type; IAnimationBinding* binding; };
    bool GetSkeletonIndices(Component&, const uint32_t*, size_t, uint16_t*) override { return false; }
    void RegisterAnimationBinding(int32_t classID, int32_t bindingType, IAnimationBinding* binding) override
    {
        registrations.push_back({classID, bindingType, binding});
    }
    JobSyncPoint* GetAnimatorJobSyncPoint(Component&) override { return nullptr; }
    std::vector<Registration> registrations;
};

class LightBindingTest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        // The class start-up ran without the module; this test registers again with its own.
        CleanupLightAnimationBinding();
        SetIAnimation(&m_Animation);
        RegisterLightAnimationBinding();
        ASSERT_EQ(m_Animation.registrations.size(), 1u);
        m_Binding = m_Animation.registrations[0].binding;
    }
    void TearDown() override
    {
        CleanupLightAnimationBinding();
        SetIAnimation(nullptr);
        if (HaloManager* halos = GetHaloManagerPtr())
            while (!halos->GetRecords().empty())
                halos->DeleteHalo(halos->GetRecords().back().handle);
        LightingTest::TearDown();
    }
    // The light's curve of the attribute, bound as the animation system would.
    BoundValue Bind(Light& light, const std::string& attribute, int32_t* valueType = nullptr)
    {
        GenericBinding binding;
        binding.classID = uint16_t(kClassID_Light);
        const bool known = m_Binding->GenerateBinding(attribute, false, binding);
        BoundValue bound;
        bound.targetObject = &light;
        bound.customBinding = m_Binding;
        const int32_t type = m_Binding->GetValueType(light, binding, bound);
        if (valueType != nullptr)
            *valueType = type;
        EXPECT_EQ(known, type != kAnimationValueNotBound) << attribute;
        return bound;
    }

    RecordingAnimation m_Animation;
    IAnimationBinding* m_Binding = nullptr;
};

TEST_F(LightBindingTest, TheLightRegistersForItsClassAndTypeOnlyWithTheModule)
{
    EXPECT_EQ(m_Animation.registrations[0].classID, 108);
    EXPECT_EQ(m_Animation.registrations[0].type, 25);
    CleanupLightAnimationBinding();
    SetIAnimation(nullptr);
    RegisterLightAnimationBinding();
    EXPECT_EQ(m_Animation.registrations.size(), 1u);
}

TEST_F(LightBindingTest, ValuesGoThroughTheLightsRepairs)
{
    struct Case { const char* attribute; float value; float stored; int32_t type; };
    const Case cases[] = {
        {"m_Range", -3.0f, 0.0f, kAnimationValueFloat},
        {"m_Range", 7.0f, 7.0f, kAnimationValueFloat},
        {"m_SpotAngle", 200.0f, 179.0f, kAnimationValueFloat},
        {"m_SpotAngle", 0.5f, 1.0f, kAnimationValueFloat},
        {"m_Intensity", 9.0f, 8.0f, kAnimationValueFloat},
        {"m_CookieSize", -1.0f, 0.0f, kAnimationValueFloat},
        // Stored as given until the next repair.
        {"m_Shadows.m_Bias", 20.0f, 20.0f, kAnimationValueFloat},
        {"m_Shadows.m_Strength", 3.0f, 3.0f, kAnimationValueFloat},
        {"m_Color.g", 0.25f, 0.25f, kAnimationValueFloat},
        {"m_DrawHalo", 0.3f, 1.0f, kAnimationValueBool},
        {"m_DrawHalo", 0.0f, 0.0f, kAnimationValueBool},
    };
    Light& light = NewLight("Animated", kLightSpot);
    for (const Case& c : cases)
    {
        int32_t type = 0;
        const BoundValue bound = Bind(light, c.attribute, &type);
        EXPECT_EQ(type, c.type) << c.attribute;
        m_Binding->SetFloatValue(bound, c.value);
        EXPECT_EQ(m_Binding->GetFloatValue(bound), c.stored) << c.attribute << " " << c.value;
    }
    light.CheckConsistency();
    EXPECT_EQ(light.GetLightData().m_Shadows.m_Bias, 10.0f);
}

TEST_F(LightBindingTest, AHaloCurveTurnsTheLightsHaloOnAndOff)
{
    Light& light = NewLight("Halo Curve");
    const BoundValue bound = Bind(light, "m_DrawHalo");
    m_Binding->SetFloatValue(bound, 0.3f);
    EXPECT_NE(light.GetHaloHandle(), 0);
    m_Binding->SetFloatValue(bound, 0.0f);
    EXPECT_EQ(light.GetHaloHandle(), 0);
}

TEST_F(LightBindingTest, UnknownAttributesAndReferenceCurvesDoNotBind)
{
    Light& light = NewLight("Unbound");
    GenericBinding binding;
    EXPECT_FALSE(m_Binding->GenerateBinding("m_BounceIntensity", false, binding));
    BoundValue bound;
    bound.targetObject = &light;
    EXPECT_EQ(m_Binding->GetValueType(light, binding, bound), kAnimationValueNotBound);
    EXPECT_EQ(m_Binding->GetFloatValue(bound), 0.0f);
    m_Binding->SetFloatValue(bound, 5.0f);  // nothing to write

    ASSERT_TRUE(m_Binding->GenerateBinding("m_Range", true, binding));
    binding.isPPtrCurve = 1;
    EXPECT_EQ(m_Binding->GetValueType(light, binding, bound), kAnimationValueNotBound);
    EXPECT_EQ(m_Binding->GetPPtrValue(bound), 0);
}

TEST_F(LightBindingTest, ANewLightsAlphaReadsOne)
{
    Light& light = NewLight("Fresh");
    light.SetDefaultValues();
    EXPECT_EQ(m_Binding->GetFloatValue(Bind(light, "m_Color.a")), 1.0f);
}
}
