// The legacy component's curve binding and blending: shared bound curves with per-state tables,
// unbound entries for missing paths and properties, rebinding once a target goes, the material
// attribute forms, mixing sets, the weight rule of layers, rotations of either sign, the path past
// 32 states, field writes with their after-load call, and a sample that allocates nothing once bound.
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Animation/LegacyBlending.h"
#include "Runtime/Animation/LegacyCurveBinding.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Animation/LegacyAnimationTestSupport.h"

namespace
{
    typedef AnimationState S;

    void AddFloatCurve(AnimationClip& clip, const char* path, int32_t classID, const char* attribute, float from, float to, float length)
    {
        FloatCurve curve;
        curve.path = path;
        curve.classID = classID;
        curve.attribute = attribute;
        for (const auto& [t, v] : {std::pair(0.0f, from), std::pair(length, to)})
        {
            KeyframeTpl<float> key(t, v);
            key.inSlope = key.outSlope = (to - from) / length;
            curve.curve.GetKeys().push_back(key);
        }
        clip.GetStored().m_FloatCurves.push_back(curve);
        clip.AwakeAfterLoad(0);
    }

    void AddRotation(AnimationClip& clip, const Quaternionf& q)
    {
        QuaternionCurve curve;
        curve.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, q));
        curve.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(1.0f, q));
        clip.GetStored().m_RotationCurves.push_back(curve);
        clip.AwakeAfterLoad(0);
    }
}

class LegacyCurveBindingTest : public LegacyAnimationTest
{
protected:
    GameObject& Child(GameObject& parent, const char* name)
    {
        GameObject& child = NewGameObject(name);
        child.QueryComponent<Transform>()->SetParent(parent.QueryComponent<Transform>());
        return child;
    }
};

TEST_F(LegacyCurveBindingTest, CurvesBindOncePerPropertyAndRebindWhenATargetGoes)
{
    GameObject& root = NewGameObject("Root");
    GameObject& arm = Child(root, "Arm");
    AnimationClip& walk = MovingClip("Walk", 1.0f, S::kWrapLoop, "Arm");
    AnimationClip& run = MovingClip("Run", 2.0f, S::kWrapLoop, "Arm");
    // A curve on a child that does not exist, and one beside it on the root.
    Vector3Curve missing = run.GetStored().m_PositionCurves[0];
    missing.path = "Leg";
    run.GetStored().m_PositionCurves.push_back(missing);
    AddFloatCurve(run, "", kClassID_MeshRenderer, "material.unused", 0.0f, 1.0f, 1.0f);
    Animation& a = AddAnimation(root, {&walk, &run});
    a.Play("Walk", 0);
    a.Sample();

    // Walk and Run share Arm's position; "Leg" and the renderer-less material stay unbound.
    ASSERT_EQ(a.GetBoundCurves().size(), 3u);
    EXPECT_EQ(a.GetBoundCurves()[0].Kind(), kBindPosition);
    EXPECT_EQ(a.GetBoundCurves()[1].Kind(), kBindUnbound);
    EXPECT_EQ(a.GetBoundCurves()[2].Kind(), kBindUnbound);
    EXPECT_EQ(a.GetAnimatedTransforms().size(), 1u);
    EXPECT_EQ(a.GetTransformChangeMask(), 1);
    AnimationState& walkState = *a.GetState("Walk");
    AnimationState& runState = *a.GetState("Run");
    EXPECT_EQ(walkState.GetCurves()[0], &walk.GetStored().m_PositionCurves[0].curve);
    EXPECT_EQ(runState.GetCurves()[0], &run.GetStored().m_PositionCurves[0].curve);

    // Validation and a sample of warm bindings allocate nothing.
    Advance(0.5);
    Update();
    const int32_t before = LiveAnimationAllocations();
    for (int i = 0; i < 10; ++i)
    {
        Advance(0.1);
        Update();
    }
    EXPECT_EQ(LiveAnimationAllocations(), before);
    EXPECT_NEAR(arm.QueryComponent<Transform>()->GetLocalPosition().x, walkState.GetWrappedTime(), 1e-5f);

    // Once the animated child is gone the next sample drops every binding and binds again.
    DestroyObjectHighLevel(&arm);
    Advance(0.1);
    Update();
    EXPECT_EQ(a.GetAnimatedTransforms().size(), 0u);
    EXPECT_EQ(a.GetBoundCurves()[0].Kind(), kBindUnbound);
}

