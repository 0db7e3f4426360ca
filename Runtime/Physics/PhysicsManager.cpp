#include "Runtime/Physics/PhysicsManager.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Platform/PhysicsKit/Meshes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsPairFilter.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/TransformChangedMessageGuard.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"

namespace
{
// The process-wide kit objects, main thread only; released in the reverse order of creation.
PhysicsKit::Foundation* s_Foundation = nullptr;
PhysicsKit::Physics* s_Physics = nullptr;
PhysicsKit::Cooking* s_Cooking = nullptr;
PhysicsKit::Scene* s_Scene = nullptr;
PhysicsKit::ControllerManager* s_ControllerManager = nullptr;
PhysicsRaycast* s_Raycast = nullptr;
PhysicsKit::SceneBackend s_SceneBackend = PhysicsKit::kSceneRigidBodyWorld;

const char* const kLayerRangeError = "layer numbers must be between 0 and %d";

// Error level: every code but debug and performance warnings.
constexpr uint32_t kKitErrorLevel = ~uint32_t(PhysicsKit::kErrorDebugWarning | PhysicsKit::kErrorPerfWarning);

void CreateScene(bool adaptiveForce)
{
    PhysicsKit::SceneDesc desc;
    desc.gravity = PhysicsKit::Vec3{0, -9.81f, 0};
    desc.filterShader = &PhysicsFilterShader;
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    desc.bounceThresholdVelocity = 0.2f * s_Physics->getTolerancesScale().speed;
    desc.enableCCD = true;
    desc.adaptiveForce = adaptiveForce;
    s_Scene = s_Physics->createScene(desc, s_SceneBackend);
    if (s_Scene != nullptr)
        s_ControllerManager = PhysicsKit::CreateControllerManager(*s_Scene);
    // The kit's first material (the default) and a frictionless bouncy one: made on the first
    // scene, reset to those values on later ones.
    PhysicsKit::Material* materials[2] = {nullptr, nullptr};
    if (s_Physics->getMaterials(materials, 2) < 2)
    {
        materials[0] = s_Physics->createMaterial(1, 1, 0.01f);
        materials[1] = s_Physics->createMaterial(0, 0, 1);
    }
    *materials[0] = PhysicsKit::Material{1, 1, 0.01f, false};
    *materials[1] = PhysicsKit::Material{0, 0, 1, true};
}

// The controller manager goes first: its controllers' actors live in the scene.
void ReleaseScene()
{
    if (s_ControllerManager != nullptr)
    {
        s_ControllerManager->release();
        s_ControllerManager = nullptr;
    }
    s_Scene->setSimulationEventCallback(nullptr);
    delete s_Scene;
    s_Scene = nullptr;
}

void FixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}
void InterpolateHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->InterpolateRigidbodies();
}
void SceneUnloaded()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RecreateSceneIfEmpty();
}

void FirstFixedStepHook()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->CopyPosesBeforeFirstFixedStep();
}

Collider* ColliderOf(const PhysicsKit::Shape* shape) { return shape != nullptr ? static_cast<Collider*>(shape->userData) : nullptr; }

// The game object that hears for a collider: its rigid body's, else its own.
GameObject* ReceiverOf(const Collider& collider)
{
    Component* body = collider.GetAttachedRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : collider.GetGameObjectPtr();
}

void Send(GameObject* target, const MessageIdentifier& message, MessageData& data)
{
    if (target != nullptr)
        target->SendMessageAny(message, data);
}

template<class T>
void InitListHead(ListNode<T>& head)
{
    head.next = head.previous = &head;
    head.owner = nullptr;
}

template<class T>
void UnlinkAll(ListNode<T>& head)
{
    while (head.next != &head)
        head.next->Unlink();
}

// The pose goes into the transform; with notify false no one hears of it.
void WritePose(Transform& transform, const PhysicsKit::Pose& pose, bool notify)
{
    if (notify)
    {
        transform.SetPositionAndRotation(FromKit(pose.p), FromKit(pose.q));
        return;
    }
    transform.SetPositionAndRotationSilently(FromKit(pose.p), FromKit(pose.q));
    transform.InvalidateCachesRecursive();
}

// Immediate destruction is refused while messages are dispatched.
class ForbidImmediateDestroy
{
public:
    ForbidImmediateDestroy() : m_Was(IsDestroyImmediateDisallowed()) { SetDestroyImmediateDisallowed(true); }
    ~ForbidImmediateDestroy() { SetDestroyImmediateDisallowed(m_Was); }

private:
    bool m_Was;
};
} // namespace

PhysicsManager* GetPhysicsManagerPtr() { return static_cast<PhysicsManager*>(GetManagerPtrFromContext(kPhysicsManager)); }

