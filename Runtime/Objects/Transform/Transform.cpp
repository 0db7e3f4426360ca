#include "Runtime/Objects/Transform/Transform.h"
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/WakingFileScope.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Scene/RuntimeScene.h"
#include "Runtime/Objects/Scene/SceneQueryHooks.h"
#include "Runtime/Objects/Transform/RectTransform.h"

namespace
{
    // The mode of objects woken after a read from their file.
    const int kAwakeFromFile = 3;
    const float kScaleEpsilon = 1e-4f;
    const float kInverseScaleEpsilon = 1e-5f;
    int s_FindChildDepth = 0;

    Quaternionf NormalizeSafe(const Quaternionf& q)
    {
        float length = Magnitude(q);
        if (!(length >= 1e-5f))
            return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        return q / length;
    }

    bool SameVector(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    bool SameQuaternion(const Quaternionf& a, const Quaternionf& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
    float InverseScaleAxis(float s) { return std::fabs(s) <= kInverseScaleEpsilon ? 0.0f : 1.0f / s; }

    float SanitizeFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return (bits & 0x7F800000u) == 0x7F800000u ? 0.0f : value;
    }

    // Whether the parent chain from t comes back to t (a cycle elsewhere above t does not count).
    bool IsOnParentCycle(const Transform* t)
    {
        // Two walkers at one and two steps a time meet inside a cycle, if there is one.
        const Transform* slow = t;
        const Transform* fast = t;
        do
        {
            if (fast->GetParent() == nullptr || fast->GetParent()->GetParent() == nullptr)
                return false;
            slow = slow->GetParent();
            fast = fast->GetParent()->GetParent();
        } while (slow != fast);
        // Once round the cycle from the meeting point.
        const Transform* walker = slow;
        do
        {
            if (walker == t)
                return true;
            walker = walker->GetParent();
        } while (walker != slow);
        return false;
    }

    // Combines the types met on a chain and settles the mirroring by parity along the chain.
    int CombineScaleTypeAlongChain(int type, const Transform* from)
    {
        if ((type & kOddNegativeScaleTransform) == 0)
            return FinishScaleType(type);
        int result = 0;
        for (const Transform* t = from; t != nullptr; t = t->GetParent())
            result = CombineScaleTypeStep(result, t->GetLocalScaleType());
        result |= type & ~kOddNegativeScaleTransform;
        return FinishScaleType(result);
    }

    // A root that is not persistent belongs to the root list of exactly one scene; persistent
    // transforms (assets, prefabs) never join one.
    void JoinSceneIfRoot(Transform& transform, RuntimeScene* scene)
    {
        if (scene != nullptr && transform.GetParent() == nullptr && !transform.IsPersistent())
            AddToSceneRootList(*scene, transform);
    }
}

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(1.0f, 1.0f, 1.0f), m_WantsChangeMessage(0), m_CachedWorldScaleType(0), m_WorldCacheValid(0),
      m_HasChanged(1), m_PendingChangeMask(11), m_LocalScaleType(0), m_Children(label), m_Father(nullptr)
{
}

Transform::~Transform() {}

void Transform::InitializeClass() {}

void Transform::CleanupBeforeDelete()
{
    // Only a root can be listed; unlinking unconditionally also covers a root reparented by a
    // handler while it was being destroyed.
    RemoveFromSceneRootList(*this);
    Super::CleanupBeforeDelete();
}

void Transform::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    m_LocalScaleType = 0;
    InvalidateCachesRecursive();
    if (m_GameObject != nullptr)
        SendTransformChanged(kChangePositionRotationScale);
}

void Transform::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Read from a file: its links are checked before anything walks them (the scene lookup below
    // climbs to the root).
    if (mode == kAwakeFromFile)
        RefuseDamagedLinks();
    if (mode == 0)
    {
        InvalidateCachesRecursive();
        UpdateScaleType();
        SendTransformChanged(kChangeLayout | kChangePositionRotationScale);
    }
    // Objects of a loading scene wake while it integrates and join it; anything else joins the
    // active scene.
    if (GetSceneOfRoot(*this) == nullptr)
    {
        RuntimeScene* scene = QueryIntegratingScene();
        JoinSceneIfRoot(*this, scene != nullptr ? scene : QueryActiveScene());
    }
}

