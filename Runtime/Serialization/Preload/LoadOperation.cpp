#include "Runtime/Serialization/Preload/LoadOperation.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"

namespace
{
LoadUploadHooks s_UploadHooks;
}

void SetLoadUploadHooks(const LoadUploadHooks& hooks) { s_UploadHooks = hooks; }

void LoadOperation::QueueForIntegration(Object* object, void* operation)
{
    if (object == nullptr)
        return;
    const int classID = object->GetClassID();
    void* upload = nullptr;
    int32_t value = 0;
    if (IsDerivedFromClassID(classID, kClassID_Texture2D) && s_UploadHooks.pendingUpload != nullptr &&
        s_UploadHooks.pendingUpload(*object, upload, value) && value != 0)
        static_cast<LoadOperation*>(operation)->m_UploadQueue.Push(PendingUpload{upload, value, object->GetInstanceID()});
    else if (IsDerivedFromClassID(classID, kClassID_AnimationClip) || IsDerivedFromClassID(classID, kClassID_Texture) || IsDerivedFromClassID(classID, kClassID_Mesh))
        static_cast<LoadOperation*>(operation)->QueueInstanceID(object->GetInstanceID());
}

bool LoadOperation::IntegrateTimeSliced(int budgetMs)
{
    if (m_ObjectQueue.IsEmpty() && m_UploadQueue.IsEmpty())
        return true;
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return false;
    const uint64_t start = PreloadClockNanoseconds();
    InstanceID id = 0;
    while (int64_t((PreloadClockNanoseconds() - start) / 1000000) < budgetMs)
    {
        if (!m_ObjectQueue.Peek(id))
            break;
        if (!manager->GetThreadedLoadMutex().TryLock())
            return false;
        manager->IntegrateThreadedObject(id); // releases the mutex
        m_ObjectQueue.Pop();
    }
    // Textures whose upload is still under way wait for it (and the frames after) first.
    PendingUpload pending{};
    while (int64_t((PreloadClockNanoseconds() - start) / 1000000) < budgetMs)
    {
        if (!m_UploadQueue.Peek(pending))
            break;
        if (s_UploadHooks.isUploadDone != nullptr && !s_UploadHooks.isUploadDone(pending.upload, pending.value))
            return false;
        if (!manager->GetThreadedLoadMutex().TryLock())
            return false;
        manager->IntegrateThreadedObject(pending.id); // releases the mutex
        m_UploadQueue.Pop();
    }
    return m_ObjectQueue.IsEmpty() && m_UploadQueue.IsEmpty();
}
