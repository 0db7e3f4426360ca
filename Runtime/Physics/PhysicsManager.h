// PhysicsManager: the global game manager of 3D physics (manager slot 9). It holds the physics
// settings and the layer collision matrix, owns the process-wide kit objects (foundation, physics,
// scene), runs the fixed step and routes the kit's reports to the game objects as collision and
// trigger messages, and answers the scene queries.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Platform/PhysicsKit/Controller.h"
#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Ray.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Modules/RaycastHitRecords.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"

class Collider;
class Component;
class Rigidbody;

namespace PhysicsKit { class Cooking; }

// One buffered touching pair: the argument of the collision messages (type 100004).
struct CollisionEvent
{
    struct Point
    {
        Collider* collider0;
        Collider* collider1;
        Vector3f point;
        Vector3f normal;
    };
    uint32_t events;        // touch found 4, persists 8, lost 16
    uint8_t side;           // 0 while the message goes to side 0, 1 for side 1
    Rigidbody* rigidbodies[2];
    Collider* colliders[2];
    Vector3f impulse;
    Vector3f relativeVelocity;
    std::vector<Point> points;
};

// A rigid body's poses around the fixed steps, kept while it interpolates and is in the scene. A
// new record skips its first frame: it has no previous pose yet.
struct RigidbodyInterpolationInfo
{
    ListNode<RigidbodyInterpolationInfo> link;
    Rigidbody* body = nullptr;
    bool skip = true; // the pose was set directly since the last step
    Vector3f position{0, 0, 0};
    Quaternionf rotation{0, 0, 0, 1};
};

// A message a collider queued for the next fixed step, which logs it with the collider's context.
struct PendingColliderMessage
{
    ListNode<PendingColliderMessage> link;
    const char* text = nullptr;
    Collider* collider = nullptr;
};


class PhysicsManager : public GlobalGameManager, public PhysicsKit::SimulationEventCallback
{
    VEXEL_DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager, false)