uint32_t Transform::GetSupportedMessages()
{
    return m_GameObject != nullptr && m_GameObject->WillHandleMessage(kMsgOnTransformChanged) ? kSupportsTransformChanged : 0;
}

void Transform::SupportedMessagesDidChange(uint32_t mask) { m_WantsChangeMessage = (mask & kSupportsTransformChanged) != 0 ? 1 : 0; }

void Transform::UpdateScaleType()
{
    const float x = m_LocalScale.x, y = m_LocalScale.y, z = m_LocalScale.z;
    // Written so that a NaN takes the non-uniform branch.
    if (!(std::fabs(x - y) <= kScaleEpsilon) || !(std::fabs(y - z) <= kScaleEpsilon))
        m_LocalScaleType = x * y * z < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kNonUniformScaleTransform;
    else if (std::fabs(x - 1.0f) > kScaleEpsilon)
        m_LocalScaleType = x < 0.0f ? (kNonUniformScaleTransform | kOddNegativeScaleTransform) : kUniformScaleTransform;
    else
        m_LocalScaleType = kNoScaleTransform;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (SameVector(position, m_LocalPosition))
        return;
    m_LocalPosition = position;
    SendTransformChanged(kChangePosition);
}

void Transform::SetLocalRotation(const Quaternionf& rotation) { SetLocalRotationRaw(NormalizeSafe(rotation)); }

void Transform::SetLocalRotationRaw(const Quaternionf& rotation)
{
    if (SameQuaternion(rotation, m_LocalRotation))
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kChangeRotation);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (SameVector(scale, m_LocalScale))
        return;
    m_LocalScale = scale;
    UpdateScaleType();
    SendTransformChanged(kChangePositionRotationScale);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees, int order)
{
    SetLocalRotation(EulerToQuaternion(degrees * 0.017453294f, order));
}

Vector3f Transform::GetLocalEulerAngles(int order) const
{
    Vector3f euler = QuaternionToEuler(NormalizeSafe(m_LocalRotation), order);
    for (int i = 0; i < 3; ++i)
    {
        float& a = (&euler.x)[i];
        if (a < -1e-4f)
            a += 6.2831855f;
        else if (a > 6.2830853f)
            a -= 6.2831855f;
        a *= 57.295776f;
    }
    return euler;
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    Quaternionf normalized = NormalizeSafe(rotation);
    const bool scaleSame = SameVector(scale, m_LocalScale);
    if (SameQuaternion(normalized, m_LocalRotation) && SameVector(position, m_LocalPosition) && scaleSame)
        return;
    m_LocalRotation = normalized;
    m_LocalPosition = position;
    if (!scaleSame)
        m_LocalScale = scale;
    UpdateScaleType();
    SendTransformChanged(scaleSame ? (kChangePosition | kChangeRotation) : kChangePositionRotationScale);
}

void Transform::CopyLocalTRS(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_LocalScaleType = other.m_LocalScaleType;
}

Vector3f Transform::GetPosition() const
{
    Vector3f p = m_LocalPosition;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
        q = t->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
    {
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
        q = t->m_LocalRotation * q;
    }
    position = p;
    rotation = q;
}

TransformScaleType Transform::GetPositionRotationAndScaleType(Vector3f& position, Quaternionf& rotation) const
{
    int type = m_LocalScaleType;
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
    {
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
        q = t->m_LocalRotation * q;
        type |= t->m_LocalScaleType;
    }
    position = p;
    rotation = q;
    return TransformScaleType(CombineScaleTypeAlongChain(type, this));
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
        p = t->m_LocalPosition + RotateVectorByQuat(t->m_LocalRotation, Scale(t->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f q = m_Father != nullptr ? m_Father->InverseTransformPoint(point) : point;
    q = RotateVectorByQuat(Conjugate(m_LocalRotation), q - m_LocalPosition);
    if (m_LocalScaleType != 0)
        q = Vector3f(q.x * InverseScaleAxis(m_LocalScale.x), q.y * InverseScaleAxis(m_LocalScale.y), q.z * InverseScaleAxis(m_LocalScale.z));
    return q;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const { return RotateVectorByQuat(GetRotation(), direction); }

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), direction);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f local;
    QuaternionToMatrix3x3(m_LocalRotation, local);
    local.Scale(m_LocalScale);
    if (m_Father != nullptr)
        return m_Father->GetWorldRotationAndScale() * local;
    return local;
}

