#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Collider.h"

int PhysicsRaycast::BatchIntersect(const BatchedSegment* segments, BatchedSegmentHit* results, uint32_t layerMask, bool includeDynamic, int count,
                                   int triggerMode, bool anyDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->BatchIntersect(segments, results, layerMask, includeDynamic, count, triggerMode, anyDistance) : 0;
}

bool PhysicsRaycast::Raycast(const Ray& ray, uint32_t layerMask, int triggerMode, RaycastHit& hit, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->Raycast(ray, hit, layerMask, triggerMode, maxDistance);
}

void PhysicsRaycast::RaycastAll(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance, std::vector<RaycastHit>& hits)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        const std::vector<RaycastHit>& found = manager->RaycastAll(ray, layerMask, triggerMode, maxDistance);
        hits.insert(hits.end(), found.begin(), found.end());
    }
}

GameObject* PhysicsRaycast::GetHitGameObject(const RaycastHit& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    Component* body = hit.collider->GetAttachedRigidbody();
    return body != nullptr ? body->GetGameObjectPtr() : hit.collider->GetGameObjectPtr();
}
