// DirectorPlayer (class 320, abstract): the component that plays a playable graph. It owns a
// PlayerClock, binds the root of a graph to it and tells the director manager at which stages it
// works. The base prepares its graphs at stage 2 and calls "ProcessFrame" on them there, after
// script Update; the animator (class 95) is its one concrete subclass in the class table. A player
// is not driven by the behaviour update lists, and its stored form is exactly the Behaviour fields.
#pragma once
#include <cstdint>
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

struct FrameData;
class Playable;
class PlayerClock;

class DirectorPlayer : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(DirectorPlayer, Behaviour, true)
public:
    DirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    // The director manager comes up and goes down with the class.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDelete() override;
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    // Appends {ProcessGraphs, 2}.
    virtual void RegisterStageCallbacks(dynamic_array<StageFunctionRequest>& requests);
    // A bound graph's topology changed (may run on a job thread for graphs without script nodes).
    virtual void OnGraphTopologyChanged(FrameData& frameData, Playable* root, int32_t port);
    virtual int32_t GetTimeUpdateMode() const { return 1; }
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Releases any clock, then binds the root to a new one and starts it.
    virtual void BindPlayable(Playable* root, ScriptingObject playerData);
    virtual void Unbind();
    virtual void BeforeEngineCleanup() {}
    virtual void SetUpdateStage();

    PlayerClock* GetClock() const { return m_Clock; }

    // Stage 2 of the base: "ProcessFrame" on every node reached through inputs of positive weight.
    static void ProcessGraphs(const dynamic_array<PlayerStageRecord>& records);

protected:
    PlayerClock* m_Clock = nullptr;
};