bool PhysicsManager::IsKitRunning() { return s_Physics != nullptr && s_Scene != nullptr; }
PhysicsKit::Physics* PhysicsManager::GetKitPhysics() { return s_Physics; }
PhysicsKit::Scene* PhysicsManager::GetKitScene() { return s_Scene; }
PhysicsKit::Cooking* PhysicsManager::GetKitCooking() { return s_Physics != nullptr ? s_Cooking : nullptr; }
PhysicsKit::Material* PhysicsManager::GetKitDefaultMaterial()
{
    PhysicsKit::Material* first = nullptr;
    if (s_Physics != nullptr)
        s_Physics->getMaterials(&first, 1, 0);
    return first;
}
PhysicsKit::ControllerManager* PhysicsManager::GetKitControllerManager() { return s_Scene != nullptr ? s_ControllerManager : nullptr; }
void PhysicsManager::SetSceneBackend(PhysicsKit::SceneBackend backend) { s_SceneBackend = backend; }

void PhysicsManager::InitializePhysics()
{
    RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    s_Raycast = new PhysicsRaycast();
    SetIRaycast(s_Raycast);

    s_Foundation = PhysicsKit::CreateFoundation(PhysicsKit::kKitVersion, GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    if (s_Foundation == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    s_Foundation->setErrorLevel(kKitErrorLevel);
    s_Physics = PhysicsKit::CreatePhysics(PhysicsKit::kKitVersion, *s_Foundation, PhysicsKit::TolerancesScale());
    if (s_Physics == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    if (!PhysicsKit::InitExtensions(*s_Physics))
        ErrorString("The physics kit's extensions failed to initialize!");
    PhysicsKit::CookingParams cooking;
    cooking.scale = s_Physics->getTolerancesScale();
    cooking.targetPlatform = PhysicsKit::kCookingPlatformARM;
    s_Cooking = PhysicsKit::CreateCooking(PhysicsKit::kKitVersion, *s_Foundation, cooking);
    CreateScene(false);
    if (s_Scene == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }

    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsFixedUpdate = &FixedUpdateHook;
    hooks.PhysicsInterpolate = &InterpolateHook;
    hooks.PhysicsFirstFixedStep = &FirstFixedStepHook;
    GetEngineEventCallbacks().afterPreviousSceneDestroyed.Register(&SceneUnloaded);
}

void PhysicsManager::CleanupPhysics()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsFixedUpdate = nullptr;
    hooks.PhysicsInterpolate = nullptr;
    hooks.PhysicsFirstFixedStep = nullptr;
    GetEngineEventCallbacks().afterPreviousSceneDestroyed.Unregister(&SceneUnloaded);
    if (GetIRaycast() == s_Raycast)
        SetIRaycast(nullptr);
    delete s_Raycast;
    s_Raycast = nullptr;
    if (s_Scene != nullptr)
        ReleaseScene();
    if (s_Cooking != nullptr)
    {
        s_Cooking->release();
        s_Cooking = nullptr;
    }
    if (s_Physics != nullptr)
    {
        PhysicsKit::CloseExtensions();
        s_Physics->release();
        s_Physics = nullptr;
    }
    if (s_Foundation != nullptr)
    {
        s_Foundation->release();
        s_Foundation = nullptr;
    }
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(0, -9.81f, 0),
      m_DefaultMaterial(0),
      m_BounceThreshold(2),
      m_SleepThreshold(0.005f),
      m_DefaultContactOffset(0.01f),
      m_SolverIterationCount(6),
      m_QueriesHitTriggers(true),
      m_EnableAdaptiveForce(false),
      m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu),
      m_SimulatedTime(0),
      m_RigidbodyRegistered(Object::FindClassInfo(kClassID_Rigidbody) != nullptr)
{
    InitListHead(m_InterpolationList);
    for (ListNode<Rigidbody>& list : m_DepthLists)
        InitListHead(list);
    InitListHead(m_PendingMessages);
    if (IsKitRunning())
    {
        ApplyDefaultMaterial();
        s_Scene->setSimulationEventCallback(this);
    }
}

PhysicsManager::~PhysicsManager()
{
    for (CollisionEvent* event : m_CollisionEvents)
        delete event;
    UnlinkAll(m_InterpolationList);
    for (ListNode<Rigidbody>& list : m_DepthLists)
        UnlinkAll(list);
    UnlinkAll(m_PendingMessages);
}

void PhysicsManager::CleanupBeforeDelete()
{
    UnlinkAll(m_InterpolationList);
    for (ListNode<Rigidbody>& list : m_DepthLists)
        UnlinkAll(list);
    UnlinkAll(m_PendingMessages);
    if (IsKitRunning() && s_Scene->getSimulationEventCallback() == this)
        s_Scene->setSimulationEventCallback(nullptr);
    Super::CleanupBeforeDelete();
}

void PhysicsManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (!IsKitRunning())
        return;
    s_Scene->setGravity(ToKit(m_Gravity));
    s_Scene->setBounceThresholdVelocity(m_BounceThreshold);
    if (GetPhysicsManagerPtr() == this)
        ApplyDefaultMaterial();
}

void PhysicsManager::SetDefaultValues()
{
    if (!IsKitRunning())
        return;
    m_Gravity = Vector3f(0, -9.81f, 0);
    m_BounceThreshold = 2;
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
    m_StayPairs.clear();
    m_PlainPairs.clear();
    m_StayRemovals.clear();
    m_PlainRemovals.clear();
}

void PhysicsManager::ApplyDefaultMaterial()
{
    // The physic-material asset class is not part of this system: the reference resolves to nothing.
    if (PhysicsKit::Material* material = GetKitDefaultMaterial())
        *material = PhysicsKit::Material{0.6f, 0.6f, 0, false};
}

void PhysicsManager::RecreateSceneIfEmpty()
{
    if (!IsKitRunning())
        return;
    m_StayPairs.clear();
    m_PlainPairs.clear();
    m_StayRemovals.clear();
    m_PlainRemovals.clear();
    if (s_Scene->getNbStaticActors() != 0 || s_Scene->getNbDynamicActors() != 0)
        return;
    ReleaseScene();
    CreateScene(m_EnableAdaptiveForce);
    if (s_Scene == nullptr)
        return;
    s_Scene->setSimulationEventCallback(this);
    AwakeAfterLoad(0);
}

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (IsKitRunning())
        s_Scene->setGravity(ToKit(gravity));
}

