// "Driven.ProgressProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kProgressProbeObjectName. In its first LateUpdate (every Start has run, the session's
// among them), and in each later one that finds the record's level changed, it logs the session's
// progression catalogue, as the session names it, and the player's record the session built from it:
//   Driven.ProgressProbe: levels <n> costs <first> <last> goals <n> items <n> options <n> level <l>
//   unlocked <items or none> usable <slots> goal slots <a> <b> <c> loadout <a> <b> <c>
// (one line), or once the reason it cannot.
#pragma once

struct ManagedImage;

constexpr const char* kProgressProbeLogPrefix = "Driven.ProgressProbe: ";
constexpr const char* kProgressProbeObjectName = "ProgressProbe";

void DefineProgressProbeClass(ManagedImage* image);
