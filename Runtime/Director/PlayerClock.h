// PlayerClock: the clock of one director player and the graphs it binds. The director manager
// advances it once per frame (or once per fixed step when its update stage is 0) and prepares its
// graphs at its update stage. Allocated by its player under label Director; a released clock is
// freed by the manager at the start of the next stage.
#pragma once
#include <cstdint>
#include "Runtime/Director/FrameData.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

class DirectorPlayer;
class Playable;

enum PlayerClockTimeMode : int32_t
{
    kClockScaledTime = 0,
    kClockGameTime = 1,       // advances like mode 0
    kClockUnscaledTime = 2,
    kClockManual = 3          // never registered or advanced by the manager
};

class PlayerClock
{
public:
    PlayerClock();

    void Reset();
    // Mode 3 takes the clock off the manager's lists at the next stage start.
    void SetTimeMode(int32_t mode);
    int32_t GetTimeMode() const { return m_TimeMode; }
    // Stores the stage only while the clock is not registered.
    void SetUpdateMode(int32_t stage);
    int32_t GetUpdateStage() const { return m_UpdateStage; }

    // Binds a graph: the root's output port 0 goes to the player, the first "PrepareFrame" runs.
    // A null root or player is reported and changes nothing.
    void Bind(Playable* root, DirectorPlayer* player, int32_t port, ScriptingObject playerData);
    void Start();
    void Unregister();
    // The player lets go; the manager frees the clock at the next stage start.
    void Release();

    void Advance(float step);
    void SetTime(double time);
    double GetTime() const { return m_FrameData.time; }
    FrameData* GetFrameCountPtr() { return &m_FrameData; }
    const FrameData& GetFrameData() const { return m_FrameData; }

    // The topology hash of a graph, walked with "PrepareFrame" from its root.
    uint64_t ComputeTopologyHash(Playable* root, DirectorPlayer* player, int32_t port);

    size_t GetBindingCount() const { return m_Players.size(); }
    DirectorPlayer* GetPlayer(size_t i) const { return m_Players[i]; }
    Playable* GetRoot(size_t i) const { return m_Roots[i]; }
    uint64_t GetHash(size_t i) const { return m_Hashes[i]; }
    int32_t GetPort(size_t i) const { return m_Ports[i]; }
    bool IsRegistered() const { return m_Registered != 0; }
    bool IsReleased() const { return m_Released != 0; }

private:
    int32_t m_TimeMode = kClockScaledTime;
    dynamic_array<DirectorPlayer*> m_Players;
    dynamic_array<Playable*> m_Roots;
    dynamic_array<uint64_t> m_Hashes;
    dynamic_array<int32_t> m_Ports;
    FrameData m_FrameData;
    int32_t m_UpdateStage = 2;
    uint8_t m_Registered = 0;
    uint8_t m_Released = 0;
    uint32_t m_PlayerDataHandle = 0;
};
