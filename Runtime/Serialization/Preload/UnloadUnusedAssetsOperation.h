// Asynchronous unloading of unused assets: the loading thread closes unused files, the main
// thread runs the collection; no loading happens in between.
#pragma once
#include <cstdint>
#include "Runtime/Serialization/Preload/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(uint8_t mode) : m_Mode(mode) {}
    void Perform() override;
    void IntegrateMainThread() override;
    bool CanPerformWhileIntegrating() override { return false; }

private:
    uint8_t m_Mode;
};

// Queued on the preload manager; the caller holds one reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t mode);
