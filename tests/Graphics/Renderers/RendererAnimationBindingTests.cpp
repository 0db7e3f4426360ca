// The renderers' animation bindings: which attribute texts bind as which curves, material slots
// through object-reference curves, and material property values read from the property block or
// the materials and written only into the renderer's own property block (with the realtime-GI
// refresh of an animated emission colour).
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBinding.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"

namespace
{
using RendererTest::RendererFixture;

typedef RendererMaterialAnimationBinding MaterialBinding;

TEST(RendererAnimationBinding, AttributeTextsBindAsTheirCurveKinds)
{
    const RendererAnimationBinding slots;
    const MaterialBinding properties;
    struct Case
    {
        const char* text;
        bool isPPtr;
        bool slotBinds;
        bool propertyBinds;
        uint32_t attribute; // of the binding that binds; for properties without the hash bits
    };
    const Case cases[] = {
        {"m_Materials.Array.data[2]", true, true, false, 2},
        {"m_Materials.Array.data[2]", false, false, false, 0},
        {"m_Materials.Array.data[-1]", true, false, false, 0},
        {"m_Materials.Array.data[2", true, false, false, 0},
        {"material._Color.a", false, false, true, MaterialBinding::kColorKind | (3u << 28)},
        {"material._MainTex.z", false, false, true, 2u << 28},
        {"material._TintColor", false, false, true, MaterialBinding::kFloatKind},
        {"material._Color.a", true, false, false, 0},
        {"material._Color.rgb", false, false, false, 0},
        {"material._Color.q", false, false, false, 0},
        {"material._Color.", false, false, false, 0},
        {"_Color.r", false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << (c.isPPtr ? " (object curve)" : " (float curve)"));
        GenericBinding binding;
        EXPECT_EQ(slots.GenerateBinding(c.text, c.isPPtr, binding), c.slotBinds);
        if (c.slotBinds)
        {
            EXPECT_EQ(binding.attribute, c.attribute);
        }
        GenericBinding propertyBinding;
        EXPECT_EQ(properties.GenerateBinding(c.text, c.isPPtr, propertyBinding), c.propertyBinds);
        if (c.propertyBinds)
        {
            EXPECT_EQ(propertyBinding.attribute & ~MaterialBinding::kPropertyMask, c.attribute);
        }
    }
    GenericBinding colour;
    ASSERT_TRUE(properties.GenerateBinding("material._Color.a", false, colour));
    EXPECT_EQ(colour.attribute & MaterialBinding::kPropertyMask, ComputePropertyNameHash("_Color"));
}

class RendererMaterialBindingTest : public RendererFixture
{
protected:
    // The curve bound to the renderer for an attribute text.
    BoundValue Bind(Renderer& renderer, const char* text)
    {
        GenericBinding binding;
        EXPECT_TRUE(m_Binding.GenerateBinding(text, false, binding)) << text;
        BoundValue bound;
        bound.targetObject = &renderer;
        EXPECT_EQ(m_Binding.GetValueType(renderer, binding, bound), kAnimationValueFloat);
        return bound;
    }
    MaterialBinding m_Binding;
};

TEST_F(RendererMaterialBindingTest, AnimatingAComponentWritesOnlyThePropertyBlock)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    Vexel::Material* without = Vexel::Material::CreateMaterial(nullptr, 0);
    Vexel::Material* with = Vexel::Material::CreateMaterial(nullptr, 0);
    const int32_t color = PropertyNameToID("_Color");
    with->SetColor(color, ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f));
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(without->GetInstanceID(), 0);
    renderer.SetMaterial(with->GetInstanceID(), 1);

    // Without a block the first material that has the property answers.
    const BoundValue green = Bind(renderer, "material._Color.g");
    EXPECT_FLOAT_EQ(m_Binding.GetFloatValue(green), 0.2f);

    const BoundValue red = Bind(renderer, "material._Color.r");
    m_Binding.SetFloatValue(red, 0.9f);
    ASSERT_NE(renderer.m_CustomProperties, nullptr);
    const int32_t offset = renderer.m_CustomProperties->FindVector(color);
    ASSERT_GE(offset, 0);
    const Vector4f stored = renderer.m_CustomProperties->GetVectorAtOffset(offset);
    EXPECT_FLOAT_EQ(stored.x, 0.9f);
    EXPECT_EQ(stored.y, 0.0f);
    EXPECT_EQ(stored.z, 0.0f);
    EXPECT_EQ(stored.w, 0.0f);
    EXPECT_NE(renderer.GetPropertyBlockHash(), 0u);
    EXPECT_FLOAT_EQ(with->GetColor(color).r, 0.1f) << "the shared material is unchanged";
    EXPECT_FLOAT_EQ(m_Binding.GetFloatValue(red), 0.9f);
    EXPECT_EQ(m_Binding.GetFloatValue(green), 0.0f) << "the block answers first";

    const BoundValue tint = Bind(renderer, "material._TintAmount");
    m_Binding.SetFloatValue(tint, 0.5f);
    EXPECT_EQ(m_Binding.GetFloatValue(tint), 0.5f);
}

