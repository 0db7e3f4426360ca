#include "tests/Physics/PhysicsTestSupport.h"
#include <algorithm>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "ScriptApi/EngineScriptImage.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "Tools/ContentBuilder/PhysicsContent.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
std::vector<std::string> s_Log;
const char* NameOf(Component* component)
{
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetName() : "null";
}

void LogMessage(Component* receiver, int messageID, MessageData& data)
{
    const MessageHandlerTable& table = GetMessageHandlerTable();
    std::string argument = "null";
    if (data.type == kClassID_Collider)
        argument = NameOf(data.GetObject<Component>());
    else if (data.type == 100004)
    {
        const CollisionEvent* event = data.GetObject<CollisionEvent>();
        argument = NameOf(event->colliders[1 - event->side]);
        argument += "/" + std::to_string(event->points.size());
    }
    s_Log.push_back(std::string(table.GetMessageName(messageID)) + ":" + NameOf(receiver) + ":" + argument);
    PhysicsProbe* probe = static_cast<PhysicsProbe*>(receiver);
    if (probe->onMessage)
        probe->onMessage(*probe, table.GetMessageName(messageID));
}

class PhysicsTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        // New colliders fit the renderers and take the mesh filters of their game objects.
        VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        RegisterMonoBehaviourClasses();
        RegisterClassCallbacks(PhysicsProbe::kClassID, &PhysicsProbe::RegisterClass, &PhysicsProbe::InitializeClass, nullptr, nullptr);
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());

        // The engine's script assembly and the tests' scripts over the managed runtime, with the
        // engine's own internal calls, as the player starts them.
        ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&PhysicsTestScriptImage()}));
        RegisterPhysicsInternalCalls();
        // The physics module's IPhysics, as the player's engine start publishes it.
        RegisterPhysicsModule(m_Modules);
        m_Modules.moduleStart.Invoke();
    }
    void TearDown() override
    {
        m_Modules.moduleStop.Invoke();
        ManagedRuntimeShutdown();
    }

private:
    EngineModuleCallbacks m_Modules;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsTestEnvironment);
} // namespace

void PhysicsProbe::InitializeClass()
{
    const MessageIdentifier* messages[] = {&kMsgOnTriggerEnter, &kMsgOnTriggerStay, &kMsgOnTriggerExit,
                                           &kMsgOnCollisionEnter, &kMsgOnCollisionStay, &kMsgOnCollisionExit};
    for (const MessageIdentifier* message : messages)
        RegisterMessageHandler(kClassID, *message, &LogMessage, 0);
}

std::vector<std::string>& PhysicsLog() { return s_Log; }

int CountMessages(const LogCapture& log, const std::string& text)
{
    int n = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.message.find(text) != std::string::npos)
            ++n;
    return n;
}

PhysicsWorld::PhysicsWorld(PhysicsKit::SceneBackend backend)
{
    PhysicsManager::CleanupPhysics();
    PhysicsManager::SetSceneBackend(backend);
    PhysicsManager::InitializePhysics();
    m_Manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
    SetManagerInContext(kPhysicsManager, m_Manager);
    s_Log.clear();
}

PhysicsWorld::~PhysicsWorld()
{
    for (size_t i = m_Objects.size(); i-- > 0;)
        if (m_Objects[i] != nullptr)
            DestroyObjectHighLevel(m_Objects[i]);
    for (Mesh* mesh : m_Meshes)
        Object::DeleteObject(mesh);
    SetManagerInContext(kPhysicsManager, nullptr);
    Object::DeleteObject(m_Manager);
    PhysicsManager::CleanupPhysics();
    PhysicsManager::SetSceneBackend(PhysicsKit::kSceneRigidBodyWorld);
}

GameObject& PhysicsWorld::NewObject(const char* name, const Vector3f& position, uint32_t interest)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
    go.GetTransform().SetPosition(position);
    PhysicsProbe& probe = Add<PhysicsProbe>(go);
    probe.interest = interest;
    go.UpdateSupportedMessages();
    m_Objects.push_back(&go);
    return go;
}

Component& PhysicsWorld::AddComponentOfClass(GameObject& go, int classID)
{
    EngineString error;
    Component* component = AddComponent(go, classID, nullptr, &error);
    EXPECT_NE(component, nullptr) << error.c_str();
    return *component;
}

BoxCollider& PhysicsWorld::AddBox(GameObject& go, const Vector3f& size, bool trigger)
{
    BoxCollider& box = Add<BoxCollider>(go);
    box.SetIsTrigger(trigger);
    box.SetSize(size);
    return box;
}

Mesh& PhysicsWorld::NewMesh(const std::vector<Vector3f>& vertices, const std::vector<std::vector<uint16_t>>& submeshes,
                            const std::vector<MeshTopology>& topologies, bool readable)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
    mesh->SetDefaultValues();
    mesh->SetName("TestMesh");
    mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
    mesh->SetSubMeshCount(uint32_t(submeshes.size()), false);
    for (size_t i = 0; i < submeshes.size(); ++i)
    {
        const MeshTopology topology = i < topologies.size() ? topologies[i] : kMeshTopologyTriangles;
        mesh->SetIndices(submeshes[i].data(), uint32_t(submeshes[i].size()), uint32_t(i), topology, Mesh::kIndices16Bit);
    }
    mesh->SetIsReadable(readable);
    m_Meshes.push_back(mesh);
    return *mesh;
}

Mesh& PhysicsWorld::NewFloorMesh(float size, int cells)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> triangles;
    PhysicsTestScene::FloorGrid(size, cells, vertices, triangles);
    return NewMesh(vertices, {triangles});
}

void PhysicsWorld::DeleteMesh(Mesh& mesh)
{
    m_Meshes.erase(std::remove(m_Meshes.begin(), m_Meshes.end(), &mesh), m_Meshes.end());
    DestroyObjectHighLevel(&mesh);
}

MeshCollider& PhysicsWorld::AddMeshCollider(GameObject& go, Mesh& mesh, bool convex)
{
    MeshCollider& collider = Add<MeshCollider>(go);
    collider.SetConvex(convex);
    collider.SetSharedMesh(mesh.GetInstanceID());
    return collider;
}

void PhysicsWorld::Step(int count)
{
    for (int i = 0; i < count; ++i)
        m_Manager->FixedUpdate();
}

void PhysicsWorld::Destroy(GameObject& go)
{
    for (GameObject*& known : m_Objects)
        if (known == &go)
            known = nullptr;
    DestroyObjectHighLevel(&go);
}
