// The global list of enabled lights, in the order they were enabled, and the choices every
// camera makes from it: which lights it may use and which one is the main light.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Lighting/SharedLightData.h"

class LightList
{
public:
    LightList();
    ~LightList();
    LightList(const LightList&) = delete;
    LightList& operator=(const LightList&) = delete;

    // Appends the light at the tail (unlinking it first when it is in a list).
    void Add(SharedLightData& light);
    void Remove(SharedLightData& light);
    // The replacement takes the light's place (a block copied before a write); nothing when the
    // light is in no list.
    void Replace(SharedLightData& light, SharedLightData& replacement);
    size_t Count() const;
    bool Empty() const { return m_Head.next == &m_Head; }

    template<class F>
    void ForEach(F&& function) const
    {
        for (const ListNode<SharedLightData>* node = m_Head.next; node != &m_Head; node = node->next)
            function(*node->owner);
    }

private:
    ListNode<SharedLightData> m_Head;
};

LightList& GetLightList();

// Usable for a camera: not an area light, not excluded from run-time lighting, sharing a layer
// with the camera's culling mask, intensity at least 0.001 and a valid shape.
bool IsLightUsableForCamera(const SharedLightData& light, uint32_t cameraCullingMask);
// False for a point light whose range is below 1e-8 and a spot light whose range or angle is below 0.001.
bool IsLightShapeValid(const SharedLightData& light);
// The light with the strictly greatest base importance (x 16 with shadows), never one of the
// not-important render mode; -1 without a candidate.
int32_t SelectMainLight(const SharedLightData* const* lights, size_t count);
// The main light among the list's directional lights (only those usable with every layer when
// asked), or null.
const SharedLightData* FindMainDirectionalLight(const LightList& list, bool onlyUsable);
