// A panel's own dynamic mesh: made on the first rebuild with the panel object's filter and
// renderer, given the panel's quads as two triangles each in the geometry's order, unused quads
// degenerate after the panel shrank, untouched on unchanged frames, and gone with the panel.
#include <string>
#include <vector>
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitBitmapFont.h"
#include "Platform/WidgetKit/KitPanelGeometry.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Renderer.h"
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

        // An engine material and the wrapper scripts see.
        ManagedObjectHeader* MakeMaterial()
        {
            auto* material = static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
            material->SetDefaultValues();
            m_MaterialID = material->GetInstanceID();
            return reinterpret_cast<ManagedObjectHeader*>(GetManagedWrapper(material));
        }

        InstanceID m_MaterialID = 0;
    };

    ::Mesh* NativeMesh(KitPanel_Instance* panel)
    {
        if (!WidgetKit::Alive(panel->mesh))
            return nullptr;
        return static_cast<::Mesh*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(panel->mesh)));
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

    ::Mesh* mesh = NativeMesh(panel);
    ASSERT_NE(nullptr, mesh) << "the first rebuild makes the panel's mesh";
    EXPECT_NE(0, mesh->GetStateFlags() & ::Mesh::kDynamic);
    ::GameObject& native = NativeObject(root);
    auto* filter = native.QueryComponent<MeshFilter>();
    auto* renderer = native.QueryComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(mesh, filter->GetSharedMesh());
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
    EXPECT_EQ(nullptr, IDToPointer(meshID)) << "the panel's mesh goes with it";
}

// A panel that outgrows what one mesh takes (a label of 16,300 glyphs: 65,200 vertices) says so
// and keeps the mesh of its last good rebuild; back under the limit its arrays shrink to what a
// mesh takes and it uploads again.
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
    EXPECT_EQ(kKitPanelMaxVertices, int32_t(panel->vertices->GetLength()));
}
