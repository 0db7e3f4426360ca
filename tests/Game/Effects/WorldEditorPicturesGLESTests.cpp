// The world editor's pictures on Mesa: the session's camera rig copied far away, its camera
// rendering into render textures read back. The world picture (800 x 600) and the world's square
// thumbnail (128 x 128) are PNG files beside the world that show the board's objects; the official
// folder gets neither; a rig without its camera child logs and makes nothing; object thumbnails
// frame the object; the craft preview hangs the rig camera on the craft's mount; every rig and
// target is gone afterwards.
#include <ftw.h>
#include <sys/stat.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/CraftSettings.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Vector3Data.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldFiles.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Game/Effects/GameEffectsGLES.h"

using namespace VexelEngine;

namespace
{
const ColorRGBA kPictureGround(0.1f, 0.6f, 0.2f, 1.0f);
const ColorRGBA kPictureBlock(1.0f, 0.0f, 0.0f, 1.0f);
const ColorRGBA kPictureBackground(0.0f, 0.0f, 1.0f, 1.0f);

// Pixels (RGBA, 8 bits each) near the colour, within a few steps per channel.
size_t CountNear(const std::vector<uint8_t>& pixels, const ColorRGBA& colour)
{
    size_t count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (std::abs(int(pixels[i]) - int(std::lround(colour.r * 255))) <= 3 && std::abs(int(pixels[i + 1]) - int(std::lround(colour.g * 255))) <= 3 &&
            std::abs(int(pixels[i + 2]) - int(std::lround(colour.b * 255))) <= 3)
            ++count;
    return count;
}

bool PictureWriterFails(const std::string&, const void*, size_t) { return false; }

class WorldEditorPicturesGLES : public gamefx::GameEffectsGLES
{
protected:
    void SetUp() override
    {
        GameEffectsGLES::SetUp();
        if (HasFatalFailure())
            return;
        // The renderers' rows (enabled, bounds) besides the fixture's; new renderers join the scene
        // before a camera culls, as the player's loop has them do.
        RegisterRendererInternalCalls();
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        char pattern[] = "/tmp/vexel-editor-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;

        m_Colour = m_Mapper->FindShader("Unlit/Color");
        ASSERT_NE(m_Colour, nullptr);
        m_Cube = MakeCube();

        m_SessionHolder = NewScriptObject("Session");
        m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_SessionHolder, TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(m_Session, 0, nullptr);
        GameSessionStatics()->instance = m_Session;

        // The prefabs wait below an inactive holder, as the data keeps them.
        m_Prefabs = &NewGameObject("Prefabs");
        m_Prefabs->SetActive(false);
        m_Rig = &Child("Rig", *m_Prefabs);
        m_Pivot = &Child(kEditorRigPivotName, *m_Rig);
        static const char* const kWithCamera[] = {"Transform", "Camera", nullptr};
        m_RigCamera = &Child(kEditorRigCameraName, *m_Pivot, kWithCamera);
        Camera* lens = m_RigCamera->QueryComponent<Camera>();
        ASSERT_NE(lens, nullptr);
        lens->SetFar(4000.0f);
        lens->SetClearFlags(2);
        lens->SetBackgroundColor(kPictureBackground);
        Child("RigProp", *m_Rig);
        m_Session->cameraRigPrefab = Script(*m_Rig);

        m_EditorHolder = NewScriptObject("Editor");
        m_Editor = static_cast<WorldEditor_Instance*>(GameObject_AddComponent(m_EditorHolder, TypeFromHandle(&WorldEditor_Class), nullptr));
        ASSERT_NE(m_Editor, nullptr);
    }
    void TearDown() override
    {
        SetDirtyRendererUpdate(nullptr);
        SetWorldFileWriter(nullptr);
        for (GameObject_Instance* holder : {m_EditorHolder, m_SessionHolder})
            if (WidgetKit::Alive(holder))
                Object_DestroyImmediate(nullptr, holder, nullptr);
        GameSessionStatics()->instance = nullptr;
        if (!m_Folder.empty())
            nftw(m_Folder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 8, FTW_DEPTH | FTW_PHYS);
        GameEffectsGLES::TearDown();
    }

