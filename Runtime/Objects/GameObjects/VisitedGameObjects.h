// The game objects a hierarchy walk has reached. Receivers of a walk's calls may reparent while it
// runs, and a damaged hierarchy may list a child twice: a game object met again is passed over, so
// no walk visits one twice or runs without end.
#pragma once
#include <utility>
#include "Runtime/Foundation/Containers/OpenHashMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class VisitedGameObjects
{
public:
    VisitedGameObjects() { m_Seen.set_empty_key(0); }
    // True the first time the id is seen (0, no object's id, never is).
    bool Visit(InstanceID id) { return id != 0 && m_Seen.insert(std::make_pair(id, true)).second; }

private:
    OpenHashMap<InstanceID, bool, kMemTempAlloc> m_Seen;
};
