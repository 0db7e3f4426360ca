// SoundPlayer (recording stand-in): the music and sound player the game session tells of each
// state change. It records OnStateChanged; its playback comes with its own issue.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord SoundPlayer_Class;

void SoundPlayer_OnStateChanged(VexelEngine::MonoBehaviour_Instance* self, int32_t state, const MethodRecord* method);

void DefineSoundPlayerClass(ManagedImage* image);
