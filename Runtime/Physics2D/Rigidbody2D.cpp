#include "Runtime/Physics2D/Rigidbody2D.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Misc/RootMotionData.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kPoseTolerance = 0.0001f;

float ClampFloat(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// The angle about Z of a rotation, in radians.
float ZAngle(Quaternionf q)
{
    if (q.w < 0)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    return 2.0f * std::atan2(q.z, q.w);
}

// The density the engine gives a fixture for the mass rule.
float EngineDensity(const b2Fixture& fixture)
{
    const Collider2D* collider = Box2D::ColliderOf(&fixture);
    const Rigidbody2D* rigidbody = Box2D::RigidbodyOf(fixture.GetBody());
    if (collider == nullptr)
        return 0;
    return rigidbody != nullptr && rigidbody->GetUseAutoMass() ? collider->GetDensity() : 1.0f;
}

void CollectColliders(Transform& transform, dynamic_array<Collider2D*>& out)
{
    GameObject* go = transform.GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy())
        return;
    for (size_t i = 0; i < go->GetComponentCount(); ++i)
        if (Collider2D* collider = dynamic_pptr_cast<Collider2D>(&go->GetComponentAtIndex(i)))
            if (collider->IsEnabledBehaviour())
                out.push_back(collider);
    for (Transform* child : transform.GetChildren())
        CollectColliders(*child, out);
}
} // namespace

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_Mass(1),
      m_LinearDrag(0),
      m_AngularDrag(0.05f),
      m_GravityScale(1),
      m_IsKinematic(false),
      m_UseAutoMass(false),
      m_Constraints(0),
      m_Interpolate(kNoInterpolation),
      m_SleepingMode(kStartAwake),
      m_CollisionDetection(0),
      m_Body(nullptr),
      m_FreezeJoints{nullptr, nullptr},
      m_SavedAngularVelocity(0),
      m_Guard(false),
      m_Interpolating(false),
      m_AngularVelocityPending(false)
{
    m_DepthNode.owner = this;
    m_InterpolationNode.owner = this;
}

Rigidbody2D::~Rigidbody2D() { VEXEL_ASSERT(m_Body == nullptr); }

void Rigidbody2D::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Rigidbody2D, &Rigidbody2D::OnTransformChanged>, kMessageParamInt);
    RegisterMessageHandler(kClassID, kMsgOnLayersChanged, &MemberMessageHandler<Rigidbody2D, &Rigidbody2D::OnLayersChanged>, 0);
    RegisterMessageHandler(kClassID, kMsgOnAnimatorMoveBuiltin, &MemberMessageHandler<Rigidbody2D, &Rigidbody2D::OnAnimatorMoveBuiltin>, 100006);
}

void Rigidbody2D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy() && m_Body == nullptr)
        CreateBody();
    if ((mode & 1) == 0 && (mode & 4) == 0)
    {
        if (m_UseAutoMass)
            ResetMassData();
        else
            SetMass(m_Mass);
        m_LinearDrag = ClampFloat(m_LinearDrag, 0, 1000000);
        m_AngularDrag = ClampFloat(m_AngularDrag, 0, 1000000);
        if (m_Body != nullptr)
        {
            m_Body->SetLinearDamping(m_LinearDrag);
            if (!m_AngularVelocityPending)
                m_Body->SetAngularDamping(m_AngularDrag);
        }
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        m_Interpolating = false;
        m_CurrentPose = m_PreviousPose = m_LastWrittenPose;
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == 1);
        SetSleepingMode(m_SleepingMode);
    }
    // A body that joins an active game object takes the colliders below it.
    if ((mode & 4) != 0 && m_GameObject != nullptr)
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        CollectColliders(m_GameObject->GetTransform(), colliders);
        for (Collider2D* collider : colliders)
            collider->Recreate(false, nullptr);
    }
    if (mode == 0 || (mode & 4) != 0 || (mode & 0x10) != 0)
        RefilterColliders();
}

void Rigidbody2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Mass = ClampFloat(m_Mass, kMinMass, kMaxMass);
    m_LinearDrag = ClampFloat(m_LinearDrag, 0, 1000000);
    m_AngularDrag = ClampFloat(m_AngularDrag, 0, 1000000);
    m_GravityScale = ClampFloat(m_GravityScale, -1000000, 1000000);
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode > kStartAsleep)
        m_SleepingMode = kStartAwake;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

void Rigidbody2D::SetDefaultValues()
{
    m_Mass = 1;
    m_LinearDrag = 0;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1;
    m_IsKinematic = false;
    m_UseAutoMass = false;
    m_Constraints = 0;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = kStartAwake;
    m_CollisionDetection = 0;
}