void PhysicsManager::SetDefaultContactOffset(float value)
{
    if (!IsKitRunning())
        return;
    if (!(value > 0))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = value;
}

// ---- layer matrix ----

bool PhysicsManager::LayersIgnoreEachOther(uint32_t layer1, uint32_t layer2) const
{
    if (layer1 >= uint32_t(kLayerCount) || layer2 >= uint32_t(kLayerCount))
        return false;
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

bool PhysicsManager::GetIgnoreCollision(int layer1, int layer2) const
{
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        ErrorString(FormatString(kLayerRangeError, kLayerCount - 1).c_str());
        return false;
    }
    return LayersIgnoreEachOther(uint32_t(layer1), uint32_t(layer2));
}

void PhysicsManager::IgnoreCollision(int layer1, int layer2, bool ignore)
{
    if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    {
        ErrorString(FormatString(kLayerRangeError, kLayerCount - 1).c_str());
        return;
    }
    if (LayersIgnoreEachOther(uint32_t(layer1), uint32_t(layer2)) == ignore)
        return;
    if (ignore)
    {
        m_LayerCollisionMatrix[size_t(layer1)] &= ~(1u << layer2);
        m_LayerCollisionMatrix[size_t(layer2)] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[size_t(layer1)] |= 1u << layer2;
        m_LayerCollisionMatrix[size_t(layer2)] |= 1u << layer1;
    }
    if (!IsKitRunning())
        return;
    // Existing pairs of dynamic actors with a shape on either layer are filtered again.
    for (PhysicsKit::Actor* actor : std::vector<PhysicsKit::Actor*>(s_Scene->getActors()))
    {
        if (!actor->isDynamic())
            continue;
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
        {
            const uint32_t layer = actor->getShape(i)->getSimulationFilterData().word0 & 0xFF;
            if (layer == uint32_t(layer1) || layer == uint32_t(layer2))
            {
                actor->resetFiltering();
                break;
            }
        }
    }
}

// ---- kit reports ----

void PhysicsManager::MarkRemoved(TriggerPairMap& map, std::vector<ShapePair>& removals, const ShapePair& key)
{
    TriggerPairMap::iterator it = map.find(key);
    if (it == map.end() || it->second.removed)
        return;
    it->second.removed = true;
    removals.push_back(key);
}

void PhysicsManager::onTrigger(PhysicsKit::TriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsKit::TriggerPair& pair = pairs[i];
        Collider* trigger = nullptr;
        Collider* other = nullptr;
        if (pair.flags != 0)
        {
            // A deleted shape: the colliders come from the maps, where the pair is still live.
            const ShapePair key(pair.triggerShape, pair.otherShape);
            TriggerPairMap* maps[2] = {&m_StayPairs, &m_PlainPairs};
            std::vector<ShapePair>* removals[2] = {&m_StayRemovals, &m_PlainRemovals};
            for (int m = 0; m < 2 && trigger == nullptr; ++m)
            {
                TriggerPairMap::iterator it = maps[m]->find(key);
                if (it == maps[m]->end() || it->second.removed)
                    continue;
                it->second.removed = true;
                removals[m]->push_back(key);
                trigger = it->second.trigger;
                other = it->second.other;
            }
            if (trigger == nullptr)
                continue;
        }
        else
        {
            trigger = ColliderOf(pair.triggerShape);
            other = ColliderOf(pair.otherShape);
        }
        m_TriggerEvents.push_back(TriggerEvent{pair.status, trigger, other});
    }
}

