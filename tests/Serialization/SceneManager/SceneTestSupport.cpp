#include "tests/Serialization/SceneManager/SceneTestSupport.h"
#include <cstring>
#include <optional>
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Serialization/Common/LogCapture.h"

using scene_test::SceneProbe;

namespace
{
    void RecordLevelLoaded(Component* receiver, int, MessageData& data) { static_cast<SceneProbe*>(receiver)->levelsLoaded.push_back(data.GetInt()); }

    void RegisterSceneTestClasses()
    {
        SceneProbe::RegisterClass();
        RegisterStandInClasses<kClassID_RenderSettings>();
    }

    const char* const kTransformOnly[] = {"Transform", nullptr};
}

std::function<void(SceneProbe&)> SceneProbe::s_OnAwake;

void SceneProbe::InitializeClass() { RegisterMessageHandler(kClassID, kMsgOnLevelWasLoaded, &RecordLevelLoaded, kMessageParamInt); }

void SceneManagerTest::SetUpTestSuite()
{
    PersistentManagerTest::SetUpTestSuite();
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    if (Object::FindClassInfo(PreloadData::kClassID) == nullptr)
        RegisterPreloadDataClass();
    RegisterClassCallbacks(SceneProbe::kClassID, &RegisterSceneTestClasses, &SceneProbe::InitializeClass, nullptr, nullptr);
    Object::InitializeAllClasses();
    // This binary's environment numbers no messages; the scene loads send one.
    Object::CallInitializeClassCallbacks();
    Object::CallPostInitializeClassCallbacks();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    RegisterObjectTransfersOf<SceneProbe>();
    RegisterObjectTransfersOf<StandInClass<kClassID_RenderSettings>>();
}

void SceneManagerTest::SetUp()
{
    PersistentManagerTest::SetUp();
    Scenes().ClearDontDestroyOnLoadList();
}

void SceneManagerTest::TearDown()
{
    SceneProbe::s_OnAwake = nullptr;
    GetPreloadManager().WaitForAllOperations();
    RuntimeSceneManager& scenes = Scenes();
    while (scenes.GetSceneCount() != 0)
    {
        RuntimeScene* scene = scenes.GetSceneAt(0);
        scene->DestroyLevelGameManagers();
        scenes.RemoveScene(scene);
    }
    scenes.ClearDontDestroyOnLoadList();
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjects(GameObject::kClassID, gameObjects, false);
    for (Object* object : gameObjects)
    {
        GameObject* gameObject = static_cast<GameObject*>(object);
        if (IDToPointer(object->GetInstanceID()) == object &&
            (gameObject->GetTransformPtr() == nullptr || gameObject->GetTransformPtr()->GetParent() == nullptr))
            DestroyObjectHighLevel(gameObject, 0);
    }
    if (m_BuildSettings != nullptr)
    {
        Object::DeleteObject(m_BuildSettings);
        m_BuildSettings = nullptr;
    }
    for (int slot = kSceneSettings; slot < kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
    PersistentManagerTest::TearDown();
}

GameObject& SceneManagerTest::NewRoot(const char* name) { return CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly); }

void SceneManagerTest::WriteScene(const std::string& name, const std::vector<SceneNode>& nodes, const std::vector<Object*>& extra)
{
    std::vector<GameObject*> gameObjects;
    for (const SceneNode& node : nodes)
    {
        GameObject& gameObject = NewRoot(node.name.c_str());
        if (node.parent >= 0)
            gameObject.GetTransform().SetParent(gameObjects[size_t(node.parent)]->GetTransformPtr());
        gameObjects.push_back(&gameObject);
    }
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (!nodes[i].probe)
            continue;
        SceneProbe* probe = static_cast<SceneProbe*>(AddComponent(*gameObjects[i], SceneProbe::kClassID, nullptr, nullptr));
        if (nodes[i].refNode >= 0)
            probe->m_Ref = PPtr<Object>(gameObjects[size_t(nodes[i].refNode)]);
        else if (nodes[i].refExtra >= 0)
            probe->m_Ref = PPtr<Object>(extra[size_t(nodes[i].refExtra)]);
    }
    SerializedFileWriter writer(TestIdentifiers(), PathOf(name), true);
    writer.SetSceneFile(true);
    int64_t pathID = 1;
    for (GameObject* gameObject : gameObjects)
    {
        writer.AddObject(*gameObject, pathID++);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            writer.AddObject(gameObject->GetComponentAtIndex(i), pathID++);
    }
    for (Object* object : extra)
        writer.AddObject(*object, pathID++);
    EXPECT_TRUE(writer.WriteToFile(PathOf(name).c_str()));
    // Destroying a root frees its children: the roots are told by their nodes, not by the objects.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent < 0)
            DestroyObjectHighLevel(gameObjects[i], 0);
    for (Object* object : extra)
        Object::DeleteObject(object);
}