TEST_F(RendererMaterialBindingTest, MaterialSlotsAreObjectCurves)
{
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    Vexel::Material* a = Vexel::Material::CreateMaterial(nullptr, 0);
    Vexel::Material* b = Vexel::Material::CreateMaterial(nullptr, 0);
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(a->GetInstanceID(), 0);
    const RendererAnimationBinding slots;
    GenericBinding binding;
    ASSERT_TRUE(slots.GenerateBinding("m_Materials.Array.data[1]", true, binding));
    BoundValue bound;
    bound.targetObject = &renderer;
    EXPECT_EQ(slots.GetValueType(renderer, binding, bound), Vexel::Material::kClassID);
    slots.SetPPtrValue(bound, b->GetInstanceID());
    EXPECT_EQ(slots.GetPPtrValue(bound), b->GetInstanceID());

    bound.target = 2; // beyond the two slots: ignored, reads 0
    slots.SetPPtrValue(bound, a->GetInstanceID());
    EXPECT_EQ(slots.GetPPtrValue(bound), 0);
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(renderer.GetMaterialID(0), a->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterialID(1), b->GetInstanceID());
}

struct RecordingEnlighten : IEnlighten
{
    bool SetRendererEmission(Renderer* renderer, const ColorRGBA& emission) override
    {
        renderers.push_back(renderer);
        colors.push_back(emission);
        return true;
    }
    bool QueueRendererSystemUpdate(InstanceID) override { return false; }
    void LoadSceneSystems(RuntimeScene&) override {}
    void SyncSceneSystems(const char*) override {}
    void QueueAllSystemsUpdate() override {}
    std::vector<Renderer*> renderers;
    std::vector<ColorRGBA> colors;
};

TEST_F(RendererMaterialBindingTest, TheBlueOfAnAnimatedEmissionColourRefreshesRealtimeGI)
{
    InitializeRendererAnimationBindings();
    RecordingEnlighten enlighten;
    IEnlighten* previous = GetIEnlighten();
    SetIEnlighten(&enlighten);
    MeshRenderer& renderer = RendererOf(MakeMeshObject());
    const BoundValue red = Bind(renderer, "material._EmissionColor.r");
    const BoundValue blue = Bind(renderer, "material._EmissionColor.b");
    for (uint16_t index : {uint16_t(0xFFFF), uint16_t(0xFFFE), uint16_t(3)})
    {
        renderer.m_LightmapIndexDynamic = index;
        m_Binding.SetFloatValue(red, 0.5f);
        m_Binding.SetFloatValue(blue, 0.25f);
    }
    SetIEnlighten(previous);
    ASSERT_EQ(enlighten.renderers.size(), 1u) << "only a renderer with a realtime lightmap";
    EXPECT_EQ(enlighten.renderers[0], &renderer);
    EXPECT_EQ(enlighten.colors[0], ColorRGBA(0.5f, 0.0f, 0.25f, 0.0f));
}
}
