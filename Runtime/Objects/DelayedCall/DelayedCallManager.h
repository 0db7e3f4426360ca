// DelayedCallManager: runs a callback for an object at a later time, in the passes of the player
// loop its mode allows. Coroutines, Invoke, delayed Start and delayed destruction ride on it.
#pragma once
#include <cstdint>
#include <set>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Objects/Managers/GameManager.h"

typedef void DelayedCall(Object* object, void* userData);
typedef void CleanupUserData(void* userData);
typedef bool ShouldCancelCall(void* userData, void* argument);

class DelayedCallManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, false)
public:
    enum
    {
        kRunFixedFrameRate = 1 << 0,
        kRunDynamicFrameRate = 1 << 1,
        kRunStartupFrame = 1 << 2,
        kWaitForNextFrame = 1 << 3,
        kAfterLoadingCompleted = 1 << 4,
        kEndOfFrame = 1 << 5,
        kCallOnClearAll = 1 << 6
    };

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    void CleanupBeforeDelete() override;

    void CallDelayed(DelayedCall* callback, InstanceID object, void* userData, CleanupUserData* cleanup, int mode,
                     float delay = 0.0f, float repeatRate = 0.0f);
    virtual void Update(int passMask);
    void CancelCallDelayed(InstanceID object, DelayedCall* callback, ShouldCancelCall* predicate, void* argument);
    void CancelCallDelayed2(InstanceID object, DelayedCall* callbackA, DelayedCall* callbackB);
    bool HasDelayedCall(InstanceID object, DelayedCall* callback, ShouldCancelCall* predicate, void* argument) const;
    void ClearAll();
    size_t GetCallCount() const { return m_Calls.size(); }

private:
    struct Call
    {
        double time;
        int32_t frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCall* callback;
        CleanupUserData* cleanup;
        InstanceID object;
        int32_t mode;
        int32_t stamp;
        bool operator<(const Call& other) const { return time < other.time; }
    };
    typedef std::multiset<Call, std::less<Call>, StlLabelAllocator<Call, kMemManager>> CallSet;

    void RemoveCall(CallSet::iterator it);
    template<class Match> void CancelMatching(Match match);

    CallSet m_Calls;
    CallSet::iterator m_Next;
    int32_t m_PassCounter;
};

// The manager of slot 8, or null.
DelayedCallManager* GetDelayedCallManagerPtr();