void PhysicsManager::onContact(const PhysicsKit::ContactPairHeader& header, const PhysicsKit::ContactPair* pairs, uint32_t count)
{
    if ((header.flags & (PhysicsKit::ContactPairHeader::kRemovedActor0 | PhysicsKit::ContactPairHeader::kRemovedActor1)) != 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const PhysicsKit::ContactPair& pair = pairs[i];
        if ((pair.flags & (PhysicsKit::ContactPair::kRemovedShape0 | PhysicsKit::ContactPair::kRemovedShape1)) != 0)
            continue;
        CollisionEvent* event = new CollisionEvent();
        event->events = pair.events;
        event->side = 0;
        for (int s = 0; s < 2; ++s)
        {
            event->colliders[s] = ColliderOf(pair.shapes[s]);
            PhysicsKit::Actor* actor = header.actors[s];
            event->rigidbodies[s] = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        }
        Vector3f velocity[2];
        for (int s = 0; s < 2; ++s)
            if (header.actors[s] != nullptr && header.actors[s]->isDynamic())
                velocity[s] = FromKit(header.actors[s]->getLinearVelocity());
        event->relativeVelocity = velocity[0] - velocity[1];
        PhysicsKit::ContactPoint points[kMaxContactPoints];
        const uint32_t n = pair.extractContacts(points, kMaxContactPoints);
        for (uint32_t p = 0; p < n; ++p)
        {
            event->points.push_back(CollisionEvent::Point{event->colliders[0], event->colliders[1], FromKit(points[p].position),
                                                          FromKit(points[p].normal)});
            if (pair.hasImpulses)
                event->impulse += FromKit(points[p].impulse);
        }
        m_CollisionEvents.push_back(event);
    }
}

// ---- the fixed step ----

void PhysicsManager::AddToDepthList(ListNode<Rigidbody>& node, int depth)
{
    if (depth >= kDepthListCount - 1)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    node.InsertBefore(m_DepthLists[std::max(depth, 0)]);
}

void PhysicsManager::FixedUpdate()
{
    TimeManager* time = GetTimeManagerPtr();
    const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;

    while (m_PendingMessages.next != &m_PendingMessages)
    {
        PendingColliderMessage& message = *m_PendingMessages.next->owner;
        message.link.Unlink();
        std::string text = std::string(message.text) + " ";
        text += EscapeForLog(GetSceneHierarchyPathText(message.collider).c_str());
        if (MeshCollider* meshCollider = dynamic_pptr_cast<MeshCollider>(message.collider))
            if (Mesh* mesh = meshCollider->GetSharedMeshPtr())
                text += FormatString(", Mesh asset path \"\" Mesh name \"%s\"", EscapeForLog(mesh->GetName()).c_str());
        ErrorStringObject(text.c_str(), message.collider->GetInstanceID());
    }
    if (!IsKitRunning())
        return;

    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.next; node != &m_InterpolationList; node = node->next)
    {
        RigidbodyInterpolationInfo& info = *node->owner;
        info.skip = false;
        if (info.body->GetInterpolation() == Rigidbody::kInterpolate && info.body->GetActor() != nullptr)
        {
            const PhysicsKit::Pose& pose = info.body->GetActor()->getGlobalPose();
            info.position = FromKit(pose.p);
            info.rotation = FromKit(pose.q);
        }
    }

    CompletionTask& completion = GetPhysicsCompletionTask();
    completion.Reset(*s_Scene);
    s_Scene->simulate(step, &completion);
    completion.WaitUntilDone();
    s_Scene->fetchResults(true);
    m_SimulatedTime += step;

    {
        // The poses physics computed go into the transforms, colliders hearing nothing of it.
        TransformChangedMessageGuard guard(false);
        for (ListNode<Rigidbody>& list : m_DepthLists)
            for (ListNode<Rigidbody>* node = list.next; node != &list;)
            {
                Rigidbody& body = *node->owner;
                node = node->next;
                PhysicsKit::Actor* actor = body.GetActor();
                if (actor == nullptr || actor->isSleeping())
                    continue;
                if (body.GetConstraints() != 0)
                    body.ApplyConstraints();
                if (body.IsPoseFromTransformPending())
                    body.ClearPoseFromTransformPending();
                else if (GameObject* go = body.GetGameObjectPtr())
                    WritePose(go->GetTransform(), actor->getGlobalPose(), true);
                GameObject* go = body.GetGameObjectPtr();
                if (go != nullptr && (go->GetSupportedMessages() & kSupportsOnDidVelocityChange) != 0)
                {
                    Vector3f velocity = FromKit(actor->getLinearVelocity());
                    MessageData data(100005, intptr_t(&velocity));
                    go->SendMessageAny(kMsgOnDidVelocityChange, data);
                }
            }
    }

    ForbidImmediateDestroy forbid;
    DispatchTriggerEvents();
    DispatchTriggerStays();
    DispatchCollisionEvents();

    for (const ShapePair& key : m_StayRemovals)
        m_StayPairs.erase(key);
    for (const ShapePair& key : m_PlainRemovals)
        m_PlainPairs.erase(key);
    m_StayRemovals.clear();
    m_PlainRemovals.clear();
}

