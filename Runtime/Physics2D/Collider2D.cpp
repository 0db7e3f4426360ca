#include "Runtime/Physics2D/Collider2D.h"
#include <cmath>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformChangeMask.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr float kDefaultFriction = 0.4f;
constexpr float kMatrixTolerance = 0.00001f;

// The rigid body a collider goes on: its own game object's, else the nearest parent's; with
// needsBody only those whose Box2D body exists.
Rigidbody2D* FindRigidbody(const GameObject& gameObject, const Rigidbody2D* excluded, bool needsBody)
{
    for (const Transform* transform = &gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        const GameObject* owner = transform->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        Rigidbody2D* rigidbody = owner->QueryComponent<Rigidbody2D>();
        if (rigidbody != nullptr && rigidbody != excluded && owner->IsActiveInHierarchy() && (!needsBody || rigidbody->GetBody() != nullptr))
            return rigidbody;
    }
    return nullptr;
}

// The body frame's inverse: minus the rigid body's world position, then turned about Z by minus
// its twist.
Matrix4x4f BodyFrameInverse(const Transform& transform)
{
    Quaternionf q = transform.GetRotation();
    if (q.w < 0)
        q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
    const float h = std::atan2(q.z, q.w);
    Matrix4x4f inverse;
    inverse.SetTRInverse(transform.GetPosition(), Quaternionf(0, 0, std::sin(h), std::cos(h)));
    return inverse;
}

bool MatricesDiffer(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) > kMatrixTolerance)
            return true;
    return false;
}

float SquaredDistance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_Material(0),
      m_Offset(0, 0),
      m_Density(1),
      m_IsTrigger(false),
      m_UsedByEffector(false),
      m_Fixtures(kMemDynamicArray),
      m_ReferenceScale(1, 1, 1)
{
    m_Enabled = 1;
}

Collider2D::~Collider2D() { VEXEL_ASSERT(m_Fixtures.empty()); }

void Collider2D::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Collider2D, &Collider2D::OnTransformChanged>, kMessageParamInt);
    RegisterMessageHandler(kClassID, kMsgOnLayersChanged, &MemberMessageHandler<Collider2D, &Collider2D::OnLayersChanged>, 0);
}

void Collider2D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_GameObject == nullptr || !m_GameObject->IsActiveInHierarchy())
        return;
    if (mode == 0 || (mode & 0x4) != 0 || (mode & 0x10) != 0)
    {
        Recreate(true, nullptr);
        if (!m_Fixtures.empty())
        {
            b2Body* body = m_Fixtures[0]->GetBody();
            if (body->GetType() != b2_staticBody && Box2D::RigidbodyOf(body) != nullptr)
                body->SetAwake(true);
        }
    }
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_Density >= 0))
        m_Density = 0;
    else if (m_Density > 1000000)
        m_Density = 1000000;
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f(0, 0);
}

void Collider2D::SetDefaultValues()
{
    m_Density = 1;
    m_Material = 0;
    m_Offset = Vector2f(0, 0);
    m_IsTrigger = false;
    m_UsedByEffector = false;
}

void Collider2D::AddToManager()
{
    if (m_Fixtures.empty())
        CreateFixtures(nullptr);
}

void Collider2D::RemoveFromManager() { DestroyFixtures(false); }

void Collider2D::CleanupBeforeDelete()
{
    DestroyFixtures(false);
    if (CollisionListener2D* listener = Physics2DWorld::GetListener())
        listener->ForgetCollider(*this);
    Super::CleanupBeforeDelete();
}

Collider2D::Placement Collider2D::ChoosePlacement(Rigidbody2D* excluded) const
{
    Placement placement;
    if (!Physics2DWorld::Exists())
        return placement;
    const Transform& transform = m_GameObject->GetTransform();
    placement.rigidbody = FindRigidbody(*m_GameObject, excluded, true);
    if (placement.rigidbody == nullptr)
    {
        placement.body = Physics2DWorld::GetGroundBody();
        placement.relative = transform.GetLocalToWorldMatrix();
        return placement;
    }
    placement.body = placement.rigidbody->GetBody();
    placement.relative = BodyFrameInverse(placement.rigidbody->GetGameObject().GetTransform()) * transform.GetLocalToWorldMatrix();
    return placement;
}

