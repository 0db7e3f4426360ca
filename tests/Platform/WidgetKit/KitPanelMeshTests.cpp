// A panel's batches and their dynamic meshes: one batch object below the panel a run of one texture
// in the draw order, each with its mesh (its quads as two triangles each, unused quads degenerate),
// its renderer's sorting order its place in that order and the material drawing its own texture;
// only the batches whose quads changed upload, unchanged frames upload nothing, and the meshes go
// with the panel.
#include <algorithm>
#include <string>
#include <vector>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitPanelMesh.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    class KitPanelMeshTest : public KitSceneTest
    {
    protected:
        void TearDown() override
        {
            KitSceneTest::TearDown();
            if (Object* material = IDToPointer(m_MaterialID))
                Object::DeleteObject(material);
        }

        // An engine material and the wrapper scripts see; with a main texture slot holding that
        // texture when one is given (as a material of the kit's shader has).
        ManagedObjectHeader* MakeMaterial(Object_Instance* mainTexture = nullptr)
        {
            auto* material = static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
            material->SetDefaultValues();
            if (mainTexture != nullptr)
            {
                VexelPropertySheet saved;
                saved.m_TexEnvs[PropertyNameToID("_MainTex")].m_Texture = PPtr<Texture>(mainTexture->m_ObjectInstanceID);
                material->SetStoredForm(PPtr<Shader>(), saved);
            }
            m_MaterialID = material->GetInstanceID();
            return reinterpret_cast<ManagedObjectHeader*>(GetManagedWrapper(material));
        }

        // A texture of the engine's, destroyed with the test's objects.
        Object_Instance* MakeTexture(int32_t width, int32_t height)
        {
            auto* texture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
            Texture2D_ctor(texture, width, height, nullptr);
            if (WidgetKit::Alive(texture))
                m_Owned.push_back(texture->m_ObjectInstanceID);
            return texture;
        }

        InstanceID m_MaterialID = 0;
    };

    int32_t BatchCount(KitPanel_Instance* panel) { return panel->batches != nullptr ? List_get_Count(panel->batches) : 0; }

    KitPanelBatch_Instance* BatchOf(KitPanel_Instance* panel, int32_t index)
    {
        if (index >= BatchCount(panel))
            return nullptr;
        return static_cast<KitPanelBatch_Instance*>(List_get_Item<ManagedObjectHeader*>(panel->batches, index));
    }

    ::Mesh* NativeMesh(KitPanel_Instance* panel, int32_t index = 0)
    {
        KitPanelBatch_Instance* batch = BatchOf(panel, index);
        if (batch == nullptr || !WidgetKit::Alive(batch->mesh))
            return nullptr;
        return static_cast<::Mesh*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(batch->mesh)));
    }

    ::GameObject& NativeObject(GameObject_Instance* gameObject)
    {
        return *static_cast<::GameObject*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(gameObject)));
    }

    // The mesh's triangles that draw something (not all three corners on one vertex).
    std::vector<uint16_t> DrawnIndices(const ::Mesh& mesh)
    {
        std::vector<uint16_t> drawn;
        const SubMesh sub = mesh.GetSubMesh(0, false);
        const uint16_t* indices = mesh.GetSubMeshIndexData(0);
        for (uint32_t i = 0; i + 2 < sub.indexCount; i += 3)
            if (!(indices[i] == indices[i + 1] && indices[i] == indices[i + 2]))
                drawn.insert(drawn.end(), {indices[i], indices[i + 1], indices[i + 2]});
        return drawn;
    }
}