void PhysicsManager::InterpolateRigidbodies()
{
    if (!m_RigidbodyRegistered || !IsKitRunning())
        return;
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    const float d = float(time->GetCurTime() - time->GetFixedTime());
    const float fixedStep = time->GetFixedDeltaTime();
    const float f = fixedStep > 0 ? std::clamp(d / fixedStep, 0.0f, 1.0f) : 1.0f;
    TransformChangedMessageGuard guard(true);
    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.next; node != &m_InterpolationList; node = node->next)
    {
        RigidbodyInterpolationInfo& info = *node->owner;
        Rigidbody& body = *info.body;
        PhysicsKit::Actor* actor = body.GetActor();
        if (info.skip || actor == nullptr || actor->isKinematic() || body.GetGameObjectPtr() == nullptr)
            continue;
        const PhysicsKit::Pose& kit = actor->getGlobalPose();
        PhysicsKit::Pose pose = kit;
        if (body.GetInterpolation() == Rigidbody::kInterpolate)
        {
            pose.p = ToKit(Lerp(info.position, FromKit(kit.p), f));
            pose.q = ToKit(QuaternionSlerp(info.rotation, FromKit(kit.q), f));
        }
        else if (body.GetInterpolation() == Rigidbody::kExtrapolate)
        {
            pose.p = ToKit(FromKit(kit.p) + FromKit(actor->getLinearVelocity()) * d);
            const Vector3f w = FromKit(actor->getAngularVelocity());
            const float h = Magnitude(w);
            if (h > 1e-5f)
            {
                const float s = std::sin(d * h * 0.5f);
                Quaternionf q(w.x / h * s, w.y / h * s, w.z / h * s, std::cos(d * h * 0.5f));
                const float length = Magnitude(q);
                q = length < 1e-5f ? Quaternionf(0, 0, 0, 1) : q / length;
                pose.q = ToKit(q * FromKit(kit.q));
            }
        }
        WritePose(body.GetGameObjectPtr()->GetTransform(), pose, true);
    }
}

void PhysicsManager::CopyPosesBeforeFirstFixedStep()
{
    if (!IsKitRunning())
        return;
    for (ListNode<RigidbodyInterpolationInfo>* node = m_InterpolationList.next; node != &m_InterpolationList; node = node->next)
    {
        Rigidbody& body = *node->owner->body;
        PhysicsKit::Actor* actor = body.GetActor();
        if (actor != nullptr && !actor->isKinematic() && body.GetGameObjectPtr() != nullptr)
            WritePose(body.GetGameObjectPtr()->GetTransform(), actor->getGlobalPose(), false);
    }
}