void Collider2D::CreateFixture(const Placement& placement, const b2Shape& shape)
{
    if (m_GameObject == nullptr || !m_GameObject->IsActiveInHierarchy() || m_Enabled == 0 || placement.body == nullptr)
        return;
    // There is no 2D physics material class in this system: the default friction and bounciness.
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = kDefaultFriction;
    def.restitution = 0;
    def.restitutionThreshold = Box2D::GetVelocityThreshold();
    // The rigid body sets the mass itself from the engine's densities.
    def.density = 0;
    def.isSensor = m_IsTrigger;
    Box2D::SetUserData(def, this);
    m_Fixtures.push_back(placement.body->CreateFixture(&def));
    if (placement.rigidbody != nullptr)
        placement.rigidbody->ResetMassData();
    m_RelativeTransform = placement.relative;
    m_ReferenceScale = placement.rigidbody != nullptr ? placement.rigidbody->GetGameObject().GetTransform().GetLocalScale() : Vector3f(1, 1, 1);
}

void Collider2D::DestroyFixtures(bool rebuild)
{
    if (!m_Fixtures.empty())
    {
        if (CollisionListener2D* listener = Physics2DWorld::GetListener())
            listener->MarkColliderChanged(*this, rebuild ? ContactPair2D::kRebuilt : ContactPair2D::kDead);
        b2Body* massBody = nullptr;
        for (b2Fixture* fixture : m_Fixtures)
        {
            b2Body* body = fixture->GetBody();
            if (body->GetType() != b2_staticBody)
                massBody = body;
            body->DestroyFixture(fixture);
        }
        dynamic_array<b2Fixture*> none(kMemDynamicArray);
        m_Fixtures.swap(none);
        if (Rigidbody2D* rigidbody = Box2D::RigidbodyOf(massBody))
            rigidbody->ResetMassData();
        Physics2DWorld::FlushProxyMovesIfNotPlaying();
    }
    m_RelativeTransform.SetIdentity();
}

void Collider2D::ForgetFixtures()
{
    m_Fixtures.clear();
    m_RelativeTransform.SetIdentity();
}

void Collider2D::WakeTouchingBodies()
{
    if (m_Fixtures.empty())
        return;
    for (b2ContactEdge* edge = m_Fixtures[0]->GetBody()->GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->contact->IsEnabled())
            Box2D::WakeBody(*edge->other);
}

void Collider2D::Recreate(bool rebuild, Rigidbody2D* excluded)
{
    WakeTouchingBodies();
    if (m_GameObject == nullptr || !m_GameObject->IsActiveInHierarchy())
    {
        DestroyFixtures(false);
        return;
    }
    DestroyFixtures(rebuild && m_Enabled != 0);
    if (m_Enabled != 0)
        CreateFixtures(excluded);
}

void Collider2D::Refilter()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    if (!m_Fixtures.empty())
        Box2D::WakeBody(*m_Fixtures[0]->GetBody());
}

void Collider2D::TransformChanged(int mask)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (m_IsAddedToManager == 0 || (manager != nullptr && !manager->GetColliderTransformMessages()) || m_GameObject == nullptr)
        return;
    if ((mask & kChangeParent) != 0 && FindRigidbody(*m_GameObject, nullptr, false) != GetAttachedRigidbody())
    {
        Recreate(true, nullptr);
        return;
    }
    if ((mask & (kChangeScale | kChangePosition | kChangeRotation)) == 0)
        return;
    const Placement placement = ChoosePlacement(nullptr);
    const Vector3f scale = placement.rigidbody != nullptr ? placement.rigidbody->GetGameObject().GetTransform().GetLocalScale() : Vector3f(1, 1, 1);
    if (SquaredDistance(scale, m_ReferenceScale) > kUnchangedDistanceSquared || MatricesDiffer(placement.relative, m_RelativeTransform))
        Recreate(true, nullptr);
}

void Collider2D::OnTransformChanged(MessageData& data) { TransformChanged(data.GetInt()); }
void Collider2D::OnLayersChanged(MessageData&) { Refilter(); }

void Collider2D::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    Recreate(true, nullptr);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    const float dx = offset.x - m_Offset.x, dy = offset.y - m_Offset.y;
    if (!(dx * dx + dy * dy > kUnchangedDistanceSquared))
        return;
    m_Offset = offset;
    Recreate(true, nullptr);
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    const b2Body* body = m_Fixtures[0]->GetBody();
    return body->GetType() != b2_staticBody ? Box2D::RigidbodyOf(body) : nullptr;
}

float Collider2D::GetDepth() const { return m_GameObject != nullptr ? m_GameObject->GetTransform().GetPosition().z : 0.0f; }

bool Collider2D::ContainsPoint(const Vector2f& point) const
{
    if (m_GameObject == nullptr || !m_GameObject->IsActiveInHierarchy())
        return false;
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(Box2D::ToB2(point)))
            return true;
    return false;
}
