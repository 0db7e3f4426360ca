#include "Game/Core/PlatformContentSwitch.h"
#include "Game/Effects/Water/PlanarReflector.h"
#include "Game/Effects/Water/WaterSupport.h"
#include "Game/Effects/Water/WaterTileComponents.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/Effects/Water/WaterGLESTestSupport.h"

namespace
{
using namespace watertest;

// A tiled water: the parent holds the material setup and the reflector, each tile a plane with its
// tile renderer.
class WaterKitGLES : public WaterGLES
{
protected:
    void BuildTiledWater(int32_t tiles, const char* name = "Tiled Water")
    {
        m_WaterName = name;
        m_WaterObject = &NewGameObject(name);
        m_Setup = AddEffect<WaterMaterialSetup_Instance>(WaterMaterialSetup_Class, m_WaterObject);
        ASSERT_NE(m_Setup, nullptr);
        m_Setup->sharedMaterial = ScriptObject(m_WaterMaterial);
        m_Reflector = AddEffect<PlanarReflector_Instance>(PlanarReflector_Class, m_WaterObject);
        ASSERT_NE(m_Reflector, nullptr);
        m_Reflector->reflectionMask.m_Mask = -1;
        Native(m_Reflector).CallMethodIfExists("Start");
        for (int32_t i = 0; i < tiles; ++i)
        {
            MeshRenderer& tile = AddWaterPlane(("Tile " + std::to_string(i)).c_str(), m_WaterMaterial,
                                               Vector3f(float(i % 5) * 4.0f - 8.0f, 0.0f, float(i / 5) * 4.0f + 2.0f), 4.0f,
                                               &m_WaterObject->GetTransform());
            auto* renderer = AddEffect<WaterTileRenderer_Instance>(WaterTileRenderer_Class, &tile.GetGameObject());
            ASSERT_NE(renderer, nullptr);
            Native(renderer).CallMethodIfExists("Start");
            m_Tiles.push_back(renderer);
        }
    }
    std::string ReflectionName() const { return m_WaterName + kPlanarReflectionInfix + "Effects Camera"; }

    std::string m_WaterName;
    GameObject* m_WaterObject = nullptr;
    WaterMaterialSetup_Instance* m_Setup = nullptr;
    PlanarReflector_Instance* m_Reflector = nullptr;
    std::vector<WaterTileRenderer_Instance*> m_Tiles;
};

TEST_P(WaterKitGLES, TenTilesDrawnByOneCameraCauseOneReflectionRenderPerFrame)
{
    BuildTiledWater(10);
    for (WaterTileRenderer_Instance* tile : m_Tiles)
        ASSERT_TRUE(tile->reflection == m_Reflector && tile->waterSetup == m_Setup);
    EXPECT_TRUE(GlobalKeyword(kWaterReflectiveKeyword));
    EXPECT_FALSE(GlobalKeyword(kWaterSimpleKeyword));
    RenderWith(*m_Camera);
    EXPECT_EQ(RendersBy(ReflectionName()), 1u);
    EXPECT_EQ(CamerasNamed(ReflectionName()).size(), 1u);
    // Without the frame's end the camera stays served.
    RenderWith(*m_Camera);
    EXPECT_EQ(RendersBy(ReflectionName()), 1u);
    PlanarReflector_LateUpdate(m_Reflector, nullptr);
    RenderWith(*m_Camera);
    EXPECT_EQ(RendersBy(ReflectionName()), 2u);
    // The half-size texture the material samples.
    Camera* reflection = CamerasNamed(ReflectionName()).at(0);
    auto* target = dynamic_cast<RenderTexture*>(IDToPointer(reflection->GetTargetTextureID()));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 8);
    EXPECT_EQ(target->GetHeight(), 4);
    EXPECT_EQ(m_WaterMaterial->GetTexture(PropertyNameToID(kWaterReflectionTexture)), target);
    EXPECT_EQ(reflection->GetCullingMask() & (1u << kWaterLayer), 0u);
    Native(m_Reflector).SetEnabled(false);
    EXPECT_TRUE(GlobalKeyword(kWaterSimpleKeyword));
    EXPECT_FALSE(GlobalKeyword(kWaterReflectiveKeyword));
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
}

