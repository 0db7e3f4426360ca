#include "tests/Game/World/Editor/WorldEditorFixture.h"
#include <cstdlib>
#include "Game/Core/PatternGrid.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/SaveData.h"
#include "Game/Menus/MessageBox.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/PatternCell.h"
#include "Game/World/WorldDocument.h"
#include "Game/World/WorldFiles.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    Camera_Instance* s_EditorCamera = nullptr;
    Camera_Instance* EditorMainCamera() { return s_EditorCamera; }
    // Straight down onto the board: mouse x is the offset along world x, mouse y along world z.
    void EditorScreenRay(Camera_Instance*, Vector3* position, VexelEngine::Ray* result)
    {
        result->origin = Vector3{kEditorBoardX + position->x, 500.0f, position->y};
        result->direction = Vector3{0.0f, -1.0f, 0.0f};
    }
}

void WorldEditorFixture::SetUp()
{
    WorldBuilderFixture::SetUp();
    PhysicsManager::CleanupPhysics();
    PhysicsManager::InitializePhysics();
    m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
    SetManagerInContext(kPhysicsManager, m_Physics);
    m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
    m_Input->SetDefaultValues();
    SetManagerInContext(kInputManager, m_Input);
    // The controls, whose scroll axis zooms the board's camera.
    ControlsManager_Init(nullptr, nullptr);
    SaveData_Init(nullptr, nullptr);
    // The registry's material gives its main texture to the material palette.
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    for (int32_t i = 0; registry != nullptr && i < List_get_Count(registry->materials); ++i)
        static_cast<MaterialRegistryEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(registry->materials, i))->textureProperty = Text("_MainTex");
    // The first-run tip has been seen: only the test of the tip clears the flag.
    SaveData_SetInt(nullptr, Game::Text(kSaveKeyEditorHelpShown), 1, nullptr);
    const char* base = std::getenv("TEST_TMPDIR");
    m_Root = std::filesystem::path(base != nullptr ? base : "/tmp") / ("world-editor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(m_Root);
    std::filesystem::create_directories(m_Root / "worlds");
    WorldFiles_SetRootFolder(nullptr, Text(m_Root.string() + "/"), nullptr);

    m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(NewSceneObject("Session"), TypeFromHandle(&GameSession_Class), nullptr));
    Behaviour_set_enabled(m_Session, 0, nullptr);
    GameSessionStatics()->instance = m_Session;
    GameObject_Instance* board = NewSceneObject("BoardPrefab");
    GameObject_set_layer(board, kWorldLayer2, nullptr);
    auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(board, TypeFromHandle(&BoxCollider_Class), nullptr));
    BoxCollider_set_size(box, Vector3{962.0f, 1.0f, 962.0f}, nullptr);
    BoxCollider_set_center(box, Vector3{480.0f, -0.5f, 480.0f}, nullptr);
    m_Session->editorBoardPrefab = board;
    m_Session->markerPrefab = NewSceneObject("MarkerPrefab");
    m_Session->editorFallbackObject = NewSceneObject("FallbackPrefab");
    GameObject_SetActive(m_Session->markerPrefab, 0, nullptr);
    GameObject_SetActive(m_Session->editorFallbackObject, 0, nullptr);
    m_Session->playWorldObject = NewSceneObject("PlayWorld");
    // The menu root with its message box, for the prompts.
    GameObject_Instance* root = NewSceneObject(kMenuRootObjectName);
    m_Hub = static_cast<MenuHub_Instance*>(GameObject_AddComponent(root, TypeFromHandle(&MenuHub_Class), nullptr));
    GameObject_Instance* boxObject = NewSceneObject("EditorMessageBox");
    Transform_set_parent(WidgetKit::TransformOf(boxObject), WidgetKit::TransformOf(root), nullptr);
    m_Hub->messageBox = static_cast<MessageBox_Instance*>(GameObject_AddComponent(boxObject, TypeFromHandle(&MessageBox_Class), nullptr));
    GameObject_SetActive(boxObject, 0, nullptr);
    m_Session->menuRootObject = root;
    m_Session->menuHub = m_Hub;

    // The camera rig of thumbnails and previews: its pivot and camera child, rendering into render
    // textures of the texture library.
    // An earlier test's doubles of them are forgotten, so the calls resolve to these.
    RegisterTextureInternalCalls();
#define VEXEL_EDITOR_TEST_FORGET_CALL(Id, Function) VexelEngine::InternalCalls::Id::slot.store(nullptr);
    VEXEL_TEXTURE_INTERNAL_CALL_BINDINGS(VEXEL_EDITOR_TEST_FORGET_CALL)
