// The base of asynchronous loads: objects the loading thread has finished are queued and
// integrated on the main thread within the frame budget while the thread reads the rest.
#pragma once
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/IntegrationQueue.h"
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation() : m_ObjectQueue(4096) {}

    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override { m_ObjectQueue.FreeBlocks(); }

    // Per-object callback of a load's progress (user data: the operation): animation clips,
    // textures and meshes are integrated early; the rest waits for the end of the operation.
    static void QueueForIntegration(Object* object, void* operation);
    // Appends an instance id for early integration (preload thread).
    void QueueInstanceID(InstanceID id) { m_ObjectQueue.Push(id); }
    static void PushInstanceID(InstanceID id, void* operation) { static_cast<LoadOperation*>(operation)->QueueInstanceID(id); }

protected:
    IntegrationQueue<InstanceID> m_ObjectQueue;
};