TEST_F(KitPanelMeshTest, ARebuildHandsTheQuadsToThePanelsDynamicMesh)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    ASSERT_NE(nullptr, panel);
    panel->material = MakeMaterial();
    auto* low = Add<KitSprite_Instance>(MakeObject("Low", root), &KitSprite_Class);
    auto* high = Add<KitSprite_Instance>(MakeObject("High", root), &KitSprite_Class);
    ASSERT_TRUE(low && high);
    // Made in the reverse of their depth order: the mesh keeps the geometry's order.
    KitWidget_set_depth(low, 1, nullptr);
    Transform_set_localPosition(WidgetKit::TransformOf(low), Vector3{30.0f, 0.0f, 0.0f}, nullptr);
    KitWidget_set_width(low, 20, nullptr);
    KitWidget_set_height(low, 10, nullptr);
    KitWidget_set_color(low, Color{0.0f, 1.0f, 0.0f, 1.0f}, nullptr);
    KitWidget_set_width(high, 8, nullptr);
    KitWidget_set_height(high, 6, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);

    // One texture (none): one batch, on a child object of the panel in the panel's layer.
    ASSERT_EQ(1, BatchCount(panel));
    ::Mesh* mesh = NativeMesh(panel);
    ASSERT_NE(nullptr, mesh) << "the first rebuild makes the batch's mesh";
    EXPECT_NE(0, mesh->GetStateFlags() & ::Mesh::kDynamic);
    GameObject_Instance* batchObject = WidgetKit::GameObjectOf(BatchOf(panel, 0));
    EXPECT_EQ(WidgetKit::TransformOf(root), Transform_get_parent(WidgetKit::TransformOf(batchObject), nullptr));
    ::GameObject& native = NativeObject(batchObject);
    EXPECT_EQ(NativeObject(root).GetLayer(), native.GetLayer());
    EXPECT_EQ(nullptr, NativeObject(root).QueryComponent<MeshRenderer>()) << "the panel's own object draws nothing";
    auto* filter = native.QueryComponent<MeshFilter>();
    auto* renderer = native.QueryComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(mesh, filter->GetSharedMesh());
    EXPECT_TRUE(renderer->GetEnabled());
    ASSERT_EQ(1, renderer->GetMaterialCount());
    EXPECT_EQ(m_MaterialID, renderer->GetMaterialID(0));

    // Two quads, two triangles each, over the geometry's vertices in order.
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(expected, DrawnIndices(*mesh));
    ASSERT_EQ(8, panel->vertexCount);
    std::vector<Vector3f> positions(mesh->GetVertexCount());
    mesh->GetVertices(positions.data());
    const Vector3* filled = panel->vertices->Data<Vector3>();
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(filled[i].x, positions[size_t(i)].x) << "vertex " << i;
        EXPECT_EQ(filled[i].y, positions[size_t(i)].y) << "vertex " << i;
    }
    // Depth 0 first: the small sprite at the origin, then the green one.
    EXPECT_EQ(-4.0f, positions[0].x);
    EXPECT_EQ(20.0f, positions[4].x);
    std::vector<ColorRGBA32> colors(mesh->GetVertexCount());
    mesh->GetColors32(colors.data());
    EXPECT_EQ(255, colors[4].g);
    EXPECT_EQ(0, colors[4].r);
    // The bounds are the drawn quads'.
    const AABB& bounds = mesh->GetBounds();
    EXPECT_FLOAT_EQ(-4.0f, bounds.GetMin().x);
    EXPECT_FLOAT_EQ(40.0f, bounds.GetMax().x);
    EXPECT_FLOAT_EQ(5.0f, bounds.GetMax().y);

    // Unchanged frames leave the mesh alone; a change uploads into the same mesh.
    const int32_t uploads = panel->uploadCount;
    for (int frame = 0; frame < 3; ++frame)
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(uploads, panel->uploadCount);
    GameObject_SetActive(WidgetKit::GameObjectOf(low), 0, nullptr);
    KitWidget_MarkAsChanged(high, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(uploads + 1, panel->uploadCount);
    EXPECT_EQ(mesh, NativeMesh(panel));
    // The hidden quad's triangles draw nothing and its vertices leave the bounds.
    const std::vector<uint16_t> one = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(one, DrawnIndices(*mesh));
    EXPECT_FLOAT_EQ(4.0f, mesh->GetBounds().GetMax().x);

    // It comes back in the same place.
    GameObject_SetActive(WidgetKit::GameObjectOf(low), 1, nullptr);
    KitWidget_MarkAsChanged(high, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(expected, DrawnIndices(*mesh));
}

TEST_F(KitPanelMeshTest, AGrowingPanelKeepsOneMeshAndDestroyingThePanelTakesIt)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    ASSERT_NE(nullptr, panel);
    Add<KitSprite_Instance>(MakeObject("Box", root), &KitSprite_Class);
    KitTestDriver::Step(0.0f, 0.0f);
    ::Mesh* mesh = NativeMesh(panel);
    ASSERT_NE(nullptr, mesh);
    const InstanceID meshID = mesh->GetInstanceID();

    // The arrays grow past their first size: the mesh takes the new ones, the quads all drawn.
    for (int i = 0; i < 9; ++i)
        Add<KitSprite_Instance>(MakeObject("Box", root), &KitSprite_Class);
    KitPanel_SetDirty(panel, nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    ASSERT_EQ(mesh, NativeMesh(panel));
    EXPECT_EQ(10u * 6u, DrawnIndices(*mesh).size());
    EXPECT_EQ(uint32_t(panel->vertices->GetLength()), mesh->GetVertexCount());

    Object_DestroyImmediate(nullptr, panel, nullptr);
    EXPECT_EQ(nullptr, IDToPointer(meshID)) << "the batch's mesh goes with the panel";
    EXPECT_EQ(0, BatchCount(panel));
}

// A batch that outgrows what one mesh takes (a label of 16,300 glyphs: 65,200 vertices) says so
// and keeps the mesh of its last good rebuild; back under the limit it uploads again, into arrays
// a mesh takes.
TEST_F(KitPanelMeshTest, APanelPastTheMeshLimitKeepsItsLastMeshAndSaysSo)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
    auto* label = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    ASSERT_TRUE(panel && atlas && font && label);
    font->atlas = atlas;
    font->lineHeight = 10;
    KitBitmapFont_AddGlyph(font, 'A', 0, 0, 4, 4, 0, 0, 4, nullptr);
    UILabel_set_font(label, font, nullptr);
    UILabel_set_text(label, StringFromUtf8("AA"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    ::Mesh* mesh = NativeMesh(panel);
    ASSERT_NE(nullptr, mesh);
    const std::vector<uint16_t> two = DrawnIndices(*mesh);
    ASSERT_EQ(12u, two.size());

    const int32_t uploads = panel->uploadCount;
    {
        LogCapture log;
        UILabel_set_text(label, StringFromUtf8(std::string(16300, 'A').c_str()), nullptr);
        KitTestDriver::Step(0.0f, 0.0f);
        EXPECT_EQ(16300 * kKitVerticesPerQuad, panel->vertexCount);
        EXPECT_NE(std::string::npos, log.Text().find("more vertices than one mesh takes")) << log.Text();
    }
    EXPECT_EQ(uploads, panel->uploadCount);
    EXPECT_EQ(two, DrawnIndices(*mesh)) << "the last good mesh stays";

    UILabel_set_text(label, StringFromUtf8("A"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(uploads + 1, panel->uploadCount) << "back under the limit the mesh takes the panel again";
    EXPECT_EQ(6u, DrawnIndices(*mesh).size());
    EXPECT_GE(kKitPanelMaxVertices, int32_t(BatchOf(panel, 0)->vertices->GetLength()));
}

namespace
{
    // A batch's renderer and the texture its material draws, as scripts see them.
    struct BatchView
    {
        int16_t sortingOrder;
        bool enabled;
        InstanceID material;
        InstanceID texture;  // the material's main texture
    };

    BatchView ViewOf(KitPanelBatch_Instance* batch)
    {
        auto* renderer = static_cast<::MeshRenderer*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(batch->renderer)));
        if (renderer == nullptr)
            return BatchView{-1, false, 0, 0};
        Object_Instance* material = Renderer_get_sharedMaterial(batch->renderer, nullptr);
        Object_Instance* texture = material != nullptr ? Material_get_mainTexture(material, nullptr) : nullptr;
        return BatchView{renderer->GetSortingOrder(), renderer->GetEnabled(), material != nullptr ? material->m_ObjectInstanceID : 0,
                         texture != nullptr ? texture->m_ObjectInstanceID : 0};
    }
}

// Widgets of several textures, by depth: each run of one texture in the draw order is one batch
// object, sorted in that order, drawing the panel's material where the texture is the material's
// own (or there is none) and a copy of it over its texture elsewhere. 'A' is a sprite of the atlas
// whose texture the panel's material holds, 'L' a label in a font of that atlas, 'T' and 'U'
// texture widgets of two other textures, '-' a sprite without an atlas.
TEST_F(KitPanelMeshTest, EachRunOfOneTextureInDepthOrderIsABatchDrawnInThatOrder)
{
    struct Placed
    {
        char kind;
        int32_t depth;
    };
    struct Case
    {
        const char* name;
        std::vector<Placed> widgets;
        std::vector<std::string> batches;  // the textures of the batches in draw order; any one of them
    };
    const Case cases[] = {
        {"a texture widget between atlas sprites", {{'A', 1}, {'T', 2}, {'A', 3}}, {"ATA"}},
        {"a label of the atlas batches with its sprites", {{'A', 1}, {'L', 2}, {'T', 3}, {'A', 4}, {'L', 5}}, {"ATA"}},
        {"one texture after another", {{'T', 3}, {'A', 1}, {'A', 2}}, {"AT"}},
        {"one depth groups its widgets by texture", {{'A', 1}, {'T', 1}, {'A', 1}, {'T', 1}}, {"AT", "TA"}},
        {"two textures taking turns", {{'T', 1}, {'U', 2}, {'T', 3}, {'U', 4}}, {"TUTU"}},
        {"no texture draws with the material", {{'-', 1}, {'A', 2}, {'-', 3}}, {"-A-"}},
        {"one widget", {{'U', 7}}, {"U"}},
    };
    Object_Instance* atlasTexture = MakeTexture(16, 16);
    Object_Instance* textureT = MakeTexture(4, 4);
    Object_Instance* textureU = MakeTexture(2, 2);
    ASSERT_TRUE(WidgetKit::Alive(atlasTexture) && WidgetKit::Alive(textureT) && WidgetKit::Alive(textureU));
    ManagedObjectHeader* material = MakeMaterial(atlasTexture);
    const Object_Instance* shader = Material_get_shader(static_cast<Object_Instance*>(material), nullptr);
    auto letterOf = [&](InstanceID texture) {
        return texture == atlasTexture->m_ObjectInstanceID ? 'A' : texture == textureT->m_ObjectInstanceID ? 'T'
                                                              : texture == textureU->m_ObjectInstanceID ? 'U'
                                                                                                          : '?';
    };

    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        GameObject_Instance* root = MakeObject("Panel");
        auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
        auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
        auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
        ASSERT_TRUE(panel && atlas && font);
        panel->material = material;
        atlas->texture = atlasTexture;
        KitAtlas_AddSprite(atlas, StringFromUtf8("box"), 0, 0, 4, 4, nullptr);
        font->atlas = atlas;
        font->lineHeight = 10;
        KitBitmapFont_AddGlyph(font, 'A', 4, 0, 4, 4, 0, 0, 4, nullptr);
        for (const Placed& placed : test.widgets)
        {
            GameObject_Instance* child = MakeObject("Widget", root);
            KitWidget_Instance* widget = nullptr;
            if (placed.kind == 'T' || placed.kind == 'U')
            {
                auto* picture = Add<KitTextureWidget_Instance>(child, &KitTextureWidget_Class);
                ASSERT_NE(nullptr, picture);
                KitTextureWidget_set_mainTexture(picture, placed.kind == 'T' ? textureT : textureU, nullptr);
                widget = picture;
            }
            else if (placed.kind == 'L')
            {
                auto* label = Add<UILabel_Instance>(child, &UILabel_Class);
                ASSERT_NE(nullptr, label);
                UILabel_set_font(label, font, nullptr);
                UILabel_set_text(label, StringFromUtf8("AA"), nullptr);
                widget = label;
            }
            else
            {
                auto* sprite = Add<KitSprite_Instance>(child, &KitSprite_Class);
                ASSERT_NE(nullptr, sprite);
                if (placed.kind == 'A')
                {
                    sprite->atlas = atlas;
                    KitSprite_set_spriteName(sprite, StringFromUtf8("box"), nullptr);
                }
                widget = sprite;
            }
            KitWidget_set_depth(widget, placed.depth, nullptr);
        }
        KitTestDriver::Step(0.0f, 0.0f);

        ASSERT_EQ(BatchCount(panel), panel->batchCount);
        std::string drawn;
        int32_t first = 0;
        for (int32_t b = 0; b < BatchCount(panel); ++b)
        {
            SCOPED_TRACE(b);
            KitPanelBatch_Instance* batch = BatchOf(panel, b);
            const BatchView view = ViewOf(batch);
            EXPECT_EQ(b, view.sortingOrder) << "a later batch draws over an earlier one";
            EXPECT_TRUE(view.enabled);
            const int32_t end = ArrayElement<int32_t>(panel->batchEnds, b);
            EXPECT_EQ(end - first, batch->vertexCount) << "the batch's mesh holds its run of the panel's quads";
            first = end;
            if (batch->texture == nullptr)
            {
                drawn += '-';
                EXPECT_EQ(m_MaterialID, view.material);
                continue;
            }
            drawn += letterOf(view.texture);
            EXPECT_EQ(view.texture, static_cast<Object_Instance*>(batch->texture)->m_ObjectInstanceID) << "the material draws the batch's texture";
            if (drawn.back() == 'A')
                EXPECT_EQ(m_MaterialID, view.material) << "the atlas is the material's own texture";
            else
            {
                EXPECT_NE(m_MaterialID, view.material);
                EXPECT_EQ(shader, Material_get_shader(Renderer_get_sharedMaterial(batch->renderer, nullptr), nullptr)) << "a copy of the panel's";
            }
        }
        EXPECT_EQ(panel->vertexCount, first);
        EXPECT_NE(test.batches.end(), std::find(test.batches.begin(), test.batches.end(), drawn)) << drawn;
    }
}

// Two panels, the first with batches [box] [picture] [caption]: an unchanged frame rebuilds,
// uploads and allocates nothing; the same text changes nothing; a new text rebuilds only the
// caption's panel and uploads only the caption's batch. A new texture for the picture re-points
// its own material without an upload; the picture hidden, the caption joins the box's batch and
// the other batches stop drawing until it is back.
TEST_F(KitPanelMeshTest, OnlyTheBatchesThatChangedUploadAndUnchangedFramesUploadNothing)
{
    Object_Instance* atlasTexture = MakeTexture(16, 16);
    Object_Instance* pictureTexture = MakeTexture(4, 4);
    Object_Instance* otherTexture = MakeTexture(2, 2);
    ManagedObjectHeader* material = MakeMaterial(atlasTexture);
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    auto* font = Add<KitBitmapFont_Instance>(root, &KitBitmapFont_Class);
    auto* box = Add<KitSprite_Instance>(MakeObject("Box", root), &KitSprite_Class);
    auto* picture = Add<KitTextureWidget_Instance>(MakeObject("Picture", root), &KitTextureWidget_Class);
    auto* caption = Add<UILabel_Instance>(MakeObject("Caption", root), &UILabel_Class);
    GameObject_Instance* otherRoot = MakeObject("Other Panel");
    auto* other = Add<KitPanel_Instance>(otherRoot, &KitPanel_Class);
    ASSERT_TRUE(panel && atlas && font && box && picture && caption && other);
    ASSERT_NE(nullptr, Add<KitSprite_Instance>(MakeObject("Other Box", otherRoot), &KitSprite_Class));
    panel->material = material;
    atlas->texture = atlasTexture;
    KitAtlas_AddSprite(atlas, StringFromUtf8("box"), 0, 0, 4, 4, nullptr);
    font->atlas = atlas;
    font->lineHeight = 10;
    KitBitmapFont_AddGlyph(font, 'A', 4, 0, 4, 4, 0, 0, 4, nullptr);
    KitBitmapFont_AddGlyph(font, 'B', 8, 0, 4, 4, 0, 0, 4, nullptr);
    box->atlas = atlas;
    KitSprite_set_spriteName(box, StringFromUtf8("box"), nullptr);
    KitWidget_set_depth(box, 1, nullptr);
    KitTextureWidget_set_mainTexture(picture, pictureTexture, nullptr);
    KitWidget_set_depth(picture, 2, nullptr);
    UILabel_set_font(caption, font, nullptr);
    UILabel_set_text(caption, StringFromUtf8("AB"), nullptr);
    KitWidget_set_depth(caption, 3, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    ASSERT_EQ(3, BatchCount(panel));
    ASSERT_EQ(1, BatchCount(other));

    auto uploads = [&] {
        std::vector<int32_t> counts;
        for (KitPanel_Instance* p : {panel, other})
            for (int32_t b = 0; b < BatchCount(p); ++b)
                counts.push_back(BatchOf(p, b)->uploadCount);
        return counts;
    };
    const std::vector<int32_t> first = uploads();
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 1}), first);
    const int32_t rebuilds = KitTestDriver::RebuildCount(panel), otherRebuilds = KitTestDriver::RebuildCount(other);
    ManagedString* sameText = StringFromUtf8("AB");
    const size_t before = GCGetTotalAllocatedBytes();
    for (int frame = 0; frame < 5; ++frame)
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    UILabel_set_text(caption, sameText, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(before, GCGetTotalAllocatedBytes()) << "unchanged frames allocate on the collector";
    EXPECT_EQ(first, uploads()) << "unchanged frames upload";
    EXPECT_EQ(rebuilds, KitTestDriver::RebuildCount(panel));

    UILabel_set_text(caption, StringFromUtf8("BA"), nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(rebuilds + 1, KitTestDriver::RebuildCount(panel));
    EXPECT_EQ(otherRebuilds, KitTestDriver::RebuildCount(other)) << "a new text rebuilds only its own panel";
    EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 1}), uploads()) << "only the caption's batch uploads";

    // The picture's own material takes the new texture; its quads are the same.
    const InstanceID pictureMaterial = ViewOf(BatchOf(panel, 1)).material;
    KitTextureWidget_set_mainTexture(picture, otherTexture, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(pictureMaterial, ViewOf(BatchOf(panel, 1)).material);
    EXPECT_EQ(otherTexture->m_ObjectInstanceID, ViewOf(BatchOf(panel, 1)).texture);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 1}), uploads());

    // Hidden, the picture leaves one batch of the box and the caption.
    GameObject_SetActive(WidgetKit::GameObjectOf(picture), 0, nullptr);
    KitWidget_MarkAsChanged(box, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(1, panel->batchCount);
    EXPECT_EQ(4 * 3, BatchOf(panel, 0)->vertexCount);
    EXPECT_EQ(3, BatchCount(panel)) << "the batch objects stay for later";
    EXPECT_TRUE(ViewOf(BatchOf(panel, 0)).enabled);
    EXPECT_FALSE(ViewOf(BatchOf(panel, 1)).enabled);
    EXPECT_FALSE(ViewOf(BatchOf(panel, 2)).enabled);
    GameObject_SetActive(WidgetKit::GameObjectOf(picture), 1, nullptr);
    KitWidget_MarkAsChanged(box, nullptr);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(3, panel->batchCount);
    for (int32_t b = 0; b < 3; ++b)
        EXPECT_TRUE(ViewOf(BatchOf(panel, b)).enabled) << b;
    EXPECT_EQ(otherTexture->m_ObjectInstanceID, ViewOf(BatchOf(panel, 1)).texture);
}

