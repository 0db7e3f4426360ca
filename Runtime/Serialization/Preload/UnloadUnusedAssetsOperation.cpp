#include "Runtime/Serialization/Preload/UnloadUnusedAssetsOperation.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"

void UnloadUnusedAssetsOperation::Perform()
{
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssetsImmediate(m_Mode != 0);
    SetProgress(1.0f);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t mode)
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation(mode);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