Matrix3x3f Transform::GetWorldScaleMatrix3x3() const
{
    Matrix3x3f inverseRotation;
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    return inverseRotation * GetWorldRotationAndScale();
}

Vector3f Transform::GetLossyScale() const
{
    Matrix3x3f m = GetWorldScaleMatrix3x3();
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

Matrix4x4f Transform::GetLocalMatrix() const
{
    Matrix4x4f m;
    if (m_LocalScaleType != 0)
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    else
        m.SetTR(m_LocalPosition, m_LocalRotation);
    return m;
}

void Transform::SetCachedWorld(const Matrix4x4f& matrix, int type) const
{
    m_CachedLocalToWorld = matrix;
    m_CachedWorldScaleType = uint8_t(type);
    m_WorldCacheValid = 1;
}

TransformScaleType Transform::CalculateWorldMatrixRecursive(Matrix4x4f& out) const
{
    if (m_WorldCacheValid)
    {
        out = m_CachedLocalToWorld;
        return TransformScaleType(m_CachedWorldScaleType);
    }
    Matrix4x4f local = GetLocalMatrix();
    int type = m_LocalScaleType;
    if (m_Father != nullptr)
    {
        Matrix4x4f parent;
        type |= m_Father->CalculateWorldMatrixRecursive(parent);
        Matrix4x4Product(parent, local, out);
    }
    else
    {
        out = local;
    }
    type = CombineScaleTypeAlongChain(type, this);
    SetCachedWorld(out, type);
    return TransformScaleType(type);
}

TransformScaleType Transform::CalculateWorldMatrixAndType(Matrix4x4f& out) const
{
    if (m_WorldCacheValid)
    {
        out = m_CachedLocalToWorld;
        return TransformScaleType(m_CachedWorldScaleType);
    }
    enum { kStackSize = 31 };
    const Transform* stack[kStackSize];
    int count = 0;
    const Transform* t = this;
    while (t != nullptr && !t->m_WorldCacheValid && count < kStackSize)
    {
        stack[count++] = t;
        t = t->m_Father;
    }
    // A chain deeper than the stack: the rest is resolved recursively, filling the caches.
    if (t != nullptr && !t->m_WorldCacheValid)
    {
        Matrix4x4f ignored;
        t->CalculateWorldMatrixRecursive(ignored);
    }
    while (count > 0)
    {
        const Transform* current = stack[--count];
        Matrix4x4f local = current->GetLocalMatrix();
        int type = current->m_LocalScaleType;
        Matrix4x4f world;
        if (current->m_Father != nullptr)
        {
            Matrix4x4Product(current->m_Father->m_CachedLocalToWorld, local, world);
            type |= current->m_Father->m_CachedWorldScaleType;
        }
        else
        {
            world = local;
        }
        current->SetCachedWorld(world, CombineScaleTypeAlongChain(type, current));
    }
    out = m_CachedLocalToWorld;
    return TransformScaleType(m_CachedWorldScaleType);
}

Matrix4x4f Transform::GetLocalToWorldMatrix() const
{
    Matrix4x4f m;
    CalculateWorldMatrixAndType(m);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f m;
    m.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_LocalScaleType != 0)
    {
        Matrix4x4f scale;
        scale.SetScale(Vector3f(InverseScaleAxis(m_LocalScale.x), InverseScaleAxis(m_LocalScale.y), InverseScaleAxis(m_LocalScale.z)));
        m = scale * m;
    }
    if (m_Father != nullptr)
        m = m * m_Father->GetWorldToLocalMatrix();
    return m;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetTR(p, q);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetTRInverse(p, q);
    return m;
}