// A panel's batch objects are not among the children a grid lays out.
TEST_F(KitPanelMeshTest, AGridOnThePanelLeavesItsBatchObjectsAlone)
{
    GameObject_Instance* root = MakeObject("Panel");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* grid = Add<KitGrid_Instance>(root, &KitGrid_Class);
    ASSERT_TRUE(panel && grid);
    GameObject_Instance* cells[2] = {MakeObject("Cell A", root), MakeObject("Cell B", root)};
    for (GameObject_Instance* cell : cells)
        ASSERT_NE(nullptr, Add<KitSprite_Instance>(cell, &KitSprite_Class));
    KitTestDriver::Step(0.0f, 0.0f);
    ASSERT_EQ(1, BatchCount(panel));
    KitGrid_Reposition(grid, nullptr);
    EXPECT_EQ(0.0f, Transform_get_localPosition(WidgetKit::TransformOf(cells[0]), nullptr).x);
    EXPECT_EQ(grid->cellWidth, Transform_get_localPosition(WidgetKit::TransformOf(cells[1]), nullptr).x);
    const Vector3 batch = Transform_get_localPosition(WidgetKit::TransformOf(BatchOf(panel, 0)), nullptr);
    EXPECT_EQ(0.0f, batch.x);
    EXPECT_EQ(0.0f, batch.y);
}