    GameObject_Instance* NewScriptObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        return object;
    }
    // A child goes with its root: the fixture destroys only the roots it made.
    static GameObject& Child(const char* name, GameObject& parent, const char* const* components = nullptr)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        GameObject& child = CreateGameObjectWithHideFlags(name, true, 0, components != nullptr ? components : kTransformOnly);
        child.GetTransform().SetParent(parent.GetTransformPtr());
        return child;
    }
    static GameObject_Instance* Script(GameObject& object) { return static_cast<GameObject_Instance*>(ScriptObject(&object)); }

    // A unit cube around its origin, faces wound toward their outward normals.
    Mesh* MakeCube()
    {
        auto* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
        m_Objects.push_back(mesh);
        struct Face
        {
            Vector3f normal, u, v;
        };
        const Face faces[6] = {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                               {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
        std::vector<Vector3f> positions, normals;
        std::vector<uint32_t> triangles;
        for (const Face& face : faces)
        {
            const uint32_t first = uint32_t(positions.size());
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corners)
            {
                positions.push_back(face.normal * 0.5f + face.u * (c[0] - 0.5f) + face.v * (c[1] - 0.5f));
                normals.push_back(face.normal);
            }
            triangles.insert(triangles.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
        mesh->RecalculateBounds();
        return mesh;
    }
    // A cube drawn in the colour, at the position, scaled.
    GameObject& Block(const char* name, const ColorRGBA& colour, const Vector3f& position, const Vector3f& scale, GameObject* parent = nullptr)
    {
        static const char* const kDrawn[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& block = CreateGameObjectWithHideFlags(name, true, 0, kDrawn);
        if (parent != nullptr)
            block.GetTransform().SetParent(parent->GetTransformPtr());
        else
            m_Owned.push_back(&block);
        block.GetTransform().SetPosition(position);
        block.GetTransform().SetLocalScale(scale);
        block.QueryComponent<MeshFilter>()->SetSharedMesh(m_Cube->GetInstanceID());
        Vexel::Material* material = MakeMaterial(m_Colour);
        material->SetColor(PropertyNameToID("_Color"), colour);
        MeshRenderer& renderer = *block.QueryComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
        return block;
    }
    // The board's ground and one block on it, where the world picture looks.
    void MakeBoardScene()
    {
        Block("Ground", kPictureGround, Vector3f(-9520.0f, -0.5f, 480.0f), Vector3f(960.0f, 1.0f, 960.0f));
        Block("Tower", kPictureBlock, Vector3f(-9500.0f, 40.0f, 480.0f), Vector3f(80.0f, 80.0f, 80.0f));
    }
    std::string PathOf(const std::string& name) const { return m_Folder + "/" + name + kWorldThumbnailExtension; }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
    static std::set<InstanceID> LiveGameObjects()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, objects, false);
        std::set<InstanceID> ids;
        for (Object* object : objects)
            ids.insert(object->GetInstanceID());
        return ids;
    }
    static std::set<InstanceID> LiveRenderTextures()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindAllDerivedObjects(RenderTexture::kClassID, objects, false);
        std::set<InstanceID> ids;
        for (Object* object : objects)
            ids.insert(object->GetInstanceID());
        return ids;
    }

    std::string m_Folder;
    Shader* m_Colour = nullptr;
    Mesh* m_Cube = nullptr;
    GameObject_Instance* m_SessionHolder = nullptr;
    GameSession_Instance* m_Session = nullptr;
    GameObject_Instance* m_EditorHolder = nullptr;
    WorldEditor_Instance* m_Editor = nullptr;
    GameObject* m_Prefabs = nullptr;
    GameObject* m_Rig = nullptr;
    GameObject* m_Pivot = nullptr;
    GameObject* m_RigCamera = nullptr;
};

