// LoadSceneOperation: one asynchronous scene load. The preload thread reads the scene's preload
// list, its shared assets and every object of the scene file (with preallocated ids), keeping the
// scene's own objects back; the main thread integrates the early assets within the frame budget
// and, one frame later and once activation is allowed, replaces or joins the loaded scenes.
#pragma once
#include <atomic>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Lifetime/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/Preload/LoadOperation.h"

class RuntimeScene;

class LoadSceneOperation : public LoadOperation
{
public:
    LoadSceneOperation(RuntimeScene* scene, const char* scenePath, int mode, bool mustCompleteNextFrame);
    // A scene that was never integrated leaves the scene manager with its operation.
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }

    void Perform() override;
    // Ready only one frame after the last early asset was integrated.
    bool IntegrateTimeSliced(int budgetMs) override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    const EngineString& GetScenePath() const { return m_ScenePath; }
    int GetMode() const { return m_Mode; }

private:
    void IntegrateSingle();
    void IntegrateAdditive();
    void AwakeScene();

    EngineString m_ScenePath;
    RuntimeScene* m_Scene;
    // Read by the loading thread, which must not touch the scene record.
    EngineString m_SharedAssetsPath;
    int m_BuildIndex;
    InstanceID m_SceneHandle;
    AwakeAfterLoadQueue m_AwakeQueue;
    int m_Mode;
    std::atomic<bool> m_AllowSceneActivation{true};
    bool m_ExtraFrameDone = false;
    bool m_MustCompleteNextFrame;
};
