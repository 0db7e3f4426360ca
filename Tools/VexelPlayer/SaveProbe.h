// "Driven.SaveProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0 object
// kSaveProbeObjectName. It stays silent until kSaveProbeStartKey goes down; from then it does, through
// the platform services facade, what the start-up and the save routine do with the save once the
// sign-in has ended: it waits for the ready state, loads the local save and attaches it, loads the
// cloud copy (logged, not merged, so that the sync is what brings a copy that is ahead in), then
// persists the live values and syncs them with the cloud copy. One line per step and callback:
//   Driven.SaveProbe: ready <True|False>
//   Driven.SaveProbe: local save <n> entries, counter <c> level <l>
//   Driven.SaveProbe: cloud save <n> entries, counter <c> level <l> | cloud save failed: <text>
//   Driven.SaveProbe: persisted
//   Driven.SaveProbe: synced, counter <c> level <l> | sync failed: <text>
// The counter is the save's boost count and the level the player's level (-1 when absent); the
// synced line reads the live values, so an adopted copy shows there.
#pragma once
#include <cstdint>

struct ManagedImage;

constexpr const char* kSaveProbeLogPrefix = "Driven.SaveProbe: ";
constexpr const char* kSaveProbeObjectName = "SaveProbe";
constexpr int32_t kSaveProbeStartKey = 293;  // F12: apart from the craft run's key, so no run plays beside it

void DefineSaveProbeClass(ManagedImage* image);