TEST_P(WorldEditorPicturesGLES, SavingALeavesThePictureAndTheThumbnailBesideTheWorld)
{
    MakeBoardScene();
    const std::set<InstanceID> objectsBefore = LiveGameObjects();
    const std::set<InstanceID> targetsBefore = LiveRenderTextures();

    WorldEditor_RenderWorldPicture(m_Editor, Game::Text("Canyon"), Game::Text(m_Folder), nullptr);

    struct Written
    {
        std::string name;
        int32_t width, height;
    };
    for (const Written& file : {Written{"Canyon", 800, 600}, Written{std::string("Canyon") + kEditorWorldThumbnailSuffix, 128, 128}})
    {
        SCOPED_TRACE(file.name);
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(glestest::ReadPNGBottomUp(PathOf(file.name), file.width, file.height, pixels)) << "no " << file.width << " x " << file.height << " PNG";
        // The view from the rig: the block, the board's ground and the sky behind, not one flat colour.
        const size_t all = size_t(file.width) * size_t(file.height);
        const size_t block = CountNear(pixels, kPictureBlock), ground = CountNear(pixels, kPictureGround), sky = CountNear(pixels, kPictureBackground);
        EXPECT_GT(block, 0u);
        EXPECT_GT(ground, all / 10);
        EXPECT_GT(sky, 0u);
        EXPECT_LT(std::max({block, ground, sky}), all);
    }
    // The rig went with its camera and props, and the targets with it.
    EXPECT_EQ(LiveGameObjects(), objectsBefore);
    EXPECT_EQ(LiveRenderTextures(), targetsBefore);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(LoggedWith("WorldEditor:"), 0u);
}

