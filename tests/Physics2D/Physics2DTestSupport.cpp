#include "tests/Physics2D/Physics2DTestSupport.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DClassList.h"
#include "Runtime/Physics2D/Physics2DInternalCalls.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DScriptClasses.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
std::vector<Physics2DLogEntry> s_Log;

const char* NameOf(const Component* component)
{
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObjectPtr()->GetName() : "null";
}

void LogMessage(Component* receiver, int messageID, MessageData& data)
{
    Physics2DLogEntry entry;
    std::string argument = "null";
    if (data.type == kClassID_Collider2D)
        argument = NameOf(data.GetObject<Component>());
    else if (data.type == 100007)
    {
        const ContactPair2D& record = *data.GetObject<ContactPair2D>();
        argument = NameOf(record.perspective != 0 ? record.colliderB : record.colliderA);
        auto* collision = reinterpret_cast<ScriptingCollision2D*>(GetIPhysics2D()->ConvertContactToScript(record));
        if (collision != nullptr && collision->contacts != nullptr)
            for (int32_t i = 0; i < collision->contacts->GetLength(); ++i)
                entry.normals.push_back(static_cast<ScriptingContactPoint2D*>(ScriptingArrayElementPtr(collision->contacts, i, sizeof(ScriptingContactPoint2D)))->normal);
    }
    entry.text = std::string(GetMessageHandlerTable().GetMessageName(messageID)) + ":" + NameOf(receiver) + ":" + argument;
    s_Log.push_back(entry);
}

class Physics2DTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        VEXEL_PHYSICS2D_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        // A new box fits the bounds of its game object's renderer.
        VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
        VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        RegisterMonoBehaviourClasses();
        RegisterClassCallbacks(Physics2DProbe::kClassID, &Physics2DProbe::RegisterClass, &Physics2DProbe::InitializeClass, nullptr, nullptr);
        Object::InitializeAllClasses();
        // The module object first, as the player's engine start makes it before the class callbacks.
        RegisterPhysics2DModule(m_Modules);
        m_Modules.moduleStart.Invoke();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE));
        RegisterPhysics2DInternalCalls();
    }
    void TearDown() override
    {
        m_Modules.moduleStop.Invoke();
        ManagedRuntimeShutdown();
    }

private:
    EngineModuleCallbacks m_Modules;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new Physics2DTestEnvironment);
} // namespace

void Physics2DProbe::InitializeClass()
{
    const MessageIdentifier* messages[] = {&kMsgOnTriggerEnter2D, &kMsgOnTriggerStay2D, &kMsgOnTriggerExit2D,
                                           &kMsgOnCollisionEnter2D, &kMsgOnCollisionStay2D, &kMsgOnCollisionExit2D};
    for (const MessageIdentifier* message : messages)
        RegisterMessageHandler(kClassID, *message, &LogMessage, 0);
}

std::vector<Physics2DLogEntry>& Physics2DLog() { return s_Log; }

std::vector<std::string> Physics2DMessages(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const Physics2DLogEntry& entry : s_Log)
        if (entry.text.rfind(prefix, 0) == 0)
            out.push_back(entry.text);
    return out;
}

World2D::World2D()
{
    // Every test starts on a fresh world with default settings.
    Physics2DWorld::Destroy();
    Physics2DWorld::Create(Vector2f(0, -9.81f));
    m_Settings = static_cast<Physics2DSettings*>(Object::Produce(kClassID_Physics2DSettings, 0, kMemBaseObject, kRegisterLocking));
    m_Settings->SetDefaultValues();
    SetManagerInContext(kPhysics2DSettings, m_Settings);
    m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Time->SetDefaultValues();
    m_Time->SetFixedDeltaTime(0.02f);
    SetManagerInContext(kTimeManager, m_Time);
    s_Log.clear();
}

World2D::~World2D()
{
    for (size_t i = m_Objects.size(); i-- > 0;)
        if (Object* object = IDToPointer(m_Objects[i]))
            DestroyObjectHighLevel(object);
    SetManagerInContext(kPhysics2DSettings, nullptr);
    SetManagerInContext(kTimeManager, nullptr);
    Object::DeleteObject(m_Settings);
    Object::DeleteObject(m_Time);
    s_Log.clear();
}

GameObject& World2D::NewObject(const char* name, const Vector3f& position, GameObject* parent)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
    if (parent != nullptr)
        go.GetTransform().SetParent(&parent->GetTransform());
    go.GetTransform().SetPosition(position);
    EngineString error;
    EXPECT_NE(AddComponent(go, Physics2DProbe::kClassID, nullptr, &error), nullptr) << error.c_str();
    m_Objects.push_back(go.GetInstanceID());
    return go;
}

BoxCollider2D& World2D::AddBox(GameObject& go, const Vector2f& size, bool trigger)
{
    EngineString error;
    auto* box = static_cast<BoxCollider2D*>(AddComponent(go, BoxCollider2D::kClassID, nullptr, &error));
    EXPECT_NE(box, nullptr) << error.c_str();
    box->SetIsTrigger(trigger);
    box->SetSize(size);
    return *box;
}

Rigidbody2D& World2D::AddBody(GameObject& go)
{
    EngineString error;
    auto* body = static_cast<Rigidbody2D*>(AddComponent(go, Rigidbody2D::kClassID, nullptr, &error));
    EXPECT_NE(body, nullptr) << error.c_str();
    return *body;
}

void World2D::Step(int count)
{
    for (int i = 0; i < count; ++i)
        GetIPhysics2D()->FixedUpdate();
}

void World2D::Destroy(GameObject& go) { DestroyObjectHighLevel(&go); }
