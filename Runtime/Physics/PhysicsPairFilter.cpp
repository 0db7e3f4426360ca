#include "Runtime/Physics/PhysicsPairFilter.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
const Collider* PairColliderNamedBy(const PhysicsKit::FilterData& data)
{
    return reinterpret_cast<const Collider*>(uintptr_t((uint64_t(data.word3) << 32) | uint64_t(data.word1)));
}
} // namespace

bool IgnorePair(const PhysicsKit::FilterData& a, const PhysicsKit::FilterData& b)
{
    const Collider* first = PairColliderNamedBy(a);
    const Collider* second = PairColliderNamedBy(b);
    return first != nullptr && second != nullptr && first->IsIgnoringCollider(second);
}

uint32_t PhysicsFilterShader(uint32_t attributes0, const PhysicsKit::FilterData& data0, uint32_t attributes1,
                             const PhysicsKit::FilterData& data1, uint32_t& pairFlags)
{
    // The manager's matrix is written only between steps, on the main thread.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    const bool layersIgnore = manager != nullptr && manager->LayersIgnoreEachOther(data0.word0 & 0xFF, data1.word0 & 0xFF);
    const bool pairIgnores = IgnorePair(data0, data1);
    if ((data0.word2 & kFilterCollisionsDisabled) != 0 || layersIgnore || pairIgnores || (data1.word2 & kFilterCollisionsDisabled) != 0)
        return PhysicsKit::kFilterSuppress;
    pairFlags = ((data0.word0 | data1.word0) >> 8) & 0xFFFF;
    if (((attributes0 | attributes1) & PhysicsKit::kFilterObjectTrigger) != 0)
        pairFlags |= PhysicsKit::kPairNotifyTouchFound | PhysicsKit::kPairNotifyTouchLost;
    else
        pairFlags |= PhysicsKit::kPairResolveContacts | PhysicsKit::kPairDetectDiscreteContact;
    if (((data0.word2 & (data1.word2 >> 2)) | (data1.word2 & (data0.word2 >> 2))) & 0x3ff3)
        pairFlags |= PhysicsKit::kPairResolveContacts | PhysicsKit::kPairDetectCCDContact;
    return PhysicsKit::kFilterDefault;
}
