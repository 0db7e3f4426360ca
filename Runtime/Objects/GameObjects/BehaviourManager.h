// The update managers: behaviours registered by execution order, run once per pass from the player
// loop. A behaviour added during a pass waits in its order's pending list until the next pass.
#pragma once
#include <map>
#include "Runtime/Foundation/Containers/ListNode.h"

class Behaviour;

// A behaviour's membership in one manager list (circular list with a head whose owner is null).
typedef ListNode<Behaviour> BehaviourListNode;

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    virtual void Update() = 0;

    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    void RemoveBehaviour(BehaviourListNode& node) { node.Unlink(); }
    void IntegrateLists();

protected:
    struct Lists
    {
        BehaviourListNode live;
        BehaviourListNode pending;
    };
    template<class Call> void CommonUpdate(Call call);

    std::map<int, Lists*> m_Lists;
};

class BehaviourManager : public BaseBehaviourManager { public: void Update() override; };
class FixedBehaviourManager : public BaseBehaviourManager { public: void Update() override; };
class LateBehaviourManager : public BaseBehaviourManager { public: void Update() override; };
class UpdateManager : public BaseBehaviourManager { public: void Update() override; };

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

// Created and destroyed by the Behaviour class callbacks, in the order of the getters above.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
