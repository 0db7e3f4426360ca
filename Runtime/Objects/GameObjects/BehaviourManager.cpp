#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

namespace
{
    BehaviourManager* s_BehaviourManager = nullptr;
    FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
    LateBehaviourManager* s_LateBehaviourManager = nullptr;
    UpdateManager* s_UpdateManager = nullptr;

    void MakeEmpty(BehaviourListNode& head)
    {
        head.previous = &head;
        head.next = &head;
        head.owner = nullptr;
    }
}


BaseBehaviourManager::~BaseBehaviourManager()
{
    for (auto& entry : m_Lists)
    {
        Lists* lists = entry.second;
        while (lists->live.next != &lists->live)
            lists->live.next->Unlink();
        while (lists->pending.next != &lists->pending)
            lists->pending.next->Unlink();
        VEXEL_DELETE(lists, kMemBaseObject);
    }
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
    {
        Lists* lists = VEXEL_NEW(Lists, kMemBaseObject);
        MakeEmpty(lists->live);
        MakeEmpty(lists->pending);
        found = m_Lists.emplace(executionOrder, lists).first;
    }
    node.InsertBefore(found->second->pending);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& entry : m_Lists)
    {
        Lists& lists = *entry.second;
        while (lists.pending.next != &lists.pending)
            lists.pending.next->InsertBefore(lists.live);
    }
}

template<class Call>
void BaseBehaviourManager::CommonUpdate(Call call)
{
    IntegrateLists();
    for (auto& entry : m_Lists)
    {
        Lists& lists = *entry.second;
        // Move the live list aside and put each node back before calling it: a behaviour removed
        // during the pass is unlinked wherever it is and is not called.
        BehaviourListNode running;
        MakeEmpty(running);
        if (lists.live.next != &lists.live)
        {
            running.next = lists.live.next;
            running.previous = lists.live.previous;
            running.next->previous = &running;
            running.previous->next = &running;
            MakeEmpty(lists.live);
        }
        while (running.next != &running)
        {
            BehaviourListNode* node = running.next;
            node->InsertBefore(lists.live);
            call(*node->owner);
        }
    }
}

void BehaviourManager::Update() { CommonUpdate([](Behaviour& b) { b.Update(); }); }
void FixedBehaviourManager::Update() { CommonUpdate([](Behaviour& b) { b.FixedUpdate(); }); }
void LateBehaviourManager::Update() { CommonUpdate([](Behaviour& b) { b.LateUpdate(); }); }
void UpdateManager::Update() { CommonUpdate([](Behaviour& b) { b.Update(); }); }

BehaviourManager& GetBehaviourManager() { return *s_BehaviourManager; }
FixedBehaviourManager& GetFixedBehaviourManager() { return *s_FixedBehaviourManager; }
LateBehaviourManager& GetLateBehaviourManager() { return *s_LateBehaviourManager; }
UpdateManager& GetUpdateManager() { return *s_UpdateManager; }

void CreateBehaviourManagers()
{
    if (s_BehaviourManager != nullptr)
        return;
    s_BehaviourManager = VEXEL_NEW(BehaviourManager, kMemBaseObject);
    s_FixedBehaviourManager = VEXEL_NEW(FixedBehaviourManager, kMemBaseObject);
    s_LateBehaviourManager = VEXEL_NEW(LateBehaviourManager, kMemBaseObject);
    s_UpdateManager = VEXEL_NEW(UpdateManager, kMemBaseObject);
}

void DestroyBehaviourManagers()
{
    VEXEL_DELETE(s_BehaviourManager, kMemBaseObject);
    VEXEL_DELETE(s_FixedBehaviourManager, kMemBaseObject);
    VEXEL_DELETE(s_LateBehaviourManager, kMemBaseObject);
    VEXEL_DELETE(s_UpdateManager, kMemBaseObject);
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
