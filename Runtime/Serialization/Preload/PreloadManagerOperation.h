// A work item of the preload manager: its loading-thread half (Perform) runs on "VexelPreload",
// its integration on the main thread within a time budget, in the order the thread took them.
#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Objects/Lifetime/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status { kQueued = 0, kPerformed = 1, kDone = 2 };

    bool IsDone() override { return GetStatus() == kDone; }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Preload thread.
    virtual void Perform() = 0;
    // Main thread: integrates what is ready within budgetMs; true when nothing is left to do.
    virtual bool IntegrateTimeSliced(int budgetMs) { (void)budgetMs; return true; }
    virtual void IntegrateMainThread() {}
    virtual bool MustCompleteNextFrame() { return false; }
    // False: the thread waits after Perform until the main thread has integrated this operation.
    virtual bool CanPerformWhileIntegrating() { return true; }

    int GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    void SetStatus(int status) { m_Status.store(status, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }

private:
    std::atomic<int> m_Status{kQueued};
    std::atomic<int> m_Priority{0};
    std::atomic<float> m_Progress{0.0f};
};