TEST_P(WaterKitGLES, AReflectionObjectOfTheExpectedNameIsReused)
{
    for (const bool withCamera : {true, false})
    {
        SCOPED_TRACE(withCamera);
        static const char* const kWith[] = {"Transform", "Camera", nullptr};
        static const char* const kWithout[] = {"Transform", nullptr};
        BuildTiledWater(1, withCamera ? "Water With Camera" : "Water Without Camera");
        GameObject& existing = CreateGameObjectWithHideFlags(ReflectionName().c_str(), true, 0, withCamera ? kWith : kWithout);
        m_Owned.push_back(&existing);
        RenderWith(*m_Camera);
        const std::vector<Camera*> cameras = CamerasNamed(ReflectionName());
        ASSERT_EQ(cameras.size(), 1u);
        EXPECT_EQ(&cameras[0]->GetGameObject(), &existing);
        EXPECT_FALSE(cameras[0]->GetEnabled());
        m_Tiles.clear();
    }
}

TEST_P(WaterKitGLES, QualityGivesTheShaderLevelOfDetailAndEdgeBlendNeedsDepthTextures)
{
    BuildTiledWater(1);
    const std::pair<int32_t, int32_t> levels[] = {{kWaterQualityLow, 201}, {kWaterQualityMedium, 301}, {kWaterQualityHigh, 501}};
    for (const auto& [quality, lod] : levels)
    {
        m_Setup->waterQuality = quality;
        WaterMaterialSetup_Update(m_Setup, nullptr);
        EXPECT_EQ(m_WaterShader->GetParsedForm()->GetMaximumLOD(), lod) << quality;
    }
    struct Case
    {
        bool depthTextures;
        ManagedBool edgeBlend;
        ManagedBool after;
    };
    const Case cases[] = {{true, 1, 1}, {true, 0, 0}, {false, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.depthTextures) + " " + std::to_string(int(c.edgeBlend)));
        GetGraphicsCaps().supportsRenderTextureFormat[1] = c.depthTextures;
        m_Camera->SetDepthTextureMode(2);
        m_CameraObject->SetTag(5);  // MainCamera
        m_Setup->edgeBlend = c.edgeBlend;
        WaterMaterialSetup_UpdateShader(m_Setup, nullptr);
        EXPECT_EQ(m_Setup->edgeBlend, c.after);
        EXPECT_EQ(GlobalKeyword(kWaterEdgeBlendOnKeyword), c.after != 0);
        EXPECT_EQ(GlobalKeyword(kWaterEdgeBlendOffKeyword), c.after == 0);
        EXPECT_EQ(m_Camera->GetDepthTextureMode(), c.after != 0 ? 3 : 2);
    }
    m_WaterMaterial->SetShader(m_Mapper->FindShader("Unlit/Color"));
}

TEST_P(WaterKitGLES, TheSpecularLightHandsItsForwardDirection)
{
    BuildTiledWater(1);
    GameObject& light = NewGameObject("Sun");
    light.GetTransform().SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.3f, 0.0f), kOrderZXY));
    auto* specular = AddEffect<WaterSpecularLight_Instance>(WaterSpecularLight_Class, m_WaterObject);
    ASSERT_NE(specular, nullptr);
    WaterSpecularLight_Update(specular, nullptr);  // no light: nothing
    specular->specularLight = static_cast<VexelEngine::Transform_Instance*>(ScriptObject(&light.GetTransform()));
    WaterSpecularLight_Update(specular, nullptr);
    const Vector3f forward = light.GetTransform().TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    const ColorRGBA direction = m_WaterMaterial->GetColor(PropertyNameToID(kWaterSpecularDirection));
    EXPECT_NEAR(direction.r, forward.x, 1e-5f);
    EXPECT_NEAR(direction.g, forward.y, 1e-5f);
    EXPECT_NEAR(direction.b, forward.z, 1e-5f);
    EXPECT_EQ(direction.a, 0.0f);
}

// The displacement pair is global: a switch that starts disabled leaves the off keyword on, and
// switching it flips both for every material.
TEST_P(WaterKitGLES, TheDisplacementSwitchSetsTheGlobalPairFromItsState)
{
    BuildTiledWater(1);
    auto* displacement = AddEffect<VexelEngine::MonoBehaviour_Instance>(WaterDisplacementSwitch_Class, m_WaterObject);
    ASSERT_NE(displacement, nullptr);
    SetGlobalKeyword(kWaterDisplaceOnKeyword, true);
    Native(displacement).SetEnabled(false);
    SetGlobalKeyword(kWaterDisplaceOnKeyword, true);
    SetGlobalKeyword(kWaterDisplaceOffKeyword, false);
    WaterDisplacementSwitch_Awake(displacement, nullptr);
    EXPECT_TRUE(GlobalKeyword(kWaterDisplaceOffKeyword));
    EXPECT_FALSE(GlobalKeyword(kWaterDisplaceOnKeyword));
    Native(displacement).SetEnabled(true);
    EXPECT_TRUE(GlobalKeyword(kWaterDisplaceOnKeyword));
    EXPECT_FALSE(GlobalKeyword(kWaterDisplaceOffKeyword));
    // Another material of the shader without keywords of its own draws with them as well.
    Vexel::Material* other = MakeMaterial(m_WaterShader);
    EXPECT_TRUE(other->GetShaderKeywords().empty());
    Native(displacement).SetEnabled(false);
    EXPECT_TRUE(GlobalKeyword(kWaterDisplaceOffKeyword));
    EXPECT_FALSE(GlobalKeyword(kWaterDisplaceOnKeyword));
}

