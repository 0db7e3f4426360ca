#include "Runtime/Serialization/Preload/LoadOperation.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"

void LoadOperation::QueueForIntegration(Object* object, void* operation)
{
    if (object == nullptr)
        return;
    const int classID = object->GetClassID();
    if (IsDerivedFromClassID(classID, kClassID_AnimationClip) || IsDerivedFromClassID(classID, kClassID_Texture) || IsDerivedFromClassID(classID, kClassID_Mesh))
        static_cast<LoadOperation*>(operation)->QueueInstanceID(object->GetInstanceID());
}

bool LoadOperation::IntegrateTimeSliced(int budgetMs)
{
    if (m_ObjectQueue.IsEmpty())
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
    return m_ObjectQueue.IsEmpty();
}
