// "Driven.SoundProbe" of the script assembly "DrivenScripts.dll", on the "game" data's level0
// object kSoundProbeObjectName (Tools/ContentBuilder/GameSoundContent.h writes its one field: the
// level's SoundPlayer). In Start it does what the session's start-up does once it has made its
// sound player: the player becomes the session's, its Init runs, it goes under the session's root
// and hears the menu state; then it logs source 1's clip, whether it plays and its volume:
//   Driven.SoundProbe: sound player up, music <clip> playing <0|1> volume <v>
// or the reason it is not.
#pragma once

struct ManagedImage;

constexpr const char* kSoundProbeLogPrefix = "Driven.SoundProbe: ";
constexpr const char* kSoundProbeObjectName = "SoundProbe";

void DefineSoundProbeClass(ManagedImage* image);