BuildSettings& SceneManagerTest::InstallBuildSettings(const std::vector<std::string>& scenes)
{
    m_BuildSettings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    for (const std::string& scene : scenes)
        m_BuildSettings->scenes.push_back(scene.c_str());
    m_BuildSettings->AwakeAfterLoad(0);
    SetManagerInContext(kBuildSettings, m_BuildSettings);
    return *m_BuildSettings;
}

RuntimeScene* SceneManagerTest::LoadNow(const std::string& file, int buildIndex, int mode, std::string* printed)
{
    RuntimeScene* scene = nullptr;
    const std::string path = PathOf(file);
    // Only one capture of the output can run at a time; callers may hold their own.
    std::optional<LogCapture> log;
    if (printed != nullptr)
        log.emplace();
    LoadSceneOperation* operation = Scenes().LoadSceneAsync(path.c_str(), path.c_str(), "", nullptr, buildIndex, mode, false, &scene);
    GetPreloadManager().WaitForAllOperations();
    if (printed != nullptr)
        *printed = log->Finish();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    return scene;
}

std::string SceneManagerTest::UnexpectedOutput(const std::string& printed)
{
    static const char* const kExpected[] = {"UnloadTime: ", "Unloading ", "Total: "};
    std::string unexpected;
    size_t start = 0;
    while (start < printed.size())
    {
        size_t end = printed.find('\n', start);
        if (end == std::string::npos)
            end = printed.size();
        const std::string line = printed.substr(start, end - start);
        start = end + 1;
        bool expected = line.empty();
        for (const char* prefix : kExpected)
            expected = expected || line.rfind(prefix, 0) == 0;
        if (!expected)
            unexpected += line + "\n";
    }
    return unexpected;
}

std::vector<GameObject*> SceneManagerTest::RootsOf(const RuntimeScene& scene)
{
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < scene.GetRootCount(); ++i)
        roots.push_back(scene.GetRoot(i)->GetGameObjectPtr());
    return roots;
}

GameObject* SceneManagerTest::OnlyRootWithChild(const RuntimeScene& scene, const char* root, const char* child)
{
    GameObject* rootObject = FindGameObject(root);
    GameObject* childObject = FindGameObject(child);
    if (rootObject == nullptr || childObject == nullptr)
    {
        ADD_FAILURE() << "missing " << (rootObject == nullptr ? root : child);
        return nullptr;
    }
    EXPECT_EQ(std::vector<GameObject*>{rootObject}, RootsOf(scene));
    EXPECT_EQ(rootObject->GetTransformPtr(), childObject->GetTransform().GetParent());
    return rootObject;
}

GameObject* SceneManagerTest::FindGameObject(const char* name)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjects(GameObject::kClassID, gameObjects, false);
    for (Object* object : gameObjects)
        if (std::strcmp(object->GetName(), name) == 0)
            return static_cast<GameObject*>(object);
    return nullptr;
}

std::vector<SceneProbe*> SceneManagerTest::Probes()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindAllDerivedObjects(SceneProbe::kClassID, objects, true);
    std::vector<SceneProbe*> probes;
    for (Object* object : objects)
        probes.push_back(static_cast<SceneProbe*>(object));
    return probes;
}
