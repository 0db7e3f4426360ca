// Physics2DManager: the 2D physics module object, published as IPhysics2D. It runs the world's
// fixed step (the step, the poses written back parents first, the contact messages) and the
// per-frame interpolation, and keeps the rigid bodies in 64 depth lists and an interpolation list.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"

class Collider2D;
class Rigidbody2D;

class Physics2DManager : public IPhysics2D
{
public:
    enum { kDepthListCount = 64 };

    Physics2DManager();
    ~Physics2DManager() override;

    void FixedUpdate() override;
    void InterpolatePoses() override;
    ScriptingObjectPtr ConvertContactToScript(const ContactPair2D& record) override;
    bool RaycastFromCamera(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D& hit, float distance) override;
    GameObject* GetHitObject(const RaycastHit2D& hit) override;
    int CastParticleSegments(const ParticleSegment2D* segments, int count, ParticleHit2D* hits, uint32_t layerMask, int limit) override;

    void AddRigidbody(Rigidbody2D& rigidbody);
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    // Colliders hear "OnTransformChanged" only while on (off while the module writes poses).
    void SetColliderTransformMessages(bool on);
    bool GetColliderTransformMessages() const { return m_TransformMessages != 0; }
    // The collider of lowest depth containing the point, or null.
    Collider2D* OverlapPoint(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth);

    int GetDepthListIndex(const Rigidbody2D& rigidbody) const;

private:
    ListNode<Rigidbody2D> m_DepthLists[kDepthListCount];
    ListNode<Rigidbody2D> m_InterpolationList;
    dynamic_array<int> m_ColliderClasses;
    uint8_t m_TransformMessages;
    uint8_t m_BodiesChanged;
};

// The module object, or null when the 2D module is not running.
Physics2DManager* GetPhysics2DManager();