TEST_P(WorldEditorPicturesGLES, NoPictureIsMadeForTheOfficialFolderOrWithoutTheRigCamera)
{
    MakeBoardScene();
    const std::string official = m_Folder + "/" + kBuiltInWorldsFolder;
    ASSERT_EQ(mkdir(official.c_str(), 0700), 0);

    WorldEditor_RenderWorldPicture(m_Editor, Game::Text("Canyon"), Game::Text(official), nullptr);
    for (const char* suffix : {"", kEditorWorldThumbnailSuffix})
        EXPECT_FALSE(Exists(official + "/Canyon" + suffix + kWorldThumbnailExtension)) << suffix;
    EXPECT_EQ(LoggedWith(kEditorNoRigCameraMessage), 0u);

    // A rig whose camera child is missing: the fixed message, neither file, no rig left behind.
    DestroyObjectHighLevel(m_RigCamera);
    m_RigCamera = nullptr;
    const std::set<InstanceID> withoutCamera = LiveGameObjects();
    WorldEditor_RenderWorldPicture(m_Editor, Game::Text("Canyon"), Game::Text(m_Folder), nullptr);
    for (const char* suffix : {"", kEditorWorldThumbnailSuffix})
        EXPECT_FALSE(Exists(m_Folder + "/Canyon" + suffix + kWorldThumbnailExtension)) << suffix;
    EXPECT_EQ(LoggedWith(kEditorNoRigCameraMessage), 1u);
    EXPECT_EQ(WorldEditor_RenderThumbnail(m_Editor, Script(*m_Rig), Vector3{0, 0, 0}, nullptr), nullptr);
    EXPECT_EQ(LoggedWith(kEditorNoRigCameraMessage), 2u);
    EXPECT_EQ(m_Editor->thumbnailTarget, nullptr);
    EXPECT_EQ(LiveGameObjects(), withoutCamera);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_P(WorldEditorPicturesGLES, APictureThatCannotBeWrittenIsLoggedAndCleanedUp)
{
    MakeBoardScene();
    const std::set<InstanceID> objectsBefore = LiveGameObjects();
    SetWorldFileWriter(&PictureWriterFails);
    WorldEditor_RenderWorldPicture(m_Editor, Game::Text("Canyon"), Game::Text(m_Folder), nullptr);
    EXPECT_EQ(LoggedWith(kEditorPictureFailedMessage), 2u);
    EXPECT_FALSE(Exists(PathOf("Canyon")));
    EXPECT_EQ(LiveGameObjects(), objectsBefore);
}

TEST_P(WorldEditorPicturesGLES, AThumbnailFramesTheObjectOnTheRigBackground)
{
    GameObject& prefab = Block("Crate", kPictureBlock, Vector3f(300.0f, 0.0f, 0.0f), Vector3f(6.0f, 6.0f, 6.0f), m_Prefabs);
    const std::set<InstanceID> objectsBefore = LiveGameObjects();
    const std::set<InstanceID> targetsBefore = LiveRenderTextures();

    Object_Instance* texture = WorldEditor_RenderThumbnail(m_Editor, Script(prefab), Vector3{0, 0, 0}, nullptr);

    ASSERT_TRUE(WidgetKit::Alive(texture));
    auto& native = *static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(texture)));
    m_Textures.push_back(&native);
    ASSERT_EQ(native.GetStoredWidth(), kEditorThumbnailSize);
    ASSERT_EQ(native.GetStoredHeight(), kEditorThumbnailSize);
    EXPECT_EQ(native.GetStoredFormat(), kTexFormatARGB32);
    EXPECT_NE(native.GetCreationFlags() & Texture2D::kMipMapsWanted, 0);
    // The object fills the middle; the corners show the rig camera's background.
    ColorRGBA32 middle, corner;
    ASSERT_TRUE(native.GetPixels32(kEditorThumbnailSize / 2, kEditorThumbnailSize / 2, 1, 1, 0, &middle));
    ASSERT_TRUE(native.GetPixels32(1, 1, 1, 1, 0, &corner));
    EXPECT_EQ(std::vector<int>({middle.r, middle.g, middle.b}), std::vector<int>({255, 0, 0}));
    EXPECT_EQ(std::vector<int>({corner.r, corner.g, corner.b}), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(m_Editor->thumbnailTarget, nullptr);
    EXPECT_EQ(LiveGameObjects(), objectsBefore);
    EXPECT_EQ(LiveRenderTextures(), targetsBefore);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST_P(WorldEditorPicturesGLES, AThumbnailShowsTheObjectTurnedByItsPrefabRotation)
{
    // A long thin bar: lying along x it crosses the picture, turned a quarter about z it stands up.
    struct Case
    {
        const char* name;
        float turnDegrees;
        bool across;
    };
    const int32_t middle = kEditorThumbnailSize / 2, aside = 35;
    for (const Case& c : {Case{"lying", 0.0f, true}, Case{"turned a quarter", 90.0f, false}})
    {
        SCOPED_TRACE(c.name);
        GameObject& bar = Block("Bar", kPictureBlock, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(12.0f, 1.0f, 1.0f), m_Prefabs);
        bar.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, c.turnDegrees * kEditorDegreesToRadians), kOrderZXY));
        Object_Instance* texture = WorldEditor_RenderThumbnail(m_Editor, Script(bar), Vector3{0, 0, 0}, nullptr);
        ASSERT_TRUE(WidgetKit::Alive(texture));
        auto& native = *static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(texture)));
        m_Textures.push_back(&native);
        ColorRGBA32 side, above;
        ASSERT_TRUE(native.GetPixels32(middle + aside, middle, 1, 1, 0, &side));
        ASSERT_TRUE(native.GetPixels32(middle, middle + aside, 1, 1, 0, &above));
        EXPECT_EQ(side.r == 255 && side.b == 0, c.across);
        EXPECT_EQ(above.r == 255 && above.b == 0, !c.across);
    }
}