void Rigidbody2D::Deactivate(int mode)
{
    Super::Deactivate(mode);
    DestroyBody();
}

void Rigidbody2D::CleanupBeforeDelete()
{
    DestroyBody();
    Super::CleanupBeforeDelete();
}

void Rigidbody2D::SetLastWrittenFromTransform()
{
    m_GameObject->GetTransform().GetPositionAndRotation(m_LastWrittenPose.position, m_LastWrittenPose.rotation);
}

void Rigidbody2D::CreateBody()
{
    b2World* world = Physics2DWorld::GetWorld();
    if (m_Body != nullptr || world == nullptr || m_GameObject == nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.gravityScale = m_GravityScale;
    def.allowSleep = m_SleepingMode != kNeverSleep;
    def.awake = m_SleepingMode != kStartAsleep;
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    def.bullet = m_CollisionDetection == 1;
    def.enabled = true;
    Box2D::SetUserData(def, this);
    SetLastWrittenFromTransform();
    def.position.Set(m_LastWrittenPose.position.x, m_LastWrittenPose.position.y);
    def.angle = ZAngle(m_LastWrittenPose.rotation);
    m_Body = world->CreateBody(&def);
    ResetMassData();
    m_Interpolating = false;
    m_CurrentPose = m_PreviousPose = m_LastWrittenPose;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->AddRigidbody(*this);
}

void Rigidbody2D::DestroyBody()
{
    if (m_Body == nullptr)
        return;
    if (m_Body->GetFixtureList() != nullptr)
    {
        dynamic_array<Collider2D*> colliders(kMemTempAlloc);
        GetAttachedColliders(colliders);
        const bool active = m_GameObject != nullptr && m_GameObject->IsActiveInHierarchy();
        for (Collider2D* collider : colliders)
        {
            if (active)
                collider->Recreate(false, this);
            else
                collider->DestroyFixtures(false);
        }
    }
    if (CollisionListener2D* listener = Physics2DWorld::GetListener())
        listener->ForgetRigidbody(*this);
    UpdateConstraintJoints(true);
    // Colliders whose game object went inactive may still sit here; the world drops them with it.
    if (b2World* world = Physics2DWorld::GetWorld())
        world->DestroyBody(m_Body);
    m_Body = nullptr;
    Physics2DWorld::FlushProxyMovesIfNotPlaying();
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::ForgetBody()
{
    m_Body = nullptr;
    m_FreezeJoints[0] = m_FreezeJoints[1] = nullptr;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RemoveRigidbody(*this);
}

void Rigidbody2D::ResetMassData()
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    const Box2D::FixtureMass sum = Box2D::SumFixtureMass(*m_Body, &EngineDensity);
    float mass = sum.mass;
    b2Vec2 center = sum.center;
    if (!(mass > 0))
    {
        mass = 1;
        center.SetZero();
    }
    if (m_UseAutoMass)
        m_Mass = ClampFloat(mass, kMinMass, kMaxMass);
    float inertia = 0;
    if ((m_Constraints & kFreezeRotation) == 0)
        inertia = sum.inertia > 0 ? (sum.inertia - mass * b2Dot(center, center)) * (m_Mass / mass) : 1.0f;
    Box2D::SetBodyMass(*m_Body, m_Mass, center, inertia);
    UpdateConstraintJoints(false);
}

void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        WarningStringObject("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    m_Mass = ClampFloat(mass, kMinMass, kMaxMass);
    ResetMassData();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampFloat(scale, -1000000, 1000000);
    if (m_Body == nullptr || std::fabs(m_Body->GetGravityScale() - m_GravityScale) <= 1e-6f)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    if (m_GravityScale != 0)
        m_Body->SetAwake(true);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    for (Collider2D* collider : colliders)
        collider->Recreate(true, nullptr);
    const b2BodyType type = kinematic ? b2_kinematicBody : b2_dynamicBody;
    if (m_Body->GetType() != type)
    {
        m_Body->SetType(type);
        ResetMassData();
    }
    if (kinematic)
    {
        if (m_AngularVelocityPending)
            m_SavedAngularVelocity = 0;
        else
        {
            m_Body->SetLinearVelocity(b2Vec2(0, 0));
            if ((m_Constraints & kFreezeRotation) == 0)
                m_Body->SetAngularVelocity(0);
        }
    }
}

void Rigidbody2D::SetSleepingMode(uint8_t mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    m_Body->SetSleepingAllowed(mode != kNeverSleep);
    if (mode == kNeverSleep)
        Box2D::WakeBody(*m_Body);
}

void Rigidbody2D::SetConstraints(int32_t constraints)
{
    m_Constraints = constraints;
    UpdateConstraintJoints(false);
}

void Rigidbody2D::UpdateConstraintJoints(bool keepRemoved)
{
    b2World* world = Physics2DWorld::GetWorld();
    if (m_Body == nullptr || world == nullptr)
        return;
    const bool fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    if (m_Body->IsFixedRotation() != fixedRotation)
    {
        // The library zeroes the angular velocity and recomputes the mass from its own densities.
        m_Body->SetFixedRotation(fixedRotation);
        ResetMassData();
    }
    for (b2Joint*& joint : m_FreezeJoints)
        if (joint != nullptr)
        {
            world->DestroyJoint(joint);
            joint = nullptr;
        }
    Physics2DWorld::FlushProxyMovesIfNotPlaying();
    if (keepRemoved)
        return;
    const int bits[2] = {kFreezePositionX, kFreezePositionY};
    const b2Vec2 axes[2] = {b2Vec2(0, 1), b2Vec2(1, 0)};
    for (int axis = 0; axis < 2; ++axis)
    {
        if ((m_Constraints & bits[axis]) == 0)
            continue;
        b2WheelJointDef def;
        def.Initialize(Physics2DWorld::GetGroundBody(), m_Body, m_Body->GetWorldCenter(), axes[axis]);
        def.collideConnected = true;
        def.enableMotor = false;
        def.maxMotorTorque = 0;
        def.motorSpeed = 0;
        // A spring of 0 Hz: no spring along the axis.
        def.stiffness = 0;
        def.damping = 0;
        m_FreezeJoints[axis] = world->CreateJoint(&def);
    }
}

void Rigidbody2D::GetAttachedColliders(dynamic_array<Collider2D*>& out) const
{
    out.clear();
    if (m_Body == nullptr)
        return;
    for (const b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        if (Collider2D* collider = Box2D::ColliderOf(fixture))
            out.push_back(collider);
    std::sort(out.begin(), out.end());
    Collider2D** last = std::unique(out.begin(), out.end());
    out.resize_uninitialized(size_t(last - out.begin()));
}

void Rigidbody2D::RefilterColliders()
{
    if (m_Body == nullptr)
        return;
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    GetAttachedColliders(colliders);
    if (colliders.empty())
        return;
    for (Collider2D* collider : colliders)
        if (collider->IsEnabledBehaviour() && !collider->GetFixtures().empty() && !collider->GetUsedByEffector())
            collider->Refilter();
    Box2D::WakeBody(*m_Body);
}

Vector2f Rigidbody2D::GetVelocity() const { return m_Body != nullptr ? Box2D::FromB2(m_Body->GetLinearVelocity()) : Vector2f(0, 0); }

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body != nullptr && m_Body->GetType() != b2_staticBody)
        m_Body->SetLinearVelocity(Box2D::ToB2(velocity));
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0;
    return (m_AngularVelocityPending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kRadiansToDegrees;
}

void Rigidbody2D::AddForce(const Vector2f& force, int mode)
{
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    if (mode == 0)
        m_Body->ApplyForceToCenter(Box2D::ToB2(force), true);
    else
        m_Body->ApplyLinearImpulse(Box2D::ToB2(force), m_Body->GetWorldCenter(), true);
}

bool Rigidbody2D::IsSleeping() const { return m_Body != nullptr && !m_Body->IsAwake(); }
bool Rigidbody2D::IsBodyActive() const { return m_Body != nullptr && m_Body->IsEnabled(); }

void Rigidbody2D::SetSleeping(bool sleeping)
{
    if (m_Body != nullptr)
        m_Body->SetAwake(!sleeping);
}

void Rigidbody2D::ResetBody()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(b2Vec2(0, 0), 0);
    if (m_Body->GetType() == b2_staticBody)
        return;
    m_Body->SetLinearVelocity(b2Vec2(0, 0));
    if (!m_Body->IsFixedRotation())
        m_Body->SetAngularVelocity(0);
}

