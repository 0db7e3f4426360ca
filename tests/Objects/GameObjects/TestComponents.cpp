#include "tests/Objects/GameObjects/TestComponents.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"

std::vector<std::string>& TestEvents()
{
    static std::vector<std::string> events;
    return events;
}

namespace
{
    void Record(TestProbe& probe, const char* message)
    {
        TestEvents().push_back(std::string(message) + ":" + probe.tag);
        if (probe.onMessage)
            probe.onMessage(probe, message);
    }

    template<const char* Name>
    void ProbeHandler(Component* receiver, int, MessageData&)
    {
        Record(*static_cast<TestProbe*>(receiver), Name);
    }

    constexpr char kTransformChanged[] = "OnTransformChanged";
    constexpr char kDidAdd[] = "OnDidAddComponent";
    constexpr char kDidRemove[] = "OnDidRemoveComponent";
    constexpr char kLayers[] = "OnLayersChanged";
    constexpr char kParentChanged[] = "OnTransformParentChanged";
    constexpr char kDimensions[] = "OnRectTransformDimensionsChange";

    void TransformChangedProbe(Component* receiver, int, MessageData& data)
    {
        TestProbe& probe = *static_cast<TestProbe*>(receiver);
        TestEvents().push_back(std::string(kTransformChanged) + ":" + probe.tag + ":" + std::to_string(data.GetInt()));
        if (probe.onMessage)
            probe.onMessage(probe, kTransformChanged);
    }

    void ColliderLayersChanged(Component* receiver, int, MessageData&)
    {
        TestEvents().push_back(std::string("Collider.OnLayersChanged:") + Object::GetClassName(*receiver));
    }
    void InitializeCollider() { RegisterMessageHandler(kClassID_Collider, kMsgOnLayersChanged, &ColliderLayersChanged, 0); }
}

void TestProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &TransformChangedProbe, kMessageParamInt);
    RegisterMessageHandler(kClassID, kMsgOnDidAddComponent, &ProbeHandler<kDidAdd>, Component::kClassID);
    RegisterMessageHandler(kClassID, kMsgOnDidRemoveComponent, &ProbeHandler<kDidRemove>, Component::kClassID);
    RegisterMessageHandler(kClassID, kMsgOnLayersChanged, &ProbeHandler<kLayers>, 0);
    RegisterMessageHandler(kClassID, kMsgOnTransformParentChanged, &ProbeHandler<kParentChanged>, 0);
    RegisterMessageHandler(kClassID, kMsgOnRectTransformDimensionsChange, &ProbeHandler<kDimensions>, 0);
}

void TestProbe::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    ++awakeCount;
    TestEvents().push_back("awake:" + tag + ":" + std::to_string(mode));
}

void TestProbe::Deactivate(int mode)
{
    Super::Deactivate(mode);
    TestEvents().push_back("deactivate:" + tag);
    if (onMessage)
        onMessage(*this, "Deactivate");
}

void TestUpdater::Update()
{
    TestEvents().push_back("update:" + tag);
    if (onUpdate)
        onUpdate();
}

void TestUpdater::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    TestEvents().push_back("awake:" + tag + ":" + std::to_string(mode));
}

void TestMismatchedHandler::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnParticleCollision, &ProbeHandler<kDidAdd>, Component::kClassID);
}

void RegisterComponentStandIns()
{
    RegisterStandInClasses<kClassID_Renderer, kClassID_MeshRenderer, kClassID_MeshFilter, kClassID_TextMesh, kClassID_Camera,
                           kClassID_FlareLayer, kClassID_Light, kClassID_AudioBehaviour, kClassID_AudioSource,
                           kClassID_MonoBehaviour, kClassID_Rigidbody2D, kClassID_Collider, kClassID_BoxCollider,
                           kClassID_SphereCollider>();
}

void RegisterTestComponentClasses()
{
    // The stand-ins register after every linked class, from the environment's last callback.
    RegisterClassCallbacks(kClassID_Collider, nullptr, &InitializeCollider, nullptr, nullptr);
    RegisterClassCallbacks(TestProbe::kClassID, &TestProbe::RegisterClass, &TestProbe::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(TestUpdater::kClassID, &TestUpdater::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(TestMismatchedHandler::kClassID, &TestMismatchedHandler::RegisterClass,
                           &TestMismatchedHandler::InitializeClass, nullptr, nullptr);
}

GameObject& NewTestGameObject(const char* name, bool active)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    return CreateGameObjectWithHideFlags(name, active, 0, kTransformOnly);
}

void DestroyTestGameObject(GameObject& go)
{
    // Children first; destruction proper belongs to the lifetime code.
    if (Transform* transform = go.GetTransformPtr())
        while (transform->GetChildrenCount() != 0)
            DestroyTestGameObject(*transform->GetChild(transform->GetChildrenCount() - 1).GetGameObjectPtr());
    go.WillDestroyGameObject();
    if (Transform* transform = go.GetTransformPtr())
        transform->DetachForDestruction(false);
    while (go.GetComponentCount() != 0)
    {
        Component* component = &go.GetComponentAtIndex(go.GetComponentCount() - 1);
        if (Behaviour* behaviour = dynamic_pptr_cast<Behaviour>(component))
            behaviour->Deactivate(1);
        go.RemoveComponentAtIndex(go.GetComponentCount() - 1);
        Object::DeleteObject(component);
    }
    Object::DeleteObject(&go);
}