TEST_P(WorldEditorPicturesGLES, FramingPutsThePivotOnTheBoundsAndBacksOffByTheirSize)
{
    // The camera's distance: |extents| x factor / sin(field of view), the renderers that frame.
    const float s = std::sin(60.0f * kEditorDegreesToRadians);
    struct Case
    {
        const char* name;
        float edge;  // 0: no renderer
        bool enabled;
        float expectedZ;
        Vector3f expectedPivot;
    };
    const float half = std::sqrt(3.0f) * 0.5f;
    const Case cases[] = {
        {"no renderer: on the pivot", 0.0f, true, 0.0f, Vector3f(10, 20, 30)},
        {"a disabled renderer frames nothing", 2.0f, false, 0.0f, Vector3f(10, 20, 30)},
        {"edge 2", 2.0f, true, -(2.0f * half * 2.0f / s), Vector3f(10, 21, 30)},
        {"edge 4: twice as far", 4.0f, true, -(4.0f * half * 2.0f / s), Vector3f(10, 22, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& root = NewGameObject("Framed");
        root.GetTransform().SetPosition(Vector3f(10, 20, 30));
        if (c.edge > 0.0f)
        {
            GameObject& part = Block("Part", kPictureBlock, Vector3f(10, 20 + c.edge * 0.5f, 30), Vector3f(c.edge, c.edge, c.edge), &root);
            part.QueryComponent<MeshRenderer>()->SetEnabled(c.enabled);
        }
        GameObject& pivot = NewGameObject("Pivot");
        static const char* const kWithCamera[] = {"Transform", "Camera", nullptr};
        GameObject& lens = Child("Lens", pivot, kWithCamera);
        Camera* camera = lens.QueryComponent<Camera>();
        camera->SetFieldOfView(60.0f);
        WorldEditor_FrameObject(nullptr, Script(root), static_cast<Component_Instance*>(ScriptObject(camera)), 2.0f, nullptr);
        const Vector3f at = pivot.GetTransform().GetPosition();
        EXPECT_NEAR(at.x, c.expectedPivot.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expectedPivot.y, 1e-3f);
        EXPECT_NEAR(at.z, c.expectedPivot.z, 1e-3f);
        const Vector3f local = lens.GetTransform().GetLocalPosition();
        EXPECT_NEAR(local.z, c.expectedZ, 1e-3f);
        EXPECT_EQ(local.x, 0.0f);
        EXPECT_EQ(local.y, 0.0f);
    }
}

TEST_P(WorldEditorPicturesGLES, TheCraftPreviewHangsTheRigCameraOnTheCraftMount)
{
    GameObject& craft = Child("Craft", *m_Prefabs);
    Child(kCraftModelChildName, craft);
    Child(kCraftCameraMountName, craft);
    AddComponent(craft, MonoBehaviour::kClassID, &PlayerCraft_Class, nullptr);
    m_Session->craftPrefabs = NewManagedArray(ArrayClassOf(&GameObject_Class), 1);
    ArrayStoreReference(m_Session->craftPrefabs, 0, Script(craft));
    m_Editor->world = NewWorldData();
    CraftSettings_Instance* settings = m_Editor->world->craft;
    ASSERT_NE(settings, nullptr);

    // Without a preview craft the scale only goes into the settings.
    WorldEditor_SetCraftScale(m_Editor, 0.5f, nullptr);
    EXPECT_EQ(settings->player_scale, 0.5f);

    WorldEditor_SetupCraftPreview(m_Editor, nullptr);
    ASSERT_TRUE(WidgetKit::Alive(m_Editor->previewTarget));
    EXPECT_EQ(RenderTexture_get_width(m_Editor->previewTarget, nullptr), kEditorPreviewWidth);
    EXPECT_EQ(RenderTexture_get_height(m_Editor->previewTarget, nullptr), kEditorPreviewHeight);
    ASSERT_TRUE(WidgetKit::Alive(m_Editor->previewRig));
    ASSERT_TRUE(WidgetKit::Alive(m_Editor->previewCraft));
    Transform_Instance* craftCopy = WidgetKit::TransformOf(m_Editor->previewCraft);
    EXPECT_EQ(Transform_get_parent(craftCopy, nullptr), WidgetKit::TransformOf(m_Editor->previewRig));
    Transform_Instance* copyMount = Transform_Find(craftCopy, Game::Text(kCraftCameraMountName), nullptr);
    ASSERT_NE(copyMount, nullptr);
    // The mount posed from the settings, the camera on it at its origin, rendering into the target.
    const Vector3 offset = Vector3Data_ToVector3(settings->cameraOffset, nullptr);
    const Vector3 mountAt = Transform_get_localPosition(copyMount, nullptr);
    EXPECT_EQ(std::vector<float>({mountAt.x, mountAt.y, mountAt.z}), std::vector<float>({offset.x, offset.y, offset.z}));
    ASSERT_EQ(Transform_get_childCount(copyMount, nullptr), 1);
    Transform_Instance* lens = Transform_GetChild(copyMount, 0, nullptr);
    EXPECT_EQ(Game::Utf8(Object_get_name(lens, nullptr)), kEditorRigCameraName);
    const Vector3 lensAt = Transform_get_localPosition(lens, nullptr);
    EXPECT_EQ(std::vector<float>({lensAt.x, lensAt.y, lensAt.z}), std::vector<float>({0.0f, 0.0f, 0.0f}));
    auto* camera = WidgetKit::FindComponent<Camera_Instance>(Component_get_gameObject(lens, nullptr), &Camera_Class);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera_get_targetTexture(camera, nullptr), m_Editor->previewTarget);

    // An edited offset shows at the next pose; the scale reaches the model (twice the clamped value).
    settings->cameraOffset = Vector3Data_FromVector3(nullptr, Vector3{1.0f, 2.0f, -3.0f}, nullptr);
    WorldEditor_PoseCraftPreview(m_Editor, nullptr);
    const Vector3 moved = Transform_get_localPosition(copyMount, nullptr);
    EXPECT_EQ(std::vector<float>({moved.x, moved.y, moved.z}), std::vector<float>({1.0f, 2.0f, -3.0f}));
    WorldEditor_SetCraftScale(m_Editor, 9.0f, nullptr);
    EXPECT_EQ(settings->player_scale, 9.0f);
    const Vector3 scale = Transform_get_localScale(Transform_Find(craftCopy, Game::Text(kCraftModelChildName), nullptr), nullptr);
    EXPECT_EQ(scale.x, 10.0f);

    WorldEditor_ReleaseCraftPreview(m_Editor, nullptr);
    EXPECT_EQ(m_Editor->previewTarget, nullptr);
    EXPECT_EQ(m_Editor->previewRig, nullptr);
    EXPECT_EQ(m_Editor->previewCraft, nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // The end of editing with no preview open has nothing to release.
    WorldEditor_ReleasePreviewTarget(m_Editor, nullptr);
    EXPECT_EQ(LoggedWith("WorldEditor:"), 0u);
    // The camera let go of the target before it went.
    EXPECT_EQ(LoggedWith("Releasing render texture"), 0u);
}

TEST_P(WorldEditorPicturesGLES, RotatingThePivotTurnsAboutTheWorldUpThenItsOwnSide)
{
    struct Case
    {
        float yaw, pitch;
    };
    for (const Case c : {Case{90.0f, 0.0f}, Case{0.0f, 30.0f}, Case{45.0f, -20.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.yaw << ", " << c.pitch);
        GameObject& pivot = NewGameObject("Pivot");
        GameObject& held = Child("Held", pivot);
        WorldEditor_RotatePivot(nullptr, Script(held), c.yaw, c.pitch, nullptr);
        const Quaternionf got = pivot.GetTransform().GetRotation();
        const Quaternion want = Quaternion_Euler(nullptr, c.pitch, c.yaw, 0.0f, nullptr);
        // q and -q are one rotation.
        const float dot = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w;
        EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
    }
}
INSTANTIATE_TEST_SUITE_P(API, WorldEditorPicturesGLES, testing::Values(3));
}
