// The base of asynchronous loads: objects the loading thread has finished are queued and
// integrated on the main thread within the frame budget while the thread reads the rest.
#pragma once
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/IntegrationQueue.h"
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

// The texture module's answers about asynchronous uploads, installed by it: whether a loaded
// object has one pending (with the ticket to wait on), and whether a ticket's upload is done.
struct LoadUploadHooks
{
    bool (*pendingUpload)(Object& object, void*& upload, int32_t& value) = nullptr; // preload thread
    bool (*isUploadDone)(void* upload, int32_t value) = nullptr;                    // main thread
};
void SetLoadUploadHooks(const LoadUploadHooks& hooks);

class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation() : m_ObjectQueue(4096), m_UploadQueue(4096) {}

    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override
    {
        m_ObjectQueue.FreeBlocks();
        m_UploadQueue.FreeBlocks();
    }

    // Per-object callback of a load's progress (user data: the operation): animation clips,
    // textures and meshes are integrated early (a 2D texture with a pending upload once the upload
    // is done); the rest waits for the end of the operation.
    static void QueueForIntegration(Object* object, void* operation);
    // Appends an instance id for early integration (preload thread).
    void QueueInstanceID(InstanceID id) { m_ObjectQueue.Push(id); }
    static void PushInstanceID(InstanceID id, void* operation) { static_cast<LoadOperation*>(operation)->QueueInstanceID(id); }

protected:
    struct PendingUpload
    {
        void* upload;
        int32_t value;
        InstanceID id;
    };
    IntegrationQueue<InstanceID> m_ObjectQueue;
    IntegrationQueue<PendingUpload> m_UploadQueue;
};
