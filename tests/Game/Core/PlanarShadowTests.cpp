// The planar shadow on real renderers, lights and a camera: the copy of a mesh, skinned and other
// renderer (a skinned copy shares the source's bones), the matrices of directional, spot and point
// lights checked by projecting points onto the plane, the singular matrix of a light parallel to
// the plane published as computed, an area light keeping the last matrix, the refresh routine
// every 0.1 s, visibility and the copy's end with the component.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/PlanarShadow.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Shader.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    constexpr int32_t kShadowSpot = 0, kShadowDirectional = 1, kShadowPoint = 2, kShadowArea = 3;

    float ShadowAt(const Matrix4x4& m, int32_t row, int32_t column) { return (&m.m00)[column * 4 + row]; }

    // The homogeneous image of a point under the matrix, divided through.
    Vector3 ShadowProject(const Matrix4x4& m, const Vector3& p)
    {
        float out[4];
        for (int32_t i = 0; i < 4; ++i)
            out[i] = ShadowAt(m, i, 0) * p.x + ShadowAt(m, i, 1) * p.y + ShadowAt(m, i, 2) * p.z + ShadowAt(m, i, 3);
        return Vector3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    }

    class PlanarShadowTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Plane = NewObject("Ground");
            Transform_set_position(TransformOf(m_Plane), Vector3{0.0f, 1.0f, 0.0f}, nullptr);
            GameObject_Instance* lamp = NewObject("Lamp");
            m_Light = static_cast<Light_Instance*>(GameObject_AddComponent(lamp, TypeFromHandle(&Light_Class), nullptr));
            GameObject_Instance* eye = NewObject("Eye");
            m_Camera = static_cast<Camera_Instance*>(GameObject_AddComponent(eye, TypeFromHandle(&Camera_Class), nullptr));
            Transform_set_position(TransformOf(eye), Vector3{0.0f, 5.0f, -10.0f}, nullptr);
            // An engine material without a shader: the shadow's shader is content.
            auto* material = static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
            material->SetDefaultValues();
            m_MaterialID = material->GetInstanceID();
            m_Material = reinterpret_cast<Object_Instance*>(GetManagedWrapper(material));
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            if (Object* material = IDToPointer(m_MaterialID))
                Object::DeleteObject(material);
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        static Transform_Instance* TransformOf(GameObject_Instance* object) { return static_cast<Transform_Instance*>(GameObject_get_transform(object, nullptr)); }
        static Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }

        Mesh_Instance* NewMesh()
        {
            auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
            Mesh_ctor(mesh, nullptr);
            ManagedArray* vertices = NewManagedArray(ArrayClassOf(&Vector3_Class), 3);
            vertices->At<Vector3>(0) = Vector3{0.0f, 0.0f, 0.0f};
            vertices->At<Vector3>(1) = Vector3{1.0f, 0.0f, 0.0f};
            vertices->At<Vector3>(2) = Vector3{0.0f, 1.0f, 0.0f};
            Mesh_set_vertices(mesh, vertices, nullptr);
            return mesh;
        }
        // A source with a mesh filter and a mesh renderer.
        Renderer_Instance* NewMeshSource(const char* name)
        {
            GameObject_Instance* object = NewObject(name);
            auto* filter = static_cast<MeshFilter_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
            MeshFilter_set_sharedMesh(filter, NewMesh(), nullptr);
            return static_cast<Renderer_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshRenderer_Class), nullptr));
        }
        PlanarShadow_Instance* NewShadow(Renderer_Instance* source)
        {
            GameObject_Instance* holder = NewObject("Shadow");
            auto* shadow = static_cast<PlanarShadow_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&PlanarShadow_Class), nullptr));
            shadow->plane = TransformOf(m_Plane);
            shadow->sourceRenderer = source;
            shadow->shadowMaterial = m_Material;
            shadow->light = m_Light;
            shadow->camera = m_Camera;
            return shadow;
        }
        void SetLight(int32_t type, Vector3 position, Vector3 forward)
        {
            auto* light = static_cast<Light*>(ScriptingObjectGetCachedPtr(static_cast<ScriptingObject>(m_Light)));
            light->GetWritableLightData().m_Type = type;
            light->OnParametersChanged();
            Transform_Instance* transform = TransformOf(m_Light);
            Transform_set_position(transform, position, nullptr);
            Transform_set_rotation(transform, Quaternion_LookRotation(nullptr, forward, Vector3{0.0f, 0.0f, 1.0f}, nullptr), nullptr);
        }
        static Matrix4x4f GlobalMatrix(const char* name)
        {
            const ShaderPropertySheet& sheet = GetGlobalShaderState()->properties;
            const int32_t offset = sheet.FindMatrix(Shader_PropertyToID(nullptr, Text(name), nullptr));
            EXPECT_GE(offset, 0) << name;
            return offset >= 0 ? sheet.GetMatrixAtOffset(offset) : Matrix4x4f{};
        }

        GameObject_Instance* m_Plane = nullptr;
        Light_Instance* m_Light = nullptr;
        Camera_Instance* m_Camera = nullptr;
        Object_Instance* m_Material = nullptr;
        InstanceID m_MaterialID = 0;
        std::vector<GameObject_Instance*> m_Objects;
    };
}