void PhysicsManager::SendTriggerMessage(const MessageIdentifier& message, Collider& trigger, Collider& other)
{
    MessageData withOther(kClassID_Collider, intptr_t(&other));
    MessageData withTrigger(kClassID_Collider, intptr_t(&trigger));
    Send(trigger.GetGameObjectPtr(), message, withOther);
    Component* otherBody = other.GetAttachedRigidbody();
    Send(ReceiverOf(other), message, withTrigger);
    if (otherBody != nullptr && otherBody->GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
        Send(other.GetGameObjectPtr(), message, withTrigger);
    Component* triggerBody = trigger.GetAttachedRigidbody();
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
        Send(triggerBody->GetGameObjectPtr(), message, withOther);
}

bool PhysicsManager::WantsTriggerStay(Collider& trigger, Collider& other) const
{
    const Collider* colliders[2] = {&trigger, &other};
    for (const Collider* collider : colliders)
    {
        GameObject* own = collider->GetGameObjectPtr();
        if (own != nullptr && (own->GetSupportedMessages() & kSupportsOnTriggerStay) != 0)
            return true;
        Component* body = collider->GetAttachedRigidbody();
        if (body != nullptr && body->GetGameObjectPtr() != nullptr &&
            (body->GetGameObjectPtr()->GetSupportedMessages() & kSupportsOnTriggerStay) != 0)
            return true;
    }
    return false;
}

void PhysicsManager::DispatchTriggerEvents()
{
    // Pairs whose collider left: whoever is still there hears the exit, with a null partner
    // when the partner is gone.
    std::vector<DepartedPair> departed;
    departed.swap(m_DepartedPairs);
    for (const DepartedPair& pair : departed)
    {
        Collider* trigger = dynamic_cast<Collider*>(IDToPointer(pair.trigger));
        Collider* other = dynamic_cast<Collider*>(IDToPointer(pair.other));
        if (trigger != nullptr && other != nullptr)
        {
            SendTriggerMessage(kMsgOnTriggerExit, *trigger, *other);
            continue;
        }
        MessageData none(kClassID_Collider, 0);
        if (trigger != nullptr)
            Send(trigger->GetGameObjectPtr(), kMsgOnTriggerExit, none);
        if (other != nullptr)
            Send(ReceiverOf(*other), kMsgOnTriggerExit, none);
    }
    std::vector<TriggerEvent> events;
    events.swap(m_TriggerEvents);
    for (const TriggerEvent& event : events)
    {
        if (event.trigger == nullptr || event.other == nullptr || event.trigger->GetShape() == nullptr || event.other->GetShape() == nullptr)
            continue;
        const ShapePair key(event.trigger->GetShape(), event.other->GetShape());
        if (event.status == PhysicsKit::kStatusTouchLost)
        {
            MarkRemoved(m_StayPairs, m_StayRemovals, key);
            MarkRemoved(m_PlainPairs, m_PlainRemovals, key);
            SendTriggerMessage(kMsgOnTriggerExit, *event.trigger, *event.other);
        }
        else if (event.status == PhysicsKit::kStatusTouchFound)
        {
            TriggerPairMap& map = WantsTriggerStay(*event.trigger, *event.other) ? m_StayPairs : m_PlainPairs;
            map[key] = TriggerPairEntry{false, event.trigger, event.other};
            SendTriggerMessage(kMsgOnTriggerEnter, *event.trigger, *event.other);
        }
    }
}

void PhysicsManager::DispatchTriggerStays()
{
    std::vector<ShapePair> keys;
    for (const TriggerPairMap::value_type& entry : m_StayPairs)
        if (!entry.second.removed)
            keys.push_back(entry.first);
    for (const ShapePair& key : keys)
    {
        TriggerPairMap::iterator it = m_StayPairs.find(key);
        if (it == m_StayPairs.end() || it->second.removed)
            continue;
        TriggerPairEntry entry = it->second;
        if (entry.trigger->GetShape() == key.first && entry.other->GetShape() == key.second)
            SendTriggerMessage(kMsgOnTriggerStay, *entry.trigger, *entry.other);
        else
            MarkRemoved(m_StayPairs, m_StayRemovals, key);
    }
}

void PhysicsManager::DispatchCollisionEvents()
{
    std::vector<CollisionEvent*> events;
    events.swap(m_CollisionEvents);
    const MessageIdentifier* messages[3] = {&kMsgOnCollisionEnter, &kMsgOnCollisionExit, &kMsgOnCollisionStay};
    const uint32_t bits[3] = {PhysicsKit::kStatusTouchFound, PhysicsKit::kStatusTouchLost, PhysicsKit::kStatusTouchPersists};
    for (CollisionEvent* event : events)
    {
        for (int m = 0; m < 3; ++m)
        {
            if ((event->events & bits[m]) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                event->side = side;
                GameObject* target = event->rigidbodies[side] != nullptr ? event->rigidbodies[side]->GetGameObjectPtr()
                                     : event->colliders[side] != nullptr ? event->colliders[side]->GetGameObjectPtr()
                                                                         : nullptr;
                MessageData data(100004, intptr_t(event));
                Send(target, *messages[m], data);
            }
        }
        delete event;
    }
}

void PhysicsManager::RemoveTriggerPairsOf(const Collider& collider)
{
    TriggerPairMap* maps[2] = {&m_StayPairs, &m_PlainPairs};
    std::vector<ShapePair>* removals[2] = {&m_StayRemovals, &m_PlainRemovals};
    for (int m = 0; m < 2; ++m)
        for (TriggerPairMap::value_type& entry : *maps[m])
            if (!entry.second.removed && (entry.second.trigger == &collider || entry.second.other == &collider))
            {
                entry.second.removed = true;
                removals[m]->push_back(entry.first);
            }
}

void PhysicsManager::ColliderLeaves(const Collider& collider)
{
    TriggerPairMap* maps[2] = {&m_StayPairs, &m_PlainPairs};
    std::vector<ShapePair>* removals[2] = {&m_StayRemovals, &m_PlainRemovals};
    for (int m = 0; m < 2; ++m)
        for (TriggerPairMap::value_type& entry : *maps[m])
            if (!entry.second.removed && (entry.second.trigger == &collider || entry.second.other == &collider))
            {
                entry.second.removed = true;
                removals[m]->push_back(entry.first);
                m_DepartedPairs.push_back(DepartedPair{entry.second.trigger->GetInstanceID(), entry.second.other->GetInstanceID()});
            }
}

void PhysicsManager::CopyLiveTriggerPairsToStayMap(const Collider& collider)
{
    for (TriggerPairMap::value_type& entry : m_PlainPairs)
        if (!entry.second.removed && (entry.second.trigger == &collider || entry.second.other == &collider))
            m_StayPairs[entry.first] = entry.second;
}

void PhysicsManager::CopyLiveTriggerPairsToStayMap(const Rigidbody& rigidbody)
{
    for (TriggerPairMap::value_type& entry : m_PlainPairs)
        if (!entry.second.removed &&
            (entry.second.trigger->GetAttachedRigidbody() == &rigidbody || entry.second.other->GetAttachedRigidbody() == &rigidbody))
            m_StayPairs[entry.first] = entry.second;
}

// ---- queries ----

bool PhysicsManager::HitsTriggers(int triggerMode) const
{
    if (triggerMode == kTriggersIgnore)
        return false;
    if (triggerMode == kTriggersCollide)
        return true;
    return m_QueriesHitTriggers;
}

namespace
{
// The pre- and post-filter every query uses.
class CastFilter : public PhysicsKit::QueryFilterCallback
{
public:
    CastFilter(PhysicsKit::QueryHitType kind, uint32_t layerMask, bool hitTriggers) : m_Kind(kind), m_LayerMask(layerMask), m_HitTriggers(hitTriggers) {}

    PhysicsKit::QueryHitType preFilter(const PhysicsKit::FilterData& queryData, const PhysicsKit::Shape& shape, const PhysicsKit::Actor& actor) override
    {
        if ((shape.getFlags() & PhysicsKit::kShapeTrigger) != 0 && !m_HitTriggers)
            return PhysicsKit::kQueryHitNone;
        if (const Rigidbody* body = static_cast<const Rigidbody*>(actor.userData))
            if (!body->GetDetectCollisions())
                return PhysicsKit::kQueryHitNone;
        if (IgnorePair(queryData, shape.getQueryFilterData()))
            return PhysicsKit::kQueryHitNone;
        const uint32_t layer = shape.getQueryFilterData().word0 & 0xFF;
        if ((m_LayerMask & (1u << (layer % 32))) == 0)
            return PhysicsKit::kQueryHitNone;
        return m_Kind;
    }
    PhysicsKit::QueryHitType postFilter(const PhysicsKit::FilterData&, const PhysicsKit::QueryHit& hit) override
    {
        return hit.distance > 0 ? m_Kind : PhysicsKit::kQueryHitNone;
    }

private:
    PhysicsKit::QueryHitType m_Kind;
    uint32_t m_LayerMask;
    bool m_HitTriggers;
};

void ConvertHit(const PhysicsKit::QueryHit& in, RaycastHit& out, bool ray)
{
    out.collider = ColliderOf(in.shape);
    out.point = FromKit(in.position);
    out.normal = FromKit(in.normal);
    out.distance = in.distance;
    out.faceID = in.shape != nullptr && in.shape->getGeometry().type == PhysicsKit::kGeometryTriangleMesh ? int32_t(in.faceIndex) : -1;
    out.uv = ray ? Vector2f(in.u, in.v) : Vector2f(0, 0);
    if (!ray && in.distance <= 0)
        out.point = Vector3f(0, 0, 0);
}

float RayLength(float maxDistance) { return std::isinf(maxDistance) && maxDistance > 0 ? FLT_MAX : maxDistance; }

class AppendHits : public PhysicsKit::HitBatchCallback
{
public:
    explicit AppendHits(std::vector<RaycastHit>& hits) : m_Hits(hits) {}
    void processHits(const PhysicsKit::QueryHit* hits, uint32_t count) override
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            RaycastHit hit;
            ConvertHit(hits[i], hit, true);
            m_Hits.push_back(hit);
        }
    }

private:
    std::vector<RaycastHit>& m_Hits;
};
} // namespace