public:
    enum { kClassVersion = 2, kLayerCount = 32, kMaxContactPoints = 16, kDepthListCount = 64 };
    // Query trigger modes.
    enum { kTriggersUseGlobal = 0, kTriggersIgnore = 1, kTriggersCollide = 2 };

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    // The class's start-up and clean-up callbacks: the kit, its scene and the player-loop hooks.
    static void InitializePhysics();
    static void CleanupPhysics();
    // Whether the kit started (every operation does nothing without it).
    static bool IsKitRunning();
    static PhysicsKit::Physics* GetKitPhysics();
    static PhysicsKit::Scene* GetKitScene();
    static PhysicsKit::Material* GetKitDefaultMaterial();
    static PhysicsKit::Cooking* GetKitCooking();
    // The character controllers of the kit scene; made and released with the scene.
    static PhysicsKit::ControllerManager* GetKitControllerManager();
    // The scene back end InitializePhysics creates; tests choose the scripted one.
    static void SetSceneBackend(PhysicsKit::SceneBackend backend);

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Kit reports, inside the fetch of results.
    void onTrigger(PhysicsKit::TriggerPair* pairs, uint32_t count) override;
    void onContact(const PhysicsKit::ContactPairHeader& header, const PhysicsKit::ContactPair* pairs, uint32_t count) override;
    void onConstraintBreak() override {}
    void onWake(PhysicsKit::Actor**, uint32_t) override {}
    void onSleep(PhysicsKit::Actor**, uint32_t) override {}

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    void SetDefaultContactOffset(float value);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { m_QueriesHitTriggers = value; }
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    double GetSimulatedTime() const { return m_SimulatedTime; }
    void ApplyDefaultMaterial();
    // After a scene unload: the trigger pairs go; a kit scene left without actors is made anew.
    void RecreateSceneIfEmpty();

    // The layer matrix: both layers in 0..31, else the error and false / nothing.
    bool GetIgnoreCollision(int layer1, int layer2) const;
    void IgnoreCollision(int layer1, int layer2, bool ignore);
    // The matrix test of the pair filter: layers outside 0..31 never ignore.
    bool LayersIgnoreEachOther(uint32_t layer1, uint32_t layer2) const;

    // The fixed step and the poses around it (player-loop hooks).
    void FixedUpdate();
    void InterpolateRigidbodies();
    void CopyPosesBeforeFirstFixedStep();

    // Rigid bodies in the step: the interpolation list and the lists by hierarchy depth, written
    // back shallowest first so that nested bodies land on their parents' new poses.
    void AddInterpolation(RigidbodyInterpolationInfo& info) { info.link.InsertBefore(m_InterpolationList); }
    void AddToDepthList(ListNode<Rigidbody>& node, int depth);
    // A collider's message for the next fixed step; queued once however often it is asked.
    void QueueColliderMessage(PendingColliderMessage& message) { if (!message.link.IsLinked()) message.link.InsertBefore(m_PendingMessages); }

    // Pair maintenance.
    void RemoveTriggerPairsOf(const Collider& collider);
    // A collider leaving the scene (deactivated or destroyed): its live trigger pairs are removed
    // and each partner still hears "OnTriggerExit" at the next dispatch.
    void ColliderLeaves(const Collider& collider);
    void CopyLiveTriggerPairsToStayMap(const Collider& collider);
    void CopyLiveTriggerPairsToStayMap(const Rigidbody& rigidbody);

    // Queries; trigger mode 0 follows m_QueriesHitTriggers. The direction is a unit vector.
    bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, int triggerMode, float maxDistance);
    bool RaycastTest(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance);
    const std::vector<RaycastHit>& RaycastAll(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction, RaycastHit& hit,
                     uint32_t layerMask, int triggerMode, float maxDistance);
    // The segment casts of IRaycast::BatchIntersect: the shapes round every segment collected once
    // (at most count of them, height fields kept before other shapes), then each segment cast
    // against the shapes its bounds touch; the nearest non-trigger hit per segment.
    int BatchIntersect(const BatchedSegment* segments, BatchedSegmentHit* results, uint32_t layerMask, bool includeDynamic, int count,
                       int triggerMode, bool anyDistance);

private:
    struct TriggerEvent
    {
        uint32_t status;
        Collider* trigger;
        Collider* other;
    };
    struct TriggerPairEntry
    {
        bool removed;
        Collider* trigger;
        Collider* other;
    };
    struct DepartedPair
    {
        InstanceID trigger;
        InstanceID other;
    };
    typedef std::pair<PhysicsKit::Shape*, PhysicsKit::Shape*> ShapePair;
    typedef std::map<ShapePair, TriggerPairEntry> TriggerPairMap;

    void SendTriggerMessage(const MessageIdentifier& message, Collider& trigger, Collider& other);
    void DispatchTriggerEvents();
    void DispatchTriggerStays();
    void DispatchCollisionEvents();
    void MarkRemoved(TriggerPairMap& map, std::vector<ShapePair>& removals, const ShapePair& key);
    bool WantsTriggerStay(Collider& trigger, Collider& other) const;
    bool HitsTriggers(int triggerMode) const;

    Vector3f m_Gravity;
    InstanceID m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int32_t m_SolverIterationCount;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    std::vector<uint32_t> m_LayerCollisionMatrix;

    double m_SimulatedTime;
    std::vector<TriggerEvent> m_TriggerEvents;
    std::vector<CollisionEvent*> m_CollisionEvents;
    TriggerPairMap m_StayPairs;
    TriggerPairMap m_PlainPairs;
    std::vector<ShapePair> m_StayRemovals;
    std::vector<ShapePair> m_PlainRemovals;
    std::vector<RaycastHit> m_RaycastHits;
    std::vector<DepartedPair> m_DepartedPairs;
    ListNode<RigidbodyInterpolationInfo> m_InterpolationList;
    ListNode<Rigidbody> m_DepthLists[kDepthListCount];
    ListNode<PendingColliderMessage> m_PendingMessages;
    bool m_RigidbodyRegistered;
};

PhysicsManager* GetPhysicsManagerPtr();
