// "Driven.SoundProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kSoundProbeObjectName. On the first frame the session holds a sound player (the one its
// start-up made from its prefab) it logs source 1's clip, whether it plays and its volume, once:
//   Driven.SoundProbe: sound player up, music <clip> playing <0|1> volume <v>
// or, when there is no session, the reason.
#pragma once

struct ManagedImage;

constexpr const char* kSoundProbeLogPrefix = "Driven.SoundProbe: ";
constexpr const char* kSoundProbeObjectName = "SoundProbe";

void DefineSoundProbeClass(ManagedImage* image);