bool PhysicsManager::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, int triggerMode, float maxDistance)
{
    if (!IsKitRunning())
        return false;
    CastFilter filter(PhysicsKit::kQueryHitBlock, layerMask, HitsTriggers(triggerMode));
    PhysicsKit::QueryFilter query;
    PhysicsKit::QueryHit kitHit;
    if (!s_Scene->raycast(ToKit(ray.origin), ToKit(ray.direction), RayLength(maxDistance), query, &filter, kitHit))
        return false;
    ConvertHit(kitHit, hit, true);
    return true;
}

bool PhysicsManager::RaycastTest(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance)
{
    if (!IsKitRunning())
        return false;
    CastFilter filter(PhysicsKit::kQueryHitBlock, layerMask, HitsTriggers(triggerMode));
    PhysicsKit::QueryFilter query;
    query.anyHit = true;
    PhysicsKit::QueryHit kitHit;
    return s_Scene->raycast(ToKit(ray.origin), ToKit(ray.direction), RayLength(maxDistance), query, &filter, kitHit);
}

const std::vector<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance)
{
    m_RaycastHits.clear();
    if (!IsKitRunning())
        return m_RaycastHits;
    CastFilter filter(PhysicsKit::kQueryHitTouch, layerMask, HitsTriggers(triggerMode));
    PhysicsKit::QueryFilter query;
    AppendHits append(m_RaycastHits);
    s_Scene->raycastMultiple(ToKit(ray.origin), ToKit(ray.direction), RayLength(maxDistance), query, &filter, append);
    return m_RaycastHits;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                                 RaycastHit& hit, uint32_t layerMask, int triggerMode, float maxDistance)
{
    if (!IsKitRunning())
        return false;
    const Vector3f d = point2 - point1;
    const float length = Magnitude(d);
    PhysicsKit::Pose pose;
    pose.p = ToKit((point1 + point2) * 0.5f);
    // The capsule's axis (the kit's X) turned onto point 2 - point 1 by the shortest arc.
    if (length + d.x < 1e-4f)
        pose.q = PhysicsKit::Quat{0, 0, 1, 0};
    else
    {
        Quaternionf q(0, -d.z, d.y, length + d.x);
        pose.q = ToKit(Normalize(q));
    }
    CastFilter filter(PhysicsKit::kQueryHitBlock, layerMask, HitsTriggers(triggerMode));
    PhysicsKit::QueryFilter query;
    PhysicsKit::QueryHit kitHit;
    if (!s_Scene->sweepCapsule(radius, length * 0.5f, pose, ToKit(direction), maxDistance, query, &filter, kitHit))
        return false;
    ConvertHit(kitHit, hit, false);
    return true;
}