TEST_F(PlanarShadowTest, TheMatrixLaysPointsOnThePlaneAlongTheLightsRays)
{
    PlanarShadow_Instance* shadow = NewShadow(NewMeshSource("Craft"));
    PlanarShadow_Build(shadow, nullptr);
    const struct
    {
        int32_t type;
        Vector3 position, forward;
    } cases[] = {
        {kShadowDirectional, {0.0f, 20.0f, 0.0f}, {0.3f, -1.0f, 0.2f}},
        {kShadowSpot, {5.0f, 9.0f, 0.0f}, {-0.5f, -1.0f, 0.0f}},
        {kShadowPoint, {2.0f, 10.0f, 1.0f}, {0.0f, -1.0f, 0.0f}},
    };
    const Vector3 points[] = {{0.0f, 4.0f, 0.0f}, {-3.0f, 2.5f, 7.0f}, {1.0f, 1.0f, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        SetLight(c.type, c.position, c.forward);
        PlanarShadow_UpdateMatrix(shadow, nullptr);
        const Vector3 forward = Transform_get_forward(TransformOf(m_Light), nullptr);
        for (const Vector3& p : points)
        {
            const Vector3 q = ShadowProject(shadow->shadowMatrix, p);
            EXPECT_NEAR(q.y, 1.0f, 1e-4f) << "on the plane";
            // On the ray through p: from the light's position for a point light, along its
            // forward axis otherwise.
            const Vector3 ray = c.type == kShadowPoint ? Vector3{p.x - c.position.x, p.y - c.position.y, p.z - c.position.z} : forward;
            const float t = (q.y - p.y) / ray.y;
            EXPECT_NEAR(q.x, p.x + t * ray.x, 1e-4f);
            EXPECT_NEAR(q.z, p.z + t * ray.z, 1e-4f);
        }
        // Published as computed, with the plane's up on the copy's material.
        const Matrix4x4f published = GlobalMatrix(kPlanarShadowMatrixName);
        for (int32_t k = 0; k < 16; ++k)
            EXPECT_EQ(published[k], (&shadow->shadowMatrix.m00)[k]) << k;
    }
    const Vector4 plane = Material_GetVector_Name(shadow->copyMaterial, Text(kPlanarShadowPlaneName), nullptr);
    EXPECT_FLOAT_EQ(plane.y, 1.0f);
    EXPECT_FLOAT_EQ(plane.w, 0.0f);
    const Matrix4x4 toWorld = Camera_get_cameraToWorldMatrix(m_Camera, nullptr);
    EXPECT_EQ(GlobalMatrix(kPlanarShadowCameraToWorldName)[13], toWorld.m13);
    EXPECT_EQ(GlobalMatrix(kPlanarShadowWorldToCameraName)[13], Camera_get_worldToCameraMatrix(m_Camera, nullptr).m13);
}

TEST_F(PlanarShadowTest, ALightParallelToThePlaneGivesTheSingularMatrixUnchanged)
{
    PlanarShadow_Instance* shadow = NewShadow(NewMeshSource("Craft"));
    PlanarShadow_Build(shadow, nullptr);
    SetLight(kShadowDirectional, Vector3{0.0f, 3.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.0f});
    PlanarShadow_UpdateMatrix(shadow, nullptr);
    EXPECT_NEAR(shadow->dot, 0.0f, 1e-6f);
    const Matrix4x4& m = shadow->shadowMatrix;
    EXPECT_NEAR(ShadowAt(m, 3, 3), 0.0f, 1e-6f);
    // n = (0, -1, 0), L = (1, 0, 0): only row 0 carries -L0 n1 = 1 and e L0 = -1.
    EXPECT_NEAR(ShadowAt(m, 0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(ShadowAt(m, 0, 3), -1.0f, 1e-6f);
    for (int32_t i = 1; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_NEAR(ShadowAt(m, i, j), 0.0f, 1e-6f) << i << "," << j;
    const Matrix4x4f published = GlobalMatrix(kPlanarShadowMatrixName);
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ(published[k], (&m.m00)[k]) << k;
    EXPECT_EQ(Errors().size(), 0u);
}

TEST_F(PlanarShadowTest, AnAreaLightLeavesTheMatrixAsItWas)
{
    PlanarShadow_Instance* shadow = NewShadow(NewMeshSource("Craft"));
    PlanarShadow_Build(shadow, nullptr);
    SetLight(kShadowArea, Vector3{0.0f, 8.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});
    PlanarShadow_UpdateMatrix(shadow, nullptr);
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ((&shadow->shadowMatrix.m00)[k], 0.0f) << "never another type: zero";
    SetLight(kShadowPoint, Vector3{0.0f, 8.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});
    PlanarShadow_UpdateMatrix(shadow, nullptr);
    const Matrix4x4 before = shadow->shadowMatrix;
    SetLight(kShadowArea, Vector3{4.0f, 2.0f, 0.0f}, Vector3{1.0f, -1.0f, 0.0f});
    PlanarShadow_UpdateMatrix(shadow, nullptr);
    for (int32_t k = 0; k < 16; ++k)
        EXPECT_EQ((&shadow->shadowMatrix.m00)[k], (&before.m00)[k]) << k;
    EXPECT_EQ(GlobalMatrix(kPlanarShadowMatrixName)[15], before.m33);
}

TEST_F(PlanarShadowTest, TheCopyFollowsTheSourceAndASkinnedCopySharesItsBones)
{
    // A skinned source with two bones under it.
    GameObject_Instance* body = NewObject("Glider");
    auto* skin = static_cast<SkinnedMeshRenderer_Instance*>(GameObject_AddComponent(body, TypeFromHandle(&SkinnedMeshRenderer_Class), nullptr));
    Mesh_Instance* mesh = NewMesh();
    SkinnedMeshRenderer_set_sharedMesh(skin, mesh, nullptr);
    ManagedArray* bones = NewManagedArray(ArrayClassOf(&Transform_Class), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        GameObject_Instance* bone = NewObject(i == 0 ? "Wing" : "Tail");
        Transform_set_parent(TransformOf(bone), TransformOf(body), nullptr);
        ArrayStoreReference(bones, i, TransformOf(bone));
    }
    SkinnedMeshRenderer_set_bones(skin, bones, nullptr);
    PlanarShadow_Instance* shadow = NewShadow(skin);
    SetLight(kShadowDirectional, Vector3{0.0f, 9.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});

    // Start builds the copy and refreshes at once, then every 0.1 s.
    RunFrame(0.02);
    ASSERT_NE(PlanarShadow_get_hasShadow(shadow, nullptr), 0);
    GameObject_Instance* copy = shadow->shadowObject;
    EXPECT_EQ(Utf8(Object_get_name(copy, nullptr)), std::string("Glider") + kPlanarShadowSuffix);
    EXPECT_EQ(Object_get_hideFlags(copy, nullptr), 1);
    auto* copySkin = static_cast<SkinnedMeshRenderer_Instance*>(GameObject_GetComponent(copy, TypeFromHandle(&SkinnedMeshRenderer_Class), nullptr));
    ASSERT_NE(copySkin, nullptr);
    EXPECT_EQ(SkinnedMeshRenderer_get_sharedMesh(copySkin, nullptr), mesh);
    ManagedArray* copyBones = SkinnedMeshRenderer_get_bones(copySkin, nullptr);
    ASSERT_NE(copyBones, nullptr);
    ASSERT_EQ(copyBones->GetLength(), 2u);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(ArrayElement<Transform_Instance*>(copyBones, i), ArrayElement<Transform_Instance*>(bones, i)) << "bone " << i;
    EXPECT_EQ(Renderer_get_sharedMaterial(copySkin, nullptr), m_Material);

    // The copy takes the source's pose at the next refresh, not before.
    Transform_set_position(TransformOf(body), Vector3{3.0f, 4.0f, 5.0f}, nullptr);
    Transform_set_localScale(TransformOf(body), Vector3{2.0f, 2.0f, 2.0f}, nullptr);
    RunFrame(0.05);
    EXPECT_EQ(Transform_get_position(TransformOf(copy), nullptr).x, 0.0f);
    RunFrame(0.06);
    EXPECT_FLOAT_EQ(Transform_get_position(TransformOf(copy), nullptr).x, 3.0f);
    EXPECT_FLOAT_EQ(Transform_get_localScale(TransformOf(copy), nullptr).y, 2.0f);
    // Every frame when asked.
    shadow->everyFrame = 1;
    Transform_set_position(TransformOf(body), Vector3{-1.0f, 4.0f, 5.0f}, nullptr);
    RunFrame(0.02);
    EXPECT_FLOAT_EQ(Transform_get_position(TransformOf(copy), nullptr).x, -1.0f);

    PlanarShadow_SetVisible(shadow, 0, nullptr);
    EXPECT_EQ(Renderer_get_enabled(copySkin, nullptr), 0);
    PlanarShadow_SetVisible(shadow, 1, nullptr);
    EXPECT_NE(Renderer_get_enabled(copySkin, nullptr), 0);
    // The copy goes with the component.
    Object_DestroyImmediate(nullptr, shadow, nullptr);
    RunFrame(0.02);
    EXPECT_FALSE(WidgetKit::Alive(copy));
}

TEST_F(PlanarShadowTest, AMeshSourceCopiesItsMeshAndAnyOtherRendererLeavesTheCopyEmpty)
{
    Renderer_Instance* source = NewMeshSource("Crate");
    PlanarShadow_Instance* shadow = NewShadow(source);
    PlanarShadow_Build(shadow, nullptr);
    auto* filter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(shadow->shadowObject, TypeFromHandle(&MeshFilter_Class), nullptr));
    ASSERT_NE(filter, nullptr);
    auto* sourceFilter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(Component_get_gameObject(source, nullptr), TypeFromHandle(&MeshFilter_Class), nullptr));
    EXPECT_EQ(MeshFilter_get_sharedMesh(filter, nullptr), MeshFilter_get_sharedMesh(sourceFilter, nullptr));
    EXPECT_NE(GameObject_GetComponent(shadow->shadowObject, TypeFromHandle(&MeshRenderer_Class), nullptr), nullptr);
    EXPECT_EQ(shadow->copyMaterial, m_Material);

    // A line renderer: a copy without a renderer; each refresh logs and sets no plane vector.
    GameObject_Instance* line = NewObject("Line");
    auto* lineRenderer = static_cast<Renderer_Instance*>(GameObject_AddComponent(line, TypeFromHandle(&LineRenderer_Class), nullptr));
    PlanarShadow_Instance* other = NewShadow(lineRenderer);
    PlanarShadow_Build(other, nullptr);
    ASSERT_NE(PlanarShadow_get_hasShadow(other, nullptr), 0);
    EXPECT_EQ(GameObject_GetComponent(other->shadowObject, TypeFromHandle(&Renderer_Class), nullptr), nullptr);
    EXPECT_EQ(other->copyMaterial, nullptr);
    SetLight(kShadowDirectional, Vector3{0.0f, 9.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});
    PlanarShadow_UpdateMatrix(other, nullptr);
    PlanarShadow_UpdateMatrix(other, nullptr);
    EXPECT_EQ(LoggedWith(kPlanarShadowNoMaterialMessage).size(), 2u);
    EXPECT_NE(ShadowAt(other->shadowMatrix, 3, 3), 0.0f) << "the matrix is still computed";

    // Without a light, or once the copy is gone, a refresh does nothing.
    const Matrix4x4 before = other->shadowMatrix;
    other->light = nullptr;
    SetLight(kShadowPoint, Vector3{0.0f, 9.0f, 0.0f}, Vector3{0.0f, -1.0f, 0.0f});
    PlanarShadow_UpdateMatrix(other, nullptr);
    EXPECT_EQ(other->shadowMatrix.m33, before.m33);
    other->light = m_Light;
    Object_DestroyImmediate(nullptr, other->shadowObject, nullptr);
    EXPECT_EQ(PlanarShadow_get_hasShadow(other, nullptr), 0);
    PlanarShadow_UpdateMatrix(other, nullptr);
    EXPECT_EQ(other->shadowMatrix.m33, before.m33);
    EXPECT_EQ(LoggedWith(kPlanarShadowNoMaterialMessage).size(), 2u);
}
