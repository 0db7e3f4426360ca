// SoundPlayer: the game's music and volume component. Two music sources it cross-fades (each
// volume = 0.4 x the music setting x its fade factor, both ignoring the listener volume, which is
// the effects volume), the music of each game state, the region music (the intro chime and the
// arrival sting timed to end at the first stage pattern) and region tracks by the craft's region,
// a duck while the craft is high, the death music, the special track once the sun passes its
// threshold, and one-shot effects on other sources at the effects volume. Main thread; fades and
// the region, recovery and special-track routines are coroutines on the player.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/Math/Vector3.h"

constexpr float kSoundMusicBase = 0.4f;
constexpr float kSoundEffectsFactor = 0.75f;
constexpr float kSoundDuckHeight = 10.0f;
constexpr const char* kSoundInitMessage = "SoundPlayer: music volume ";
constexpr const char* kSoundDebugFormat = "track check {0}";
constexpr const char* kSoundRegionRoutineName = "RegionMusicRoutine";
// The music's turns, one line each with the frame (Time.frameCount) they happen on:
// "SoundPlayer: the intro chime at frame <f>",
// "SoundPlayer: the arrival sting at frame <f>: <d> units before the first stage pattern at <v> units a second",
// "SoundPlayer: region track <k> for region <r> at frame <f> (pattern counter <c>)",
// "SoundPlayer: the death music at frame <f>", "SoundPlayer: the special track at frame <f>".
constexpr const char* kSoundIntroMessage = "SoundPlayer: the intro chime at frame ";
constexpr const char* kSoundStingMessage = "SoundPlayer: the arrival sting at frame ";
constexpr const char* kSoundStingDistanceText = " units before the first stage pattern at ";
constexpr const char* kSoundStingSpeedText = " units a second";
constexpr const char* kSoundRegionTrackMessage = "SoundPlayer: region track ";
constexpr const char* kSoundDeathMusicMessage = "SoundPlayer: the death music at frame ";
constexpr const char* kSoundSpecialMessage = "SoundPlayer: the special track at frame ";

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

void SoundPlayer_Init(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_UpdateMusicVolume(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_SetMusicVolume(SoundPlayer_Instance* self, float value, const MethodRecord* method);
void SoundPlayer_SetEffectsVolume(SoundPlayer_Instance* self, float value, const MethodRecord* method);
// The clip once on the source at the volume, its one-shot scale the volume too. The effects
// volume is the listener's, which the source hears: it scales the one-shot once.
void SoundPlayer_PlayOneShotScaled(SoundPlayer_Instance* self, VexelEngine::AudioClip_Instance* clip, VexelEngine::AudioSource_Instance* source, float volume,
                                   const MethodRecord* method);
void SoundPlayer_OnStateChanged(SoundPlayer_Instance* self, int32_t state, const MethodRecord* method);
// Source 1 or 2 to the target factor over the duration, written at each end of frame.
void SoundPlayer_StartFade(SoundPlayer_Instance* self, int32_t source, float target, float duration, const MethodRecord* method);
void SoundPlayer_StopMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_Shutdown(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_StartRunMusic(SoundPlayer_Instance* self, const MethodRecord* method);
// Index -1 first runs Init; then the region-music routine starts by its name with index + 1.
void SoundPlayer_StartRegionMusic(SoundPlayer_Instance* self, int32_t index, const MethodRecord* method);
// The region-music routine (IEnumerator): from the run state on, the intro chime from the second
// region (n >= 1) on, then the arrival sting started so that it ends as the craft reaches the first
// stage pattern of the region.
ManagedObjectHeader* SoundPlayer_RegionMusicRoutine(SoundPlayer_Instance* self, int32_t n, const MethodRecord* method);
// The engine's frame message: the crossing check while a world controller and the craft live.
void SoundPlayer_Update(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_CheckSectionCrossing(SoundPlayer_Instance* self, const MethodRecord* method);
// The run's world: the session's current world, else the one its sky shows; null without either.
struct WorldData_Instance* SoundPlayer_GetWorldData(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_SwitchRegionTrack(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_DuckMusic(SoundPlayer_Instance* self, const MethodRecord* method);
// Source 1 loops the session's death clip (its menuMusicClip) at fade 1, whatever the lock.
void SoundPlayer_PlayDeathMusic(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_CheckSpecialTrack(SoundPlayer_Instance* self, float angle, const MethodRecord* method);
// The two notifications the craft sends; they do nothing.
void SoundPlayer_NotifyBoostStart(SoundPlayer_Instance* self, const MethodRecord* method);
void SoundPlayer_NotifyBoostEnd(SoundPlayer_Instance* self, const MethodRecord* method);


void DefineSoundPlayerClass(ManagedImage* image);