namespace
{
struct Bounds
{
    Vector3f minimum, maximum;
    bool Touches(const Bounds& other) const
    {
        return minimum.x <= other.maximum.x && other.minimum.x <= maximum.x && minimum.y <= other.maximum.y && other.minimum.y <= maximum.y &&
               minimum.z <= other.maximum.z && other.minimum.z <= maximum.z;
    }
};

Bounds SegmentBounds(const BatchedSegment& segment, float grow)
{
    const Vector3f g(grow, grow, grow);
    return Bounds{Vector3f(std::min(segment.from.x, segment.to.x), std::min(segment.from.y, segment.to.y), std::min(segment.from.z, segment.to.z)) - g,
                  Vector3f(std::max(segment.from.x, segment.to.x), std::max(segment.from.y, segment.to.y), std::max(segment.from.z, segment.to.z)) + g};
}
} // namespace

int PhysicsManager::BatchIntersect(const BatchedSegment* segments, BatchedSegmentHit* results, uint32_t layerMask, bool includeDynamic, int count,
                                   int triggerMode, bool anyDistance)
{
    if (count < 1 || segments == nullptr || results == nullptr || !IsKitRunning())
        return 0;
    const float kGrow = 1e-5f;
    Bounds all = SegmentBounds(segments[0], kGrow);
    for (int i = 1; i < count; ++i)
    {
        const Bounds b = SegmentBounds(segments[i], kGrow);
        all.minimum = Vector3f(std::min(all.minimum.x, b.minimum.x), std::min(all.minimum.y, b.minimum.y), std::min(all.minimum.z, b.minimum.z));
        all.maximum = Vector3f(std::max(all.maximum.x, b.maximum.x), std::max(all.maximum.y, b.maximum.y), std::max(all.maximum.z, b.maximum.z));
    }
    // The collecting filter: the queries' pre-filter, each accepted shape kept and none reported.
    CastFilter filter(PhysicsKit::kQueryHitTouch, layerMask, HitsTriggers(triggerMode));
    PhysicsKit::QueryFilter query;
    query.dynamics = includeDynamic;
    std::vector<PhysicsKit::Shape*> overlapping;
    s_Scene->overlapBounds(ToKit(all.minimum), ToKit(all.maximum), query, &filter, overlapping);

    // Other shapes from the front, height fields from the back: with more shapes than segments the
    // height fields take the places of the last other shapes.
    const size_t limit = size_t(count);
    dynamic_array<PhysicsKit::Shape*> others(kMemTempAlloc), heightFields(kMemTempAlloc);
    for (PhysicsKit::Shape* shape : overlapping)
    {
        // A trigger's hits never count, so it takes no place a shape that can be hit needs.
        if ((shape->getFlags() & PhysicsKit::kShapeTrigger) != 0)
            continue;
        dynamic_array<PhysicsKit::Shape*>& list = shape->getGeometry().type == PhysicsKit::kGeometryHeightField ? heightFields : others;
        if (list.size() < limit)
            list.push_back(shape);
    }
    const size_t collectedCount = std::min(others.size() + heightFields.size(), limit);
    dynamic_array<PhysicsKit::Shape*> collected(kMemTempAlloc);
    collected.resize_initialized(collectedCount, nullptr);
    for (size_t i = 0; i < others.size() && i < collectedCount; ++i)
        collected[i] = others[i];
    for (size_t i = 0; i < heightFields.size() && i < collectedCount; ++i)
        collected[collectedCount - 1 - i] = heightFields[i];
    dynamic_array<Bounds> shapeBounds(kMemTempAlloc);
    shapeBounds.resize_uninitialized(collectedCount);
    for (size_t i = 0; i < collectedCount; ++i)
    {
        PhysicsKit::Vec3 lo, hi;
        collected[i]->getWorldBounds(lo, hi, 0.0f);
        shapeBounds[i] = Bounds{FromKit(lo) - Vector3f(kGrow, kGrow, kGrow), FromKit(hi) + Vector3f(kGrow, kGrow, kGrow)};
    }

    int written = 0;
    for (int s = 0; s < count; ++s)
    {
        const BatchedSegment& segment = segments[s];
        const Vector3f delta = segment.to - segment.from;
        const float length = Magnitude(delta);
        if (!(length > 1e-6f))
            continue;
        const Bounds bounds = SegmentBounds(segment, kGrow);
        const Vector3f direction = delta / length;
        bool found = false;
        PhysicsKit::QueryHit nearest;
        for (size_t i = 0; i < collectedCount; ++i)
        {
            if (!bounds.Touches(shapeBounds[i]))
                continue;
            PhysicsKit::QueryHit hit;
            if (!s_Scene->raycastShape(*collected[i], ToKit(segment.from), ToKit(direction), length, hit))
                continue;
            if (!anyDistance && !(hit.distance > 0))
                continue;
            if (!found || hit.distance < nearest.distance)
            {
                found = true;
                nearest = hit;
            }
        }
        if (!found)
            continue;
        const Collider* collider = ColliderOf(nearest.shape);
        const Component* body = collider != nullptr ? collider->GetAttachedRigidbody() : nullptr;
        BatchedSegmentHit& result = results[written++];
        result.segment = s;
        result.point = FromKit(nearest.position);
        result.normal = FromKit(nearest.normal);
        result.collider = collider != nullptr ? collider->GetInstanceID() : 0;
        result.body = body != nullptr ? body->GetInstanceID() : result.collider;
    }
    return written;
}
