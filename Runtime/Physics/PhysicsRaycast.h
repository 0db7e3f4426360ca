// The 3D module's IRaycast: the physics manager's queries for modules that do not link physics.
#pragma once
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsManager.h"

class PhysicsRaycast : public IRaycast
{
public:
    int BatchIntersect(const BatchedSegment* segments, BatchedSegmentHit* results, uint32_t layerMask, bool includeDynamic, int count,
                       int triggerMode, bool anyDistance) override;
    bool Raycast(const Ray& ray, uint32_t layerMask, int triggerMode, RaycastHit& hit, float maxDistance) override;
    void RaycastAll(const Ray& ray, uint32_t layerMask, int triggerMode, float maxDistance, std::vector<RaycastHit>& hits) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
};