TEST_F(LegacyCurveBindingTest, AttributesBindByTheirForm)
{
    const int32_t color = PropertyNameToID("_Color"), mainTex = PropertyNameToID("_MainTex"), gloss = PropertyNameToID("_Glossiness");
    struct Row
    {
        const char* attribute;
        bool binds;
        int32_t material;
        int32_t kind;
        int32_t property;
        int32_t component;
    };
    const Row rows[] = {
        {"[1]._Color.g", true, 1, kBindMaterialColor, color, 1},
        {"_Color.r", true, 0, kBindMaterialColor, color, 0},
        {"_MainTex.offset.y", true, 0, kBindMaterialScaleOffset, mainTex, 3},
        {"_MainTex.scale.x", true, 0, kBindMaterialScaleOffset, mainTex, 0},
        {"_Glossiness", true, 0, kBindMaterialFloat, gloss, 0},
        {"[2]_Color", false, 0, 0, 0, 0},
        {"_Color.q", false, 0, 0, 0, 0},
        {"_Color.rg", false, 0, 0, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.attribute);
        int32_t material = -1, kindWord = 0;
        ASSERT_EQ(ParseMaterialAttribute(row.attribute, material, kindWord), row.binds);
        if (!row.binds)
            continue;
        EXPECT_EQ(material, row.material);
        EXPECT_EQ(kindWord & 0xF, row.kind);
        EXPECT_EQ((kindWord >> 4) & 0xFFFFFF, row.property & 0xFFFFFF);
        EXPECT_EQ((kindWord >> 28) & 3, row.component);
    }

    // Plain fields by the type tree; a blend shape the renderer lacks stays unbound; a transform by name.
    GameObject& go = NewGameObject("Probe");
    LegacyProbe* probe = static_cast<LegacyProbe*>(Object::Produce(LegacyProbe::kClassID, 0, kMemBaseObject, kRegisterLocking));
    go.AddComponentInternal(probe);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(go, "MeshRenderer", nullptr));
    uintptr_t address = 0;
    int32_t kindWord = 0;
    EXPECT_TRUE(BindCurve(LegacyProbe::kClassID, *probe, "m_Level", address, kindWord));
    EXPECT_EQ(kindWord, kBindFloat);
    EXPECT_EQ(address, uintptr_t(&probe->m_Level));
    kindWord = 0;
    EXPECT_FALSE(BindCurve(LegacyProbe::kClassID, *probe, "m_Missing", address, kindWord));
    kindWord = 0;
    EXPECT_FALSE(BindCurve(137, *renderer, "blendShape.Smile", address, kindWord));
    kindWord = 0;
    EXPECT_TRUE(BindCurve(4, *go.QueryComponent<Transform>(), "m_LocalEuler", address, kindWord));
    EXPECT_EQ(kindWord, kBindEuler);

    // A material index past the renderer's materials writes nothing.
    BoundCurve bound;
    bound.targetObject = renderer;
    bound.target = 1;
    bound.kindWord = kBindMaterialFloat | ((gloss & 0xFFFFFF) << 4);
    renderer->SetMaterialCount(1);
    EXPECT_FALSE(WriteBoundValue(bound, 0.5f));
}

TEST_F(LegacyCurveBindingTest, AMixingSetLeavesItsExcludedTransformToOtherStates)
{
    GameObject& root = NewGameObject("Root");
    GameObject& arm = Child(root, "Arm");
    AnimationClip& walk = MovingClip("Walk", 1.0f, S::kWrapLoop, "Arm");
    AnimationClip& wave = MovingClip("Wave", 1.0f, S::kWrapLoop, "Arm");
    Animation& a = AddAnimation(root, {&walk, &wave});
    a.Play("Walk", 0);
    a.GetState("Wave")->AddMixingTransform(root.QueryComponent<Transform>()->GetInstanceID(), false);
    a.Sample();
    EXPECT_EQ(a.GetState("Wave")->GetCurves()[0], nullptr);
    EXPECT_NE(a.GetState("Walk")->GetCurves()[0], nullptr);
    (void)arm;
}