#undef VEXEL_EDITOR_TEST_FORGET_CALL
    GameObject_Instance* rig = NewSceneObject("RigPrefab");
    GameObject_Instance* pivot = NewSceneObject(kEditorRigPivotName);
    Transform_set_parent(WidgetKit::TransformOf(pivot), WidgetKit::TransformOf(rig), nullptr);
    GameObject_Instance* lens = NewSceneObject(kEditorRigCameraName);
    Transform_set_parent(WidgetKit::TransformOf(lens), WidgetKit::TransformOf(pivot), nullptr);
    GameObject_AddComponent(lens, TypeFromHandle(&Camera_Class), nullptr);
    GameObject_SetActive(rig, 0, nullptr);
    m_Session->cameraRigPrefab = rig;

    GameObject_Instance* cameraObject = NewSceneObject("EditorCamera");
    s_EditorCamera = static_cast<Camera_Instance*>(GameObject_AddComponent(cameraObject, TypeFromHandle(&Camera_Class), nullptr));
    RegisterInternalCallDouble<InternalCalls::Camera_get_main>(&EditorMainCamera);
    RegisterInternalCallDouble<InternalCalls::Camera_INTERNAL_CALL_ScreenPointToRay>(&EditorScreenRay);

    m_Editor = static_cast<WorldEditor_Instance*>(GameObject_AddComponent(NewSceneObject("Editor"), TypeFromHandle(&WorldEditor_Class), nullptr));
    m_Editor->cameraControl = 1;
    // As the session holds the editor it opened.
    m_Session->worldEditor = m_Editor;
}

void WorldEditorFixture::TearDown()
{
    RegisterCameraInternalCalls();
    s_EditorCamera = nullptr;
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (WidgetKit::Alive(*it))
            Object_DestroyImmediate(nullptr, *it, nullptr);
    m_Made.clear();
    GameSessionStatics()->instance = nullptr;
    WorldBuilderFixture::TearDown();
    SetManagerInContext(kInputManager, nullptr);
    Object::DeleteObject(m_Input);
    SetManagerInContext(kPhysicsManager, nullptr);
    Object::DeleteObject(m_Physics);
    PhysicsManager::CleanupPhysics();
    std::filesystem::remove_all(m_Root);
}

GameObject_Instance* WorldEditorFixture::NewSceneObject(const char* name)
{
    auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(object, Text(name), nullptr);
    m_Made.push_back(object);
    return object;
}

ManagedString* WorldEditorFixture::Folder(const std::string& sub) const { return Text((m_Root / sub).string()); }

std::filesystem::path WorldEditorFixture::File(const std::string& sub, const std::string& name) const
{
    return m_Root / sub / (name + kWorldFileExtension);
}

WorldData_Instance* WorldEditorFixture::WriteWorld(const std::string& name, const std::string& folder, const std::vector<std::string>& definitions,
                                                   const std::vector<std::vector<std::pair<int32_t, int32_t>>>& patterns)
{
    WorldData_Instance* world = NewWorldData();
    world->world_name = Text(name);
    for (const std::string& id : definitions)
        AddDefinition(world, id.c_str(), kBuilderCubeA);
    List_Clear<ManagedObjectHeader*>(world->patterns->items);
    for (const auto& cells : patterns)
    {
        PatternData_Instance* pattern = NewPatternData();
        for (const auto& [index, objectIndex] : cells)
            List_Add<ManagedObjectHeader*>(pattern->cells, NewPatternCell(index, objectIndex));
        List_Add<ManagedObjectHeader*>(world->patterns->items, pattern);
    }
    std::filesystem::create_directories(m_Root / folder);
    EXPECT_EQ(WorldFiles_WriteWorld(nullptr, Text(name), Folder(folder), NewWorldDocument(world), nullptr), 1);
    return world;
}

WorldData_Instance* WorldEditorFixture::OpenEditor(const std::string& name, const std::string& folder)
{
    WorldEditor_Init(m_Editor, nullptr);
    EXPECT_EQ(WorldEditor_OpenWorld(m_Editor, Text(name), Folder(folder), nullptr, nullptr), 1);
    return m_Editor->world;
}

void WorldEditorFixture::MouseFrame(float x, float z, bool held, std::initializer_list<int32_t> keys)
{
    m_Input->NewInputFrame();
    m_Input->SetMousePosition(x, z);
    m_Input->SetKeyState(kFirstMouseButtonKey, held);
    for (int32_t key : keys)
        m_Input->SetKeyState(key, true);
    RunFrame();
    for (int32_t key : keys)
        m_Input->SetKeyState(key, false);
}

std::vector<int32_t> WorldEditorFixture::PlacedCells() const
{
    std::vector<int32_t> cells;
    if (m_Editor->placed == nullptr)
        return cells;
    for (int32_t i = 0; i < int32_t(m_Editor->placed->GetLength()); ++i)
        if (WidgetKit::Alive(ArrayElement<GameObject_Instance*>(m_Editor->placed, i)))
            cells.push_back(i);
    return cells;
}

std::vector<std::pair<int32_t, int32_t>> WorldEditorFixture::Cells(int32_t pattern) const
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    auto* data = static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(m_Editor->patternSet->items, pattern));
    for (int32_t i = 0; i < List_get_Count(data->cells); ++i)
    {
        auto* cell = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(data->cells, i));
        cells.emplace_back(cell->index, cell->objectIndex);
    }
    return cells;
}
