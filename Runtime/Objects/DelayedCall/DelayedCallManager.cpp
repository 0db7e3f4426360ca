#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include <limits>
#include <utility>
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"

DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Next(m_Calls.end()), m_PassCounter(0)
{
}

DelayedCallManager::~DelayedCallManager() {}

void DelayedCallManager::CleanupBeforeDelete()
{
    ClearAll();
    Super::CleanupBeforeDelete();
}

void DelayedCallManager::CallDelayed(DelayedCall* callback, InstanceID object, void* userData, CleanupUserData* cleanup, int mode,
                                     float delay, float repeatRate)
{
    VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD();
    TimeManager* time = GetTimeManagerPtr();
    double base = std::numeric_limits<double>::max();
    if (time != nullptr)
    {
        if (mode & kRunFixedFrameRate)
            base = time->GetFixedTime();
        if (mode & kRunDynamicFrameRate)
            base = std::min(base, time->GetDynamicTime());
        if (!(mode & (kRunFixedFrameRate | kRunDynamicFrameRate)))
            base = time->GetCurTime();
    }
    Call call;
    call.time = base + double(delay);
    call.frame = (mode & kWaitForNextFrame) && time != nullptr ? int32_t(time->GetFrameCount() + 1) : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = object;
    call.mode = mode;
    call.stamp = m_PassCounter;
    // A multiset inserts equal keys after the existing ones: equal times keep their queue order.
    m_Calls.insert(call);
}

void DelayedCallManager::RemoveCall(CallSet::iterator it)
{
    if (m_Next == it)
        ++m_Next;
    m_Calls.erase(it);
}

void DelayedCallManager::Update(int passMask)
{
    VEXEL_ASSERT_NOT_BATCH_DELETE_THREAD();
    TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    const int32_t frame = time != nullptr ? int32_t(time->GetFrameCount()) : 0;
    const int32_t pass = ++m_PassCounter;

    m_Next = m_Calls.begin();
    while (m_Next != m_Calls.end() && m_Next->time <= now)
    {
        CallSet::iterator it = m_Next;
        ++m_Next;
        const Call& call = *it;
        if ((call.mode & passMask) == 0 || call.stamp == pass || call.frame > frame)
            continue;

        Object* object = IDToPointer(call.object);
        if (object != nullptr && call.repeat)
        {
            Call copy = call;
            copy.time += double(copy.repeatRate);
            if (copy.mode & kWaitForNextFrame)
                copy.frame = (time != nullptr ? int32_t(time->GetFrameCount()) : 0) + 1;
            // A rate that does not move the time forward (negative, or too small to change it)
            // would make the copy due again at once and the pass would never end: such a copy waits
            // for the next pass.
            if (!(copy.time > call.time) && !(copy.mode & kWaitForNextFrame))
                copy.stamp = pass;
            // Insert before erasing: the cursor already points past the old entry, and the copy goes
            // after every call of equal time, so it is met again only when it is still due.
            CallSet::iterator inserted = m_Calls.insert(copy);
            // A copy that landed between the old entry and the cursor is next in line.
            CallSet::iterator successor = inserted;
            ++successor;
            if (successor == m_Next)
                m_Next = inserted;
            m_Calls.erase(it);
            copy.callback(object, copy.userData);
        }
        else if (object != nullptr)
        {
            Call single = call;
            m_Calls.erase(it);
            single.callback(object, single.userData);
            if (single.cleanup != nullptr)
                single.cleanup(single.userData);
        }
        else
        {
            Call gone = call;
            m_Calls.erase(it);
            if (gone.cleanup != nullptr)
                gone.cleanup(gone.userData);
        }
    }
    m_Next = m_Calls.end();
}

template<class Match>
void DelayedCallManager::CancelMatching(Match match)
{
    // A clean-up may cancel further calls and invalidate any iterator kept across it, so the scan
    // starts again after every removal that ran one.
    bool restart = true;
    while (restart)
    {
        restart = false;
        for (CallSet::iterator it = m_Calls.begin(); it != m_Calls.end();)
        {
            CallSet::iterator current = it++;
            if (!match(*current))
                continue;
            Call removed = *current;
            RemoveCall(current);
            if (removed.cleanup != nullptr)
            {
                removed.cleanup(removed.userData);
                restart = true;
                break;
            }
        }
    }
}

void DelayedCallManager::CancelCallDelayed(InstanceID object, DelayedCall* callback, ShouldCancelCall* predicate, void* argument)
{
    CancelMatching([&](const Call& call) {
        return call.object == object && call.callback == callback && (predicate == nullptr || predicate(call.userData, argument));
    });
}

void DelayedCallManager::CancelCallDelayed2(InstanceID object, DelayedCall* callbackA, DelayedCall* callbackB)
{
    CancelMatching([&](const Call& call) {
        return call.object == object && (call.callback == callbackA || call.callback == callbackB);
    });
}

bool DelayedCallManager::HasDelayedCall(InstanceID object, DelayedCall* callback, ShouldCancelCall* predicate, void* argument) const
{
    for (const Call& call : m_Calls)
        if (call.object == object && call.callback == callback && (predicate == nullptr || predicate(call.userData, argument)))
            return true;
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Taken out first: callbacks run here may queue or cancel calls on the emptied manager.
    CallSet calls;
    calls.swap(m_Calls);
    m_Next = m_Calls.end();
    for (const Call& call : calls)
    {
        if (call.mode & kCallOnClearAll)
            if (Object* object = IDToPointer(call.object))
                call.callback(object, call.userData);
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

DelayedCallManager* GetDelayedCallManagerPtr() { return static_cast<DelayedCallManager*>(GetManagerFromContext(kDelayedCallManager)); }
