// The collision events a particle buffer gathers for the "OnParticleCollision" messages: two
// arrays, one being filled by the update while the other is handed to the messages.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector3.h"

struct ParticleCollisionEvent
{
    Vector3f intersection;  // world space
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;  // never 0: plane collisions record no event
    int32_t bodyInstanceID;      // the collider's rigidbody, or the collider itself
};

class ParticleCollisionEventBuffers
{
public:
    ParticleCollisionEventBuffers() : m_Events{dynamic_array<ParticleCollisionEvent>(kMemDynamicArray), dynamic_array<ParticleCollisionEvent>(kMemDynamicArray)} {}

    void Add(const ParticleCollisionEvent& event) { m_Events[m_Current].push_back(event); }
    // The current array by body instance id, ascending.
    void SortCurrentByBody();
    // The other array becomes current, freed and empty; the one just filled is then GetFilled().
    void SwapAndClear();
    // Frees and empties both arrays.
    void Clear();

    int32_t GetCurrentIndex() const { return m_Current; }
    const dynamic_array<ParticleCollisionEvent>& GetCurrent() const { return m_Events[m_Current]; }
    // The array filled before the last SwapAndClear: what the messages walk.
    const dynamic_array<ParticleCollisionEvent>& GetFilled() const { return m_Events[(m_Current + 1) % 2]; }

private:
    dynamic_array<ParticleCollisionEvent> m_Events[2];
    int32_t m_Current = 0;
};