TransformScaleType Transform::GetWorldScaleMatrix(Matrix4x4f& out) const
{
    Matrix4x4f world;
    TransformScaleType type = CalculateWorldMatrixAndType(world);
    if ((type & 3) == 0)
    {
        out.SetIdentity();
        return type;
    }
    out = GetWorldToLocalMatrixNoScale() * world;
    out.Get(0, 3) = 0.0f;
    out.Get(1, 3) = 0.0f;
    out.Get(2, 3) = 0.0f;
    return type;
}

void Transform::SetPosition(const Vector3f& position)
{
    SetLocalPosition(m_Father != nullptr ? m_Father->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    SetLocalRotationRaw(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation);
}

void Transform::SetRotationNormalized(const Quaternionf& rotation)
{
    SetLocalRotationRaw(NormalizeSafe(m_Father != nullptr ? Conjugate(m_Father->GetRotation()) * rotation : rotation));
}

void Transform::SetPositionAndRotationSilently(const Vector3f& position, const Quaternionf& rotation)
{
    if (m_Father != nullptr)
    {
        m_LocalPosition = m_Father->InverseTransformPoint(position);
        m_LocalRotation = NormalizeSafe(Conjugate(m_Father->GetRotation()) * rotation);
    }
    else
    {
        m_LocalPosition = position;
        m_LocalRotation = NormalizeSafe(rotation);
    }
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationSilently(position, rotation);
    SendTransformChanged(kChangePosition | kChangeRotation);
}

void Transform::RotateAroundInternal(const Vector3f& worldAxis, float radians)
{
    Vector3f axis = InverseTransformDirection(worldAxis);
    float squared = Dot(axis, axis);
    if (squared <= 1e-5f)
        return;
    axis = axis / std::sqrt(squared);
    float s = std::sin(radians * 0.5f);
    Quaternionf r(axis.x * s, axis.y * s, axis.z * s, std::cos(radians * 0.5f));
    Quaternionf q = m_LocalRotation * r;
    m_LocalRotation = q / Magnitude(q);
    SendTransformChanged(kChangeRotation);
}

void Transform::MoveLocalPointTo(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(worldTarget - TransformPoint(localPoint) + GetPosition());
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& target)
{
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    Matrix3x3f product = inverse * target;
    m_LocalScale = Vector3f(product.Get(0, 0), product.Get(1, 1), product.Get(2, 2));
    UpdateScaleType();
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    Vector3f d = position - m_LocalPosition;
    if (Dot(d, d) <= 1e-10f)
        return;
    m_LocalPosition = position;
    m_PendingChangeMask |= kChangePosition;
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    Quaternionf d = rotation - m_LocalRotation;
    Quaternionf n = rotation + m_LocalRotation;
    if (Dot(d, d) <= 1e-10f || Dot(n, n) <= 1e-10f)
        return;
    m_LocalRotation = rotation;
    m_PendingChangeMask |= kChangeRotation;
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    Vector3f d = scale - m_LocalScale;
    if (Dot(d, d) <= 1e-10f)
        return;
    m_LocalScale = scale;
    m_PendingChangeMask |= kChangeScale;
    UpdateScaleType();
}

void Transform::FlushChangesRecursive()
{
    if (m_PendingChangeMask != 0)
    {
        SendTransformChanged(m_PendingChangeMask);
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->FlushChangesRecursive();
}

void Transform::SendTransformChanged(int mask)
{
    const int pending = m_PendingChangeMask;
    const int all = pending | mask;
    const int own = pending != 0 ? (all & ~kChangeFromAncestor) : all;
    const int childMask = all | kChangeFromAncestor | kChangePosition;
    m_PendingChangeMask = 0;
    m_WorldCacheValid = 0;
    m_HasChanged = 1;
    if (m_GameObject != nullptr && (m_WantsChangeMessage || (own & kChangeParent) != 0))
    {
        if (m_WantsChangeMessage)
        {
            MessageData data(kMessageParamInt, own);
            m_GameObject->SendMessageAny(kMsgOnTransformChanged, data);
        }
        if ((own & (kChangeParent | kChangeParentOther)) != 0)
        {
            m_GameObject->RefreshActiveState();
            m_GameObject->SendMessage(kMsgOnTransformParentChanged);
        }
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SendTransformChanged(childMask);
}

void Transform::SendBeforeParentChanged()
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessage(kMsgOnBeforeTransformParentChanged);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SendBeforeParentChanged();
}

void Transform::SendMessageToSubtree(const MessageIdentifier& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageAny(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SendMessageToSubtree(message, data);
}

void Transform::InvalidateCachesRecursive()
{
    m_WorldCacheValid = 0;
    m_HasChanged = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->InvalidateCachesRecursive();
}

Transform** Transform::FindChild(const Transform* child)
{
    for (Transform** it = m_Children.begin(); it != m_Children.end(); ++it)
        if (*it == child)
            return it;
    return m_Children.end();
}

void Transform::RemoveChild(Transform** position)
{
    if (position < m_Children.begin() || position >= m_Children.end())
        return;
    std::memmove(position, position + 1, size_t(m_Children.end() - position - 1) * sizeof(Transform*));
    m_Children.pop_back();
}

bool Transform::SetParent(Transform* newParent, int options)
{
    if (newParent == m_Father)
        return true;
    GameObject* newParentGO = newParent != nullptr ? newParent->m_GameObject : nullptr;
    if ((m_GameObject != nullptr && m_GameObject->IsDestroying()) || (newParentGO != nullptr && newParentGO->IsDestroying()))
        return false;
    GameObject* oldParentGO = m_Father != nullptr ? m_Father->m_GameObject : nullptr;
    if ((oldParentGO != nullptr && oldParentGO->IsActivating()) || (newParentGO != nullptr && newParentGO->IsActivating()))
    {
        ErrorStringObjectWithoutFile("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    for (const Transform* t = newParent; t != nullptr; t = t->m_Father)
        if (t == this)
            return false;

    const bool silent = (options & kSilent) != 0;
    const bool keepWorld = (options & kKeepWorldPose) != 0;
    if (!silent)
        SendBeforeParentChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorld)
    {
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    RememberWorldRectForReparent();

    Transform* oldParent = m_Father;
    // A cloned root may name a parent that does not list it: a missing entry is not an error.
    if (oldParent != nullptr)
        oldParent->RemoveChild(oldParent->FindChild(this));
    if (newParent != nullptr)
        newParent->m_Children.push_back(this);
    m_Father = newParent;

    if (!silent)
    {
        int mask = kChangeParent | kChangePositionRotationScale;
        if (keepWorld)
        {
            SetPositionAndRotationSilently(worldPosition, worldRotation);
            SetWorldRotationAndScale(worldRotationAndScale);
            InvalidateCachesRecursive();
            RestoreWorldRectAfterReparent();
            mask = kChangeParent;
        }
        SendTransformChanged(mask);
        if (oldParent != nullptr && oldParent->m_GameObject != nullptr)
            oldParent->m_GameObject->SendMessage(kMsgOnTransformChildrenChanged);
        if (newParentGO != nullptr)
            newParentGO->SendMessage(kMsgOnTransformChildrenChanged);
    }
    // Decided on the parent the transform has now: a handler above may have reparented it again.
    if (m_Father != nullptr)
        RemoveFromSceneRootList(*this);
    else
        JoinSceneIfRoot(*this, QueryActiveScene());
    InvalidateCachesRecursive();
    return true;
}

void Transform::DetachForDestruction(bool sendMessages)
{
    if (m_Father == nullptr)
        return;
    // A subtree kept alive below a destroyed parent stays in the scene it was part of.
    const bool kept = m_GameObject != nullptr && !m_GameObject->IsDestroying();
    RuntimeScene* formerScene = kept ? GetSceneOfRoot(GetRoot()) : nullptr;
    const bool notify = sendMessages && m_GameObject != nullptr;
    if (notify)
        SendBeforeParentChanged();
    m_Father->RemoveChild(m_Father->FindChild(this));
    if (notify)
    {
        SendTransformChanged(kChangeParent);
        if (m_Father->m_GameObject != nullptr)
            m_Father->m_GameObject->SendMessage(kMsgOnTransformChildrenChanged);
    }
    // A transform kept alive below a destroyed parent must not point at it.
    m_Father = nullptr;
    if (kept)
        JoinSceneIfRoot(*this, formerScene != nullptr ? formerScene : QueryActiveScene());
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
        ++depth;
    return depth;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
        if (t == &other)
            return true;
    return false;
}

Transform& Transform::GetRoot()
{
    Transform* t = this;
    while (t->m_Father != nullptr)
        t = t->m_Father;
    return *t;
}

EngineString Transform::GetPathFrom(const Transform* ancestor) const
{
    EngineString path;
    for (const Transform* t = this; t != nullptr && t != ancestor; t = t->m_Father)
    {
        EngineString name(t->GetName());
        if (!path.empty())
            name += "/";
        path.insert(0, name);
    }
    return path;
}

Transform* Transform::FindChildByPath(const char* path, bool onlyActive)
{
    struct DepthGuard
    {
        DepthGuard() { ++s_FindChildDepth; }
        ~DepthGuard() { --s_FindChildDepth; }
    } guard;
    if (s_FindChildDepth > 2000)
        return nullptr;
    if (path == nullptr || path[0] == '\0')
        return this;
    if (path[0] == '/')
        return FindTransformByPath(path);
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        if (m_Father == nullptr)
            return nullptr;
        if (path[2] == '\0')
            return m_Father;
        return m_Father->FindChildByPath(path + 3, false);
    }
    const char* end = std::strchr(path, '/');
    size_t length = end != nullptr ? size_t(end - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i];
        if (onlyActive && (child->m_GameObject == nullptr || !child->m_GameObject->IsActiveInHierarchy()))
            continue;
        const char* name = child->GetName();
        if (std::strlen(name) != length || std::memcmp(name, path, length) != 0)
            continue;
        if (end == nullptr)
            return child;
        if (Transform* found = child->FindChildByPath(end + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindTransformByPathInRoot(const char* path, GameObject& gameObject, bool rootOnly)
{
    const char* name = gameObject.GetName();
    size_t length = std::strlen(name);
    if (std::strncmp(path, name, length) != 0)
        return nullptr;
    Transform* transform = gameObject.GetTransformPtr();
    if (transform == nullptr || (rootOnly && transform->GetParent() != nullptr))
        return nullptr;
    const char* rest = path + length;
    if (*rest == '/')
        ++rest;
    if (*rest == '\0')
        return transform;
    return transform->FindChildByPath(rest, true);
}

Transform* FindTransformByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    bool rootOnly = false;
    if (path[0] == '/')
    {
        ++path;
        rootOnly = true;
    }
    if (path[0] == '\0')
        return nullptr;
    ActiveGameObjectLists lists = GetActiveGameObjectLists();
    for (GameObjectListNode* head : {lists.tagged, lists.untagged})
    {
        if (head->next == nullptr)
            continue;
        for (GameObjectListNode* node = head->next; node != head; node = node->next)
            if (Transform* found = FindTransformByPathInRoot(path, *node->owner, rootOnly))
                return found;
    }
    return nullptr;
}

void Transform::TakeLocalValuesFrom(const Transform& other)
{
    m_LocalPosition = other.m_LocalPosition;
    m_LocalRotation = other.m_LocalRotation;
    m_LocalScale = other.m_LocalScale;
}

void Transform::TakeHierarchyFrom(Transform& other, bool withLocalValues)
{
    // The merged-away transform goes; its scene becomes this one's. A transform added to a game
    // object was woken, and so listed in the active scene, before it replaced the old one.
    RuntimeScene* otherScene = GetSceneOfRoot(other);
    RemoveFromSceneRootList(other);
    if (otherScene != nullptr)
        RemoveFromSceneRootList(*this);
    if (other.m_Father != nullptr)
    {
        Transform** position = other.m_Father->FindChild(&other);
        if (m_Father == nullptr && position != other.m_Father->m_Children.end())
        {
            *position = this;
            m_Father = other.m_Father;
        }
        else
        {
            other.m_Father->RemoveChild(position);
        }
        other.m_Father = nullptr;
    }
    for (size_t i = 0; i < other.m_Children.size(); ++i)
    {
        Transform* child = other.m_Children[i];
        if (FindChild(child) == m_Children.end())
            m_Children.push_back(child);
        child->m_Father = this;
    }
    other.m_Children.clear();
    m_WantsChangeMessage = other.m_WantsChangeMessage || GetClassID() == kClassID_RectTransform;
    if (withLocalValues)
    {
        TakeLocalValuesFrom(other);
        m_HasChanged = 1;
    }
    UpdateScaleType();
    InvalidateCachesRecursive();
    if (m_Father != nullptr)
        RemoveFromSceneRootList(*this);
    else
        JoinSceneIfRoot(*this, otherScene);
}

bool Transform::RemoveRepeatedListings(size_t index)
{
    const Transform* child = m_Children[index];
    bool repeated = false;
    for (size_t j = index + 1; j < m_Children.size();)
    {
        if (m_Children[j] == child)
        {
            RemoveChild(m_Children.begin() + j);
            repeated = true;
        }
        else
        {
            ++j;
        }
    }
    return repeated;
}

int Transform::RefuseDamagedLinks()
{
    int refused = 0;
    std::string file;
    auto refuse = [&](const Transform& which, const char* what) {
        if (file.empty())
        {
            IPersistentManager* manager = GetIPersistentManager();
            file = manager != nullptr ? manager->GetPathOfInstanceID(GetInstanceID()) : std::string();
            if (file.empty())
                file = WakingFileScope::Current() != nullptr ? WakingFileScope::Current() : "(no file)";
            file = "'" + PathForLog(file) + "'";
            // A file inside a loaded bundle is named with the bundle's own file.
            const std::string archive = manager != nullptr ? manager->GetArchiveOfInstanceID(GetInstanceID()) : std::string();
            if (!archive.empty())
                file += " of the bundle '" + PathForLog(archive) + "'";
        }
        ErrorStringObjectWithoutFile(FormatString("%s: the transform of \"%s\" (object %d) %s; the link is refused", file.c_str(),
                                                  EscapeForLog(which.GetName()).c_str(), int(which.GetInstanceID()), what)
                                         .c_str(),
                                     which.GetInstanceID());
        ++refused;
    };
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr || child->m_Father != this)
        {
            if (child == nullptr)
                refuse(*this, "lists a child that is not loaded");
            else
                refuse(*child, "is listed by a transform that is not its parent");
            RemoveChild(m_Children.begin() + i);
            continue;
        }
        if (RemoveRepeatedListings(i))
            refuse(*child, "is listed more than once by its parent");
        ++i;
    }
    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->m_Children.end())
    {
        refuse(*this, "names a parent that does not list it");
        m_Father = nullptr;
    }
    if (m_Father != nullptr && IsOnParentCycle(this))
    {
        refuse(*this, "is its own ancestor");
        m_Father->RemoveChild(m_Father->FindChild(this));
        m_Father = nullptr;
    }
    return refused;
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    float* values[] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z,
                       &m_LocalScale.x, &m_LocalScale.y, &m_LocalScale.z};
    for (float* v : values)
        *v = SanitizeFloat(*v);
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // Only bad data can make a parent chain lead back to this transform; every walk up or down
    // the hierarchy would then never end, so the link to the parent is cut.
    if (IsOnParentCycle(this))
    {
        ErrorStringObjectWithoutFile("CheckConsistency: Transform is its own ancestor; detached from its parent", GetInstanceID());
        m_Father->RemoveChild(m_Father->FindChild(this));
        m_Father = nullptr;
    }

    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i];
        if (child == nullptr)
        {
            ErrorStringObjectWithoutFile("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            RemoveChild(m_Children.begin() + i);
            continue;
        }
        if (child->m_Father != this)
        {
            ErrorStringObjectWithoutFile("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            RemoveChild(m_Children.begin() + i);
            continue;
        }
        if (RemoveRepeatedListings(i))
            ErrorStringObjectWithoutFile("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                              child->GetInstanceID());
        ++i;
    }
}