Rigidbody2D* Rigidbody2D::FindForGameObject(const GameObject& gameObject, const Rigidbody2D* excluded)
{
    for (const Transform* transform = &gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        Rigidbody2D* rigidbody = owner->QueryComponent<Rigidbody2D>();
        if (rigidbody != nullptr && rigidbody != excluded && owner->IsActiveInHierarchy())
            return rigidbody;
    }
    return nullptr;
}

void Rigidbody2D::RestoreAngularVelocity()
{
    if (m_Body == nullptr)
        return;
    if (m_AngularVelocityPending)
    {
        m_AngularVelocityPending = false;
        if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
            m_Body->SetAngularVelocity(m_SavedAngularVelocity);
    }
    m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::BeginInterpolationStep()
{
    m_PreviousPose = m_CurrentPose;
    m_Interpolating = true;
}

void Rigidbody2D::RotateByVelocity(float targetAngle)
{
    if (m_Body == nullptr)
        return;
    const float d = targetAngle - m_Body->GetAngle();
    const float difference = std::atan2(std::sin(d), std::cos(d));
    if (!m_AngularVelocityPending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody && !m_Body->IsFixedRotation())
    {
        const TimeManager* time = GetTimeManagerPtr();
        const float step = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
        const float velocity = step > 0 ? difference / step : 0.0f;
        m_Body->SetAngularVelocity(velocity);
        if (velocity != 0)
            m_Body->SetAwake(true);
    }
    m_Body->SetAngularDamping(0);
    m_AngularVelocityPending = true;
}

void Rigidbody2D::OnTransformChanged(MessageData& data)
{
    if (m_Body == nullptr)
        return;
    const int mask = data.GetInt();
    const Physics2DManager* manager = GetPhysics2DManager();
    const bool messagesOn = manager == nullptr || manager->GetColliderTransformMessages();
    // During the step's write-back only kinematic and sleeping bodies follow a moving parent.
    if (!messagesOn && (m_Guard || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    if ((mask & kChangeParent) != 0)
        if (Physics2DManager* writable = GetPhysics2DManager())
            writable->AddRigidbody(*this);

    const Transform& transform = m_GameObject->GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    bool moved = (mask & kChangePosition) != 0;
    if (moved && m_Interpolating && m_Interpolate == kInterpolate && std::fabs(position.x - m_LastWrittenPose.position.x) <= kPoseTolerance &&
        std::fabs(position.y - m_LastWrittenPose.position.y) <= kPoseTolerance)
        moved = false;
    const bool rotated = (mask & kChangeRotation) != 0;
    if ((mask & (kChangePosition | kChangeRotation)) == 0)
        return;
    m_LastWrittenPose.position = position;
    m_LastWrittenPose.rotation = rotation;
    b2Vec2 newPosition = m_Body->GetPosition();
    float newAngle = m_Body->GetAngle();
    if ((mask & kChangePosition) != 0)
        newPosition.Set(position.x, position.y);
    if (rotated)
        newAngle = ZAngle(rotation);
    if (rotated || moved)
    {
        m_Body->SetTransform(newPosition, newAngle);
        RefilterColliders();
        UpdateConstraintJoints(false);
    }
    if (messagesOn)
    {
        if (moved)
        {
            m_Interpolating = false;
            m_CurrentPose = m_PreviousPose = m_LastWrittenPose;
        }
        if (rotated)
            RestoreAngularVelocity();
    }
}

void Rigidbody2D::OnLayersChanged(MessageData&)
{
    if (m_Body != nullptr)
        m_Body->SetAwake(true);
}

void Rigidbody2D::OnAnimatorMoveBuiltin(MessageData& data)
{
    RootMotionData* motion = data.GetObject<RootMotionData>();
    if (m_Body == nullptr || motion == nullptr || motion->applied != 0)
        return;
    if (m_Body->GetType() == b2_kinematicBody)
        m_Body->SetTransform(m_Body->GetPosition() + b2Vec2(motion->displacement.x, motion->displacement.y), ZAngle(motion->rotation));
    else if (m_Body->GetType() == b2_dynamicBody)
    {
        const float w = motion->gravityWeight;
        if (m_GravityScale > 0)
            if (const Physics2DSettings* settings = GetPhysics2DSettings())
            {
                const Vector2f g = settings->GetGravity();
                const float factor = m_GravityScale * m_Mass * -(1 - w);
                AddForce(Vector2f(g.x * factor, g.y * factor), 0);
            }
        const Quaternionf r = m_GameObject->GetTransform().GetRotation();
        const Quaternionf inverse = Conjugate(r);
        const TimeManager* time = GetTimeManagerPtr();
        const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const b2Vec2 velocity = m_Body->GetLinearVelocity();
        const Vector3f desired = RotateVectorByQuat(inverse, motion->displacement * inverseDelta);
        const Vector3f current = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0));
        const Vector3f local(desired.x, w * current.y + (1 - w) * desired.y, desired.z);
        const Vector3f world = RotateVectorByQuat(r, local);
        m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        if (world.x != 0 || world.y != 0)
            m_Body->SetAwake(true);
        RotateByVelocity(ZAngle(motion->rotation));
    }
    m_Body->SetAwake(true);
    motion->applied = 1;
}
