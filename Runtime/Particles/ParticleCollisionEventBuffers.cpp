#include "Runtime/Particles/ParticleCollisionEventBuffers.h"
#include <algorithm>

void ParticleCollisionEventBuffers::SortCurrentByBody()
{
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_Current];
    std::sort(events.begin(), events.end(),
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) { return a.bodyInstanceID < b.bodyInstanceID; });
}

void ParticleCollisionEventBuffers::SwapAndClear()
{
    m_Current = (m_Current + 1) % 2;
    dynamic_array<ParticleCollisionEvent> empty(m_Events[m_Current].get_label());
    m_Events[m_Current].swap(empty);
}

void ParticleCollisionEventBuffers::Clear()
{
    for (dynamic_array<ParticleCollisionEvent>& events : m_Events)
    {
        dynamic_array<ParticleCollisionEvent> empty(events.get_label());
        events.swap(empty);
    }
}