TEST_P(WaterKitGLES, TheMeshContainerWritesItsEditedCopiesBack)
{
    BuildTiledWater(1);
    auto* mesh = static_cast<VexelEngine::Mesh_Instance*>(ScriptObject(m_Plane));
    auto* container = static_cast<WaterMeshContainer_Instance*>(NewManagedObject(&WaterMeshContainer_Class));
    WaterMeshContainer_ctor(container, mesh, nullptr);
    ASSERT_EQ(container->vertices->GetLength(), 4);
    ASSERT_EQ(container->normals->GetLength(), 4);
    container->vertices->At<VexelEngine::Vector3>(1).y = 0.25f;
    container->normals->At<VexelEngine::Vector3>(1) = VexelEngine::Vector3{1.0f, 0.0f, 0.0f};
    Vector3f positions[4], normals[4];
    m_Plane->GetVertices(positions);
    EXPECT_EQ(positions[1].y, 0.0f);
    WaterMeshContainer_Update(container, nullptr);
    m_Plane->GetVertices(positions);
    m_Plane->GetNormals(normals);
    EXPECT_EQ(positions[1].y, 0.25f);
    EXPECT_EQ(normals[1].x, 1.0f);
    EXPECT_EQ(positions[2].x, -0.5f);
}

// Group 1 activates the listed objects and the direct children and enables the behaviours; any
// other group does the opposite. Grandchildren keep their own state; empty slots are skipped.
TEST_P(WaterKitGLES, ThePlatformSwitchSetsListedObjectsChildrenAndBehaviours)
{
    GameObject& holder = NewGameObject("Platform Content");
    // The children go with the holder.
    static const char* const kComponents[] = {"Transform", nullptr};
    GameObject& child = CreateGameObjectWithHideFlags("Child", true, 0, kComponents);
    GameObject& grandchild = CreateGameObjectWithHideFlags("Grandchild", true, 0, kComponents);
    GameObject& listed = NewGameObject("Listed");
    child.GetTransform().SetParent(&holder.GetTransform());
    grandchild.GetTransform().SetParent(&child.GetTransform());
    grandchild.SetActive(false);
    auto* behaviour = AddEffect<VexelEngine::MonoBehaviour_Instance>(gamefx::RenderWitness_Class, &listed);
    auto* platformSwitch = AddEffect<PlatformContentSwitch_Instance>(PlatformContentSwitch_Class, &holder);
    ASSERT_TRUE(behaviour != nullptr && platformSwitch != nullptr);
    // Made with group 0 and nothing listed: enabling it switched nothing.
    EXPECT_TRUE(child.IsActive());
    ManagedArray* objects = NewManagedArray(ArrayClassOf(&VexelEngine::GameObject_Class), 2);
    objects->At<ManagedObjectHeader*>(1) = ScriptObject(&listed);
    ManagedArray* behaviours = NewManagedArray(ArrayClassOf(&VexelEngine::MonoBehaviour_Class), 2);
    behaviours->At<ManagedObjectHeader*>(0) = behaviour;
    platformSwitch->switchedObjects = objects;
    platformSwitch->switchedBehaviours = behaviours;
    platformSwitch->switchChildren = 1;
    struct Case
    {
        int32_t group;
        bool on;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{1, true}})
    {
        SCOPED_TRACE(c.group);
        platformSwitch->platformGroup = c.group;
        PlatformContentSwitch_ApplyPlatformGroup(platformSwitch, nullptr);
        EXPECT_EQ(listed.IsActive(), c.on);
        EXPECT_EQ(child.IsActive(), c.on);
        EXPECT_FALSE(grandchild.IsActive());
        EXPECT_EQ(Native(behaviour).GetEnabled(), c.on);
        EXPECT_TRUE(holder.IsActive());
    }
}

INSTANTIATE_TEST_SUITE_P(API, WaterKitGLES, testing::Values(3, 2));
}
