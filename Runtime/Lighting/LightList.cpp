#include "Runtime/Lighting/LightList.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

LightList::LightList()
{
    m_Head.next = &m_Head;
    m_Head.previous = &m_Head;
}

LightList::~LightList()
{
    while (!Empty())
        m_Head.next->Unlink();
}

void LightList::Add(SharedLightData& light)
{
    light.m_ListNode.owner = &light;
    light.m_ListNode.InsertBefore(m_Head);
}

void LightList::Remove(SharedLightData& light) { light.m_ListNode.Unlink(); }

void LightList::Replace(SharedLightData& light, SharedLightData& replacement)
{
    if (!light.m_ListNode.IsLinked())
        return;
    replacement.m_ListNode.owner = &replacement;
    replacement.m_ListNode.InsertBefore(light.m_ListNode);
    light.m_ListNode.Unlink();
}

size_t LightList::Count() const
{
    size_t count = 0;
    for (const ListNode<SharedLightData>* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

LightList& GetLightList()
{
    static LightList list;
    return list;
}

bool IsLightShapeValid(const SharedLightData& light)
{
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 1e-8f;
    if (light.m_Type == kLightSpot)
        return light.m_Range >= 0.001f && light.m_SpotAngle >= 0.001f;
    return true;
}

bool IsLightUsableForCamera(const SharedLightData& light, uint32_t cameraCullingMask)
{
    return light.m_Type != kLightArea && light.GetBakeState() != kLightBakeExcluded && (light.m_CullingMask & cameraCullingMask) != 0 &&
           light.m_Intensity >= 0.001f && IsLightShapeValid(light);
}

int32_t SelectMainLight(const SharedLightData* const* lights, size_t count)
{
    int32_t best = -1;
    float bestScore = -1.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        if (light.m_RenderMode == kLightRenderModeNotImportant)
            continue;
        const float score = light.GetBaseImportance() * (light.HasShadows() ? 16.0f : 1.0f);
        if (score > bestScore)
        {
            bestScore = score;
            best = int32_t(i);
        }
    }
    return best;
}

const SharedLightData* FindMainDirectionalLight(const LightList& list, bool onlyUsable)
{
    dynamic_array<const SharedLightData*> directional(kMemTempAlloc);
    list.ForEach([&](const SharedLightData& light) {
        if (light.m_Type == kLightDirectional && (!onlyUsable || IsLightUsableForCamera(light, 0xFFFFFFFFu)))
            directional.push_back(&light);
    });
    const int32_t main = SelectMainLight(directional.data(), directional.size());
    return main >= 0 ? directional[size_t(main)] : nullptr;
}
