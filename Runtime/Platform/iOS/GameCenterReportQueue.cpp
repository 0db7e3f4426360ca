#include "Runtime/Platform/iOS/GameCenterReportQueue.h"
#include <deque>
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Platform/iOS/GameCenter.h"

namespace
{
struct Report
{
    const char* method;
    int32_t argument;
};

Mutex& QueueMutex()
{
    static Mutex mutex;
    return mutex;
}

std::deque<Report>& Queue()
{
    static std::deque<Report> queue;
    return queue;
}
}

void GameCenterReportQueue::Push(const char* method, int32_t argument)
{
    if (method == nullptr)
        return;
    Mutex::AutoLock lock(QueueMutex());
    Queue().push_back({method, argument});
}

void GameCenterReportQueue::SendOne()
{
    Report report;
    {
        Mutex::AutoLock lock(QueueMutex());
        if (Queue().empty())
            return;
        report = Queue().front();
        Queue().pop_front();
    }
    // Delivered outside the lock: the method may queue the next report itself.
    if (GameCenterScriptCalls* calls = GetGameCenterScriptCalls())
        calls->Call(report.method, report.argument);
}

void GameCenterReportQueue::ClearForTests()
{
    Mutex::AutoLock lock(QueueMutex());
    Queue().clear();
}

size_t GameCenterReportQueue::GetCount()
{
    Mutex::AutoLock lock(QueueMutex());
    return Queue().size();
}