TEST_F(LegacyCurveBindingTest, LayerWeightsFollowTheRule)
{
    struct Row
    {
        const char* what;
        std::vector<std::pair<int32_t, float>> states;  // layer, weight (sorted: higher layer first)
        std::vector<float> weights;
    };
    const Row rows[] = {
        {"one state at 1", {{0, 1.0f}}, {1.0f}},
        {"two at 1 on one layer", {{0, 1.0f}, {0, 1.0f}}, {0.5f, 0.5f}},
        {"layer 1 at 0.6 over layer 0", {{1, 0.6f}, {0, 1.0f}}, {0.6f, 0.4f}},
        {"layer 1 at 1 leaves layer 0 nothing", {{1, 1.0f}, {0, 1.0f}}, {1.0f, 0.0f}},
        {"a lone 0.2 state writes the full value", {{0, 0.2f}}, {1.0f}},
        {"nothing above the threshold", {{0, 0.00005f}}, {0.0f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::vector<std::unique_ptr<AnimationState>> owned;
        std::vector<AnimationState*> states;
        for (const auto& [layer, weight] : row.states)
        {
            owned.push_back(std::make_unique<AnimationState>());
            owned.back()->SetLayer(layer);
            owned.back()->SetWeightImmediate(weight, false);
            states.push_back(owned.back().get());
        }
        std::vector<float> out(states.size());
        ComputeLayerWeights(states.data(), int32_t(states.size()), ~0u, out.data());
        for (size_t k = 0; k < out.size(); ++k)
            EXPECT_NEAR(out[k], row.weights[k], 1e-6f) << k;
    }
}

TEST_F(LegacyCurveBindingTest, BlendsRotationsOfEitherSignPastThirtyTwoStatesAndNotifiesFields)
{
    // q and -q at 0.5 each give q.
    GameObject& turner = NewGameObject("Turner");
    const float s = std::sin(0.3f), c = std::cos(0.3f);
    AnimationClip& plus = MovingClip("Plus", 1.0f, S::kWrapLoop);
    AnimationClip& minus = MovingClip("Minus", 1.0f, S::kWrapLoop);
    AddRotation(plus, Quaternionf(0.0f, 0.0f, s, c));
    AddRotation(minus, Quaternionf(0.0f, 0.0f, -s, -c));
    Animation& a = AddAnimation(turner, {&plus, &minus});
    for (const char* name : {"Plus", "Minus"})
    {
        a.GetState(name)->SetEnabled(true);
        a.GetState(name)->SetWeightImmediate(0.5f, false);
    }
    a.Sample();
    const Quaternionf q = turner.QueryComponent<Transform>()->GetLocalRotation();
    EXPECT_NEAR(q.z, s, 1e-5f);
    EXPECT_NEAR(q.w, c, 1e-5f);

    // 33 states on a float field: the per-curve path gives the mask path's mean; the probe hears
    // one after-load call for its run of two curves.
    for (int count : {32, 33})
    {
        SCOPED_TRACE(count);
        GameObject& go = NewGameObject("Many");
        LegacyProbe* probe = static_cast<LegacyProbe*>(Object::Produce(LegacyProbe::kClassID, 0, kMemBaseObject, kRegisterLocking));
        go.AddComponentInternal(probe);
        std::vector<AnimationClip*> clips;
        for (int i = 0; i < count; ++i)
        {
            AnimationClip& clip = MovingClip(("Level " + std::to_string(100 + i)).c_str(), 1.0f, S::kWrapLoop);
            AddFloatCurve(clip, "", LegacyProbe::kClassID, "m_Level", float(i), float(i), 1.0f);
            AddFloatCurve(clip, "", LegacyProbe::kClassID, "m_Other", 1.0f, 1.0f, 1.0f);
            clips.push_back(&clip);
        }
        Animation& many = AddAnimation(go, clips);
        many.BuildStates();
        for (AnimationState* state : many.GetStates())
        {
            state->SetEnabled(true);
            state->SetWeightImmediate(1.0f, false);
        }
        many.Sample();
        EXPECT_NEAR(probe->m_Level, float(count - 1) / 2.0f, 1e-4f);
        EXPECT_NEAR(probe->m_Other, 1.0f, 1e-5f);
        EXPECT_EQ(probe->animatedCalls, 1);
    }
}
