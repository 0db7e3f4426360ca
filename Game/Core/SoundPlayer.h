// SoundPlayer: the game's music and volume component. Two music sources it cross-fades (each
// volume = 0.4 x the music setting x its fade factor, both ignoring the listener volume, which is
// the effects volume), the music of each game state, region tracks by the craft's region, a duck
// while the craft is high, the special track once the sun passes its threshold, and one-shot
// effects on other sources at the effects volume. Main thread; fades and the recovery and
// special-track routines are coroutines on the player.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Math/Vector3.h"

constexpr float kSoundMusicBase = 0.4f;
constexpr float kSoundEffectsFactor = 0.75f;
constexpr float kSoundDuckHeight = 10.0f;
constexpr const char* kSoundInitMessage = "SoundPlayer: music volume ";
constexpr const char* kSoundDebugFormat = "track check {0}";

// One region track.
struct RegionTrack_Instance : ManagedObjectHeader
{
    VexelEngine::AudioClip_Instance* clip;
};

struct SoundPlayer_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::AudioClip_Instance* runMusic;       // scene
    VexelEngine::AudioClip_Instance* menuMusic;      // scene
    VexelEngine::AudioClip_Instance* introClip;      // scene
    VexelEngine::AudioClip_Instance* arrivalSting;   // scene
    int32_t subdivisionCount;                        // scene
    ManagedBool debug;                               // scene
    float musicBase;                                 // 0.4
    float musicSetting;                              // 1
    float effectsVolume;                             // 1 (the effects setting x 0.75 once set)
    int32_t lastRegion;
    int32_t debugCounter;
    ManagedBool initialised;
    VexelEngine::AudioSource_Instance* source1;
    VexelEngine::AudioSource_Instance* source2;
    float fade1;  // 1
    float fade2;  // 1
    VexelEngine::MonoBehaviour_Instance* worldController;
    VexelEngine::Vector3 startPosition;
    ManagedArray* regionTracks;                      // RegionTrack[], scene
    VexelEngine::AudioClip_Instance* specialTrack;   // scene
    float specialThreshold;                          // scene
    ManagedBool locked;
    ManagedObjectHeader* recovery;  // the running recovery routine, or null
    ManagedObjectHeader* fadeOwner1;  // the fade of source 1 that writes now, or null
    ManagedObjectHeader* fadeOwner2;
};

extern ManagedClassRecord SoundPlayer_Class;
extern ManagedClassRecord RegionTrack_Class;

// The world controller's pattern counter (negative during intro patterns, 0 at the first stage
// pattern). The world controller installs it; until then no region track is switched.
using SoundPatternCounter = bool (*)(int32_t* counter);
void SetSoundPatternCounter(SoundPatternCounter counter);

void SoundPlayer_Init(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_UpdateMusicVolume(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_SetMusicVolume(SoundPlayer_Instance* self, float value, const MethodRecord* method);
void SoundPlayer_SetEffectsVolume(SoundPlayer_Instance* self, float value, const MethodRecord* method);
void SoundPlayer_PlayOneShotScaled(SoundPlayer_Instance* self, VexelEngine::AudioClip_Instance* clip, VexelEngine::AudioSource_Instance* source, float volume,
                                   const MethodRecord* method);
void SoundPlayer_OnStateChanged(SoundPlayer_Instance* self, int32_t state, const MethodRecord* method);
// Source 1 or 2 to the target factor over the duration, written at each end of frame.
void SoundPlayer_StartFade(SoundPlayer_Instance* self, int32_t source, float target, float duration, const MethodRecord* method);
void SoundPlayer_StopMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_Shutdown(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_StartRunMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_StartRegionMusic(SoundPlayer_Instance* self, int32_t index, const MethodRecord* method);
void SoundPlayer_SwitchRegionTrack(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_DuckMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_PlayDeathMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_CheckSpecialTrack(SoundPlayer_Instance* self, float angle, const MethodRecord* method);
// The two notifications the craft sends; they do nothing.
void SoundPlayer_NotifyBoostStart(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_NotifyBoostEnd(SoundPlayer_Instance* self, const MethodRecord* method);

void ResetSoundPlayerStatics();

void DefineSoundPlayerClass(ManagedImage* image);
