#include "Game/Core/SoundPlayer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/SkyController.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/WorldController.h"
#include "Game/World/WorldData.h"
#include "Platform/WidgetKit/UITools.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord SoundPlayer_Class;
ManagedClassRecord RegionTrack_Class;

namespace
{
    using Player = SoundPlayer_Instance;

    ManagedClassRecord s_Routine_Class;
    ManagedClassRecord s_Region_Class;

    enum RoutineKind : int32_t
    {
        kRoutineFade = 0,
        kRoutineRecovery = 1,
        kRoutineSpecial = 2,
    };

    // The player's coroutines: a fade of one source, the recovery after a duck, the special track.
    struct SoundRoutine : ManagedObjectHeader
    {
        Player* player;
        int32_t kind;
        int32_t source;
        float target;
        float duration;
        float remaining;
        float start;
        int32_t state;
        ManagedObjectHeader* current;
        SoundRoutine* previous;  // a fade: the source's fade that was writing when this one started
        ManagedBool done;
    };

    void SoundPlayer_ctor(Player* self, const MethodRecord*)
    {
        NullCheck(self);
        self->musicBase = kSoundMusicBase;
        self->musicSetting = 1.0f;
        self->effectsVolume = 1.0f;
        self->fade1 = 1.0f;
        self->fade2 = 1.0f;
    }

    float& Fade(Player* self, int32_t source) { return source == 1 ? self->fade1 : self->fade2; }
    ManagedObjectHeader*& Owner(Player* self, int32_t source) { return source == 1 ? self->fadeOwner1 : self->fadeOwner2; }
    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }
    int32_t State()
    {
        GameSession_Instance* session = Session();
        return session != nullptr ? session->state : 0;
    }

    WorldData_Instance* World() { return SoundPlayer_GetWorldData(nullptr, nullptr); }
    bool WorldOverridesMusic()
    {
        WorldData_Instance* world = World();
        return world != nullptr && world->override_music != 0;
    }
    std::string Frame() { return std::to_string(VEXEL_ICALL(Time_get_frameCount)()); }

    // The world controller the region music follows: the one the routine took, else the session's.
    WorldController_Instance* Controller(Player* self)
    {
        if (auto* own = IsInst<WorldController_Instance>(self->worldController, &WorldController_Class); WidgetKit::Alive(own))
            return own;
        GameSession_Instance* session = Session();
        return session != nullptr && WidgetKit::Alive(session->worldController) ? session->worldController : nullptr;
    }
    // The world controller's pattern counter (negative during the gap before a stage, 0 at its
    // first pattern, +1 a pattern passed); false while no world runs.
    bool PatternCounter(Player* self, int32_t* counter)
    {
        WorldController_Instance* controller = Controller(self);
        if (controller == nullptr || controller->region < 0)
            return false;
        *counter = controller->stageBlockCounter;
        return true;
    }
    PlayerCraft_Instance* Craft()
    {
        GameSession_Instance* session = Session();
        auto* craft = session != nullptr ? IsInst<PlayerCraft_Instance>(session->craft, &PlayerCraft_Class) : nullptr;
        return WidgetKit::Alive(craft) ? craft : nullptr;
    }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    SoundRoutine* NewRoutine(Player* self, int32_t kind)
    {
        auto* routine = static_cast<SoundRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->player = self;
        routine->kind = kind;
        return routine;
    }

    void PlayOn(AudioSource_Instance* source, AudioClip_Instance* clip, bool loop)
    {
        AudioSource_set_clip(source, clip, nullptr);
        AudioSource_set_loop(source, loop ? 1 : 0, nullptr);
        AudioSource_Play(source, nullptr);
    }

    // Fades of one source that run together each follow their own line; the one started last
    // writes while it runs, and when it ends the latest earlier one still running writes again,
    // whatever order the engine resumes them in.
    ManagedBool FadeStep(SoundRoutine* self)
    {
        Player* player = self->player;
        // Time runs from the start across frames: the first step, run as the fade starts, only
        // takes the start value.
        if (self->state == 0)
        {
            self->state = 1;
            self->start = Fade(player, self->source);
            self->remaining = self->duration;
            self->current = NewManagedObject(&WaitForEndOfFrame_Class);
            return 1;
        }
        const bool owner = Owner(player, self->source) == self;
        if (self->remaining > 0.0f)
        {
            self->remaining = std::max(0.0f, self->remaining - VEXEL_ICALL(Time_get_deltaTime)());
            const float t = std::clamp((self->duration - self->remaining) / self->duration, 0.0f, 1.0f);
            if (owner)
            {
                Fade(player, self->source) = self->start + (self->target - self->start) * t;
                SoundPlayer_UpdateMusicVolume(player, nullptr);
            }
            self->current = NewManagedObject(&WaitForEndOfFrame_Class);
            return 1;
        }
        self->done = 1;
        if (owner)
        {
            Fade(player, self->source) = self->target;
            SoundPlayer_UpdateMusicVolume(player, nullptr);
            SoundRoutine* previous = self->previous;
            while (previous != nullptr && previous->done != 0)
                previous = previous->previous;
            Owner(player, self->source) = previous;
        }
        return 0;
    }

    ManagedBool RecoveryStep(SoundRoutine* self)
    {
        self->current = nullptr;
        if (self->state == 0)
        {
            self->state = 1;
            self->current = Seconds(0.5f);
            return 1;
        }
        PlayerCraft_Instance* craft = Craft();
        if (craft != nullptr && Transform_get_position(WidgetKit::TransformOf(craft), nullptr).y > kSoundDuckHeight)
            return 1;
        if (self->player->recovery == self)
            self->player->recovery = nullptr;
        if (State() == 1)
            SoundPlayer_StartFade(self->player, 1, 1.0f, 0.5f, nullptr);
        return 0;
    }

    ManagedBool SpecialStep(SoundRoutine* self)
    {
        Player* player = self->player;
        if (self->state == 0)
        {
            self->state = 1;
            SoundPlayer_StartFade(player, 1, 0.0f, 1.0f, nullptr);
            SoundPlayer_StartFade(player, 2, 0.0f, 1.0f, nullptr);
            self->current = Seconds(1.0f);
            return 1;
        }
        self->current = nullptr;
        AudioSource_set_clip(player->source1, player->specialTrack, nullptr);
        AudioSource_Play(player->source1, nullptr);
        Game::Log(kSoundSpecialMessage + Frame());
        SoundPlayer_StartFade(player, 1, 1.0f, 1.0f, nullptr);
        return 0;
    }

    // The region-music routine, as numbered resumptions.
    struct RegionRoutine : ManagedObjectHeader
    {
        Player* player;
        int32_t n;
        int32_t state;
        WorldData_Instance* world;
        PlayerCraft_Instance* craft;
        float stingLength;
        ManagedObjectHeader* current;
    };

    enum RegionState : int32_t
    {
        kRegionStart = 0,
        kRegionWaitForRun,
        kRegionIntroPlay,
        kRegionFollow,
    };

    // Every frame until the craft is within the sting's length of the first stage pattern: the
    // sting then starts on source 1, the craft shows its region notice, and the routine ends. A
    // point already passed, or the run's end, ends it silently.
    ManagedBool RegionFollow(RegionRoutine* self)
    {
        Player* player = self->player;
        self->current = nullptr;
        if (State() != 1 || !WidgetKit::Alive(self->craft) || !WidgetKit::Alive(self->craft->controller))
            return 0;
        int32_t m = 0;
        if (!PatternCounter(player, &m))
            return 0;
        const float w = kPatternWidth;
        const float v = CharacterController_get_velocity(self->craft->controller, nullptr).x;
        const float c = Transform_get_position(WidgetKit::TransformOf(self->craft), nullptr).x;
        const float offset = c - w * std::trunc(c / w);
        const float distance = float(-m - 1) * w + (w - offset);
        // Only a craft moving toward the stage arrives: standing or backing off it waits.
        if (v > 0.0f && distance / v < self->stingLength)
        {
            if (player->locked == 0)
            {
                AudioSource_set_clip(player->source1, player->arrivalSting, nullptr);
                player->fade1 = 1.0f;
                SoundPlayer_UpdateMusicVolume(player, nullptr);
                AudioSource_set_loop(player->source1, 0, nullptr);
                AudioSource_Play(player->source1, nullptr);
                SoundPlayer_UpdateMusicVolume(player, nullptr);
                char text[96];
                std::snprintf(text, sizeof(text), "%s: %.3f%s%.3f%s", Frame().c_str(), double(distance), kSoundStingDistanceText, double(v), kSoundStingSpeedText);
                Game::Log(kSoundStingMessage + std::string(text));
            }
            PlayerCraft_ShowRegionText(self->craft, distance / v, nullptr);
            return 0;
        }
        if (distance < 0.0f)
            return 0;
        return 1;
    }

    ManagedBool Region_MoveNext(RegionRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Player* player = self->player;
        switch (self->state)
        {
            case kRegionStart:
                self->world = World();
                self->state = kRegionWaitForRun;
                [[fallthrough]];
            case kRegionWaitForRun:
            {
                if (State() != 1)
                {
                    self->current = NewManagedObject(&WaitForEndOfFrame_Class);
                    return 1;
                }
                if (!WidgetKit::Alive(IsInst<WorldController_Instance>(player->worldController, &WorldController_Class)))
                {
                    GameSession_Instance* session = Session();
                    player->worldController = session != nullptr ? session->worldController : nullptr;
                }
                if (player->recovery != nullptr)
                {
                    MonoBehaviour_StopCoroutine_Enumerator(player, player->recovery, nullptr);
                    player->recovery = nullptr;
                }
                if (self->world != nullptr && self->world->override_music != 0)
                    return 0;
                self->current = Seconds(0.5f);
                if (WidgetKit::Alive(player->introClip) && self->n >= 1 && player->locked == 0)
                {
                    SoundPlayer_StartFade(player, 1, 0.0f, 1.0f, nullptr);
                    self->state = kRegionIntroPlay;
                    return 1;
                }
                self->state = kRegionFollow;
                return 1;
            }
            case kRegionIntroPlay:
                player->fade2 = 1.0f;
                SoundPlayer_UpdateMusicVolume(player, nullptr);
                AudioSource_set_clip(player->source2, player->introClip, nullptr);
                AudioSource_set_loop(player->source2, 0, nullptr);
                AudioSource_Play(player->source2, nullptr);
                Game::Log(kSoundIntroMessage + Frame());
                self->current = Seconds(0.5f);
                self->state = kRegionFollow;
                return 1;
            default:
                break;
        }
        if (self->craft == nullptr)
        {
            self->craft = Craft();
            if (self->craft == nullptr || !WidgetKit::Alive(player->arrivalSting))
                return 0;
            self->stingLength = AudioClip_get_length(player->arrivalSting, nullptr);
        }
        return RegionFollow(self);
    }
    ManagedObjectHeader* Region_get_Current(RegionRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Region_Reset(RegionRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedBool Routine_MoveNext(SoundRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->kind)
        {
            case kRoutineFade: return FadeStep(self);
            case kRoutineRecovery: return RecoveryStep(self);
            default: return SpecialStep(self);
        }
    }
    ManagedObjectHeader* Routine_get_Current(SoundRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(SoundRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
}

WorldData_Instance* SoundPlayer_GetWorldData(Player*, const MethodRecord*)
{
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return nullptr;
    if (session->currentWorld != nullptr)
        return session->currentWorld;
    auto* sky = IsInst<SkyController_Instance>(session->sky, &SkyController_Class);
    return WidgetKit::Alive(sky) ? sky->world : nullptr;
}

void SoundPlayer_Init(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->initialised != 0)
        return;
    GameObject_Instance* object = WidgetKit::GameObjectOf(self);
    for (AudioSource_Instance** source : {&self->source1, &self->source2})
    {
        *source = static_cast<AudioSource_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&AudioSource_Class), nullptr));
        AudioSource_set_priority(*source, 0, nullptr);
        AudioSource_set_ignoreListenerVolume(*source, 1, nullptr);
    }
    GameSession_Instance* session = Session();
    GameSettings_Instance* settings = session != nullptr ? session->settings : nullptr;
    NullCheck(settings);
    char volume[32];
    std::snprintf(volume, sizeof(volume), "%.2f", double(settings->musicVolume));
    Game::Log(std::string(kSoundInitMessage) + volume);
    self->musicSetting = settings->musicVolume;
    SoundPlayer_UpdateMusicVolume(self, nullptr);
    SoundPlayer_SetEffectsVolume(self, settings->effectsVolume, nullptr);
    self->initialised = 1;
}

void SoundPlayer_UpdateMusicVolume(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->source1))
        AudioSource_set_volume(self->source1, self->musicBase * self->musicSetting * self->fade1, nullptr);
    if (WidgetKit::Alive(self->source2))
        AudioSource_set_volume(self->source2, self->musicBase * self->musicSetting * self->fade2, nullptr);
}

void SoundPlayer_SetMusicVolume(Player* self, float value, const MethodRecord*)
{
    NullCheck(self);
    self->musicSetting = value;
    SoundPlayer_UpdateMusicVolume(self, nullptr);
}

void SoundPlayer_SetEffectsVolume(Player* self, float value, const MethodRecord*)
{
    NullCheck(self);
    self->effectsVolume = value * kSoundEffectsFactor;
    AudioListener_set_volume(nullptr, self->effectsVolume, nullptr);
    UITools_set_soundVolume(nullptr, self->effectsVolume, nullptr);
}

void SoundPlayer_PlayOneShotScaled(Player* self, AudioClip_Instance* clip, AudioSource_Instance* source, float volume, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(source);
    // The effects volume is the listener volume, which every effect source hears: scaling the
    // source by it as well would square it (half the setting would give a quarter of the sound).
    AudioSource_set_volume(source, volume, nullptr);
    AudioSource_PlayOneShot_Scale(source, clip, volume, nullptr);
}

void SoundPlayer_StartFade(Player* self, int32_t source, float target, float duration, const MethodRecord*)
{
    NullCheck(self);
    SoundRoutine* routine = NewRoutine(self, kRoutineFade);
    routine->source = source;
    routine->target = target;
    routine->duration = duration;
    routine->previous = static_cast<SoundRoutine*>(Owner(self, source));
    Owner(self, source) = routine;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void SoundPlayer_OnStateChanged(Player* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    SoundPlayer_Init(self, nullptr);
    if (state == 1 || state == 2)
        return;
    if (state == 0)
    {
        AudioSource_set_clip(self->source1, self->menuMusic, nullptr);
        self->fade1 = 0.0f;
        SoundPlayer_UpdateMusicVolume(self, nullptr);
        AudioSource_set_loop(self->source1, 1, nullptr);
        AudioSource_Play(self->source1, nullptr);
        SoundPlayer_StartFade(self, 1, 0.2f, 5.0f, nullptr);
    }
    SoundPlayer_StartFade(self, 2, 0.0f, 0.5f, nullptr);
    SoundPlayer_StartFade(self, 1, 0.0f, 0.5f, nullptr);
}

void SoundPlayer_StopMusic(Player* self, const MethodRecord*)
{
    NullCheck(self);
    for (AudioSource_Instance* source : {self->source1, self->source2})
        if (WidgetKit::Alive(source) && AudioSource_get_isPlaying(source, nullptr) != 0)
            AudioSource_Stop(source, nullptr);
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    self->recovery = nullptr;
    self->fadeOwner1 = nullptr;
    self->fadeOwner2 = nullptr;
}

void SoundPlayer_Shutdown(Player* self, const MethodRecord*)
{
    SoundPlayer_StopMusic(self, nullptr);
    Object_Destroy(nullptr, WidgetKit::GameObjectOf(self), nullptr);
}

void SoundPlayer_StartRunMusic(Player* self, const MethodRecord*)
{
    NullCheck(self);
    SoundPlayer_Init(self, nullptr);
    self->locked = 0;
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->startMarker))
        self->startPosition = Transform_get_position(session->startMarker, nullptr);
    if (WorldOverridesMusic())
    {
        // The world's own music: the step registry's music asset of its music id.
        WorldData_Instance* world = World();
        StepRegistry_Instance* registry = GameSession_GetStepRegistry(session, nullptr);
        Object_Instance* found = registry != nullptr ? StepRegistry_FindMusic(registry, world->music_id, nullptr) : nullptr;
        self->fade1 = 0.0f;
        SoundPlayer_UpdateMusicVolume(self, nullptr);
        AudioSource_set_clip(self->source1, IsInst<AudioClip_Instance>(found, &AudioClip_Class), nullptr);
        AudioSource_set_loop(self->source1, 1, nullptr);
        AudioSource_Play(self->source1, nullptr);
        SoundPlayer_StartFade(self, 1, 1.0f, 2.0f, nullptr);
        return;
    }
    AudioSource_set_clip(self->source1, self->runMusic, nullptr);
    self->fade1 = 0.0f;
    SoundPlayer_UpdateMusicVolume(self, nullptr);
    AudioSource_set_loop(self->source1, 1, nullptr);
    AudioSource_Play(self->source1, nullptr);
    SoundPlayer_StartFade(self, 1, 0.2f, 5.0f, nullptr);
    SoundPlayer_StartFade(self, 1, 0.0f, 1.0f, nullptr);
}

void SoundPlayer_StartRegionMusic(Player* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index == -1)
        SoundPlayer_Init(self, nullptr);
    self->debugCounter = 0;
    int32_t n = index + 1;
    MonoBehaviour_StartCoroutine_NameValue(self, Game::Text(kSoundRegionRoutineName), BoxValue(&::Int32_Class, &n), nullptr);
}

ManagedObjectHeader* SoundPlayer_RegionMusicRoutine(Player* self, int32_t n, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<RegionRoutine*>(NewManagedObject(&s_Region_Class));
    routine->player = self;
    routine->n = n;
    return routine;
}

void SoundPlayer_Update(Player* self, const MethodRecord*)
{
    NullCheck(self);
    SoundPlayer_CheckSectionCrossing(self, nullptr);
}

void SoundPlayer_CheckSectionCrossing(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(IsInst<WorldController_Instance>(self->worldController, &WorldController_Class)))
        return;
    PlayerCraft_Instance* craft = Craft();
    if (craft == nullptr)
        return;
    const float w = kPatternWidth;
    const float step = w / float(std::max(self->subdivisionCount, 1));
    const float c = Transform_get_position(WidgetKit::TransformOf(craft), nullptr).x;
    const float m = c - w * std::trunc(c / w);
    const float a = -self->startPosition.x - m;
    const float b = -c - m;
    if (std::trunc(a / step) != std::trunc(b / step) || (a < 0.0f && b > 0.0f))
        SoundPlayer_SwitchRegionTrack(self, nullptr);
}

void SoundPlayer_SwitchRegionTrack(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (WorldOverridesMusic())
        return;
    int32_t counter = 0;
    if (!PatternCounter(self, &counter) || State() != 1)
        return;
    PlayerCraft_Instance* craft = Craft();
    if (craft == nullptr)
        return;
    const int32_t region = PlayerCraft_GetRegionIndex(craft, nullptr);
    if (counter >= 0 && (region != self->lastRegion || (counter == 0 && AudioSource_get_isPlaying(self->source1, nullptr) == 0)))
    {
        self->fade1 = 1.0f;
        SoundPlayer_UpdateMusicVolume(self, nullptr);
        self->lastRegion = region;
        const int32_t tracks = self->regionTracks != nullptr ? self->regionTracks->GetLength() : 0;
        if (tracks > 0 && self->locked == 0)
        {
            const int32_t track = ((region % tracks) + tracks) % tracks;
            auto* entry = ArrayElement<RegionTrack_Instance*>(self->regionTracks, track);
            if (entry != nullptr && WidgetKit::Alive(entry->clip))
            {
                PlayOn(self->source1, entry->clip, true);
                Game::Log(kSoundRegionTrackMessage + std::to_string(track) + " for region " + std::to_string(region) + " at frame " + Frame() +
                          " (pattern counter " + std::to_string(counter) + ")");
            }
        }
    }
    if (self->debug != 0)
    {
        ++self->debugCounter;
        const std::string format = kSoundDebugFormat;
        const std::string text = format.substr(0, format.find("{0}")) + std::to_string(self->debugCounter);
        PlayerCraft_ShowMessage(craft, Game::Text(text), 0, 0, -1.0f, nullptr);
    }
}

void SoundPlayer_DuckMusic(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->locked != 0)
        return;
    SoundPlayer_StartFade(self, 1, 0.3f, 0.5f, nullptr);
    if (self->recovery != nullptr)
        MonoBehaviour_StopCoroutine_Enumerator(self, self->recovery, nullptr);
    self->recovery = NewRoutine(self, kRoutineRecovery);
    MonoBehaviour_StartCoroutine(self, self->recovery, nullptr);
}

void SoundPlayer_PlayDeathMusic(Player* self, const MethodRecord*)
{
    NullCheck(self);
    SoundPlayer_Init(self, nullptr);
    GameSession_Instance* session = Session();
    AudioSource_set_clip(self->source1, session != nullptr ? session->menuMusicClip : nullptr, nullptr);
    AudioSource_set_loop(self->source1, 1, nullptr);
    self->fade1 = 1.0f;
    SoundPlayer_UpdateMusicVolume(self, nullptr);
    AudioSource_Play(self->source1, nullptr);
    Game::Log(kSoundDeathMusicMessage + Frame());
}

void SoundPlayer_CheckSpecialTrack(Player* self, float angle, const MethodRecord*)
{
    NullCheck(self);
    if (self->locked != 0 || angle <= self->specialThreshold || !WidgetKit::Alive(self->source1))
        return;
    if (AudioSource_get_clip(self->source1, nullptr) == self->specialTrack)
        return;
    self->locked = 1;
    MonoBehaviour_StartCoroutine(self, NewRoutine(self, kRoutineSpecial), nullptr);
}

void SoundPlayer_NotifyBoostStart(Player*, const MethodRecord*) {}
void SoundPlayer_NotifyBoostEnd(Player*, const MethodRecord*) {}

namespace
{
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Ctor = MakeMethod<&SoundPlayer_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&SoundPlayer_Init>("Init"),
        MakeMethod<&SoundPlayer_UpdateMusicVolume>("UpdateMusicVolume"),
        WithParameterClasses(MakeMethod<&SoundPlayer_SetMusicVolume>("SetMusicVolume"), s_Float),
        WithParameterClasses(MakeMethod<&SoundPlayer_SetEffectsVolume>("SetEffectsVolume"), s_Float),
        MakeMethod<&SoundPlayer_PlayOneShotScaled>("PlayOneShotScaled"),
        WithParameterClasses(MakeMethod<&SoundPlayer_OnStateChanged>("OnStateChanged"), s_Int),
        MakeMethod<&SoundPlayer_StartFade>("StartFade"),
        MakeMethod<&SoundPlayer_StopMusic>("StopMusic"),
        MakeMethod<&SoundPlayer_Shutdown>("Shutdown"),
        MakeMethod<&SoundPlayer_StartRunMusic>("StartRunMusic"),
        WithParameterClasses(MakeMethod<&SoundPlayer_StartRegionMusic>("StartRegionMusic"), s_Int),
        MakeMethod<&SoundPlayer_SwitchRegionTrack>("SwitchRegionTrack"),
        MakeMethod<&SoundPlayer_DuckMusic>("DuckMusic"),
        MakeMethod<&SoundPlayer_PlayDeathMusic>("PlayDeathMusic"),
        WithParameterClasses(MakeMethod<&SoundPlayer_CheckSpecialTrack>("CheckSpecialTrack"), s_Float),
        MakeMethod<&SoundPlayer_NotifyBoostStart>("NotifyBoostStart"),
        MakeMethod<&SoundPlayer_NotifyBoostEnd>("NotifyBoostEnd"),
    };
    MethodRecord s_RegionRoutine =
        WithParameterClasses(MakeMethod<&SoundPlayer_RegionMusicRoutine>(kSoundRegionRoutineName, 0, &::IEnumerator_Class), s_Int);
    MethodRecord s_Update = MakeMethod<&SoundPlayer_Update>("Update");
    MethodRecord s_RegionMoveNext = MakeMethod<&Region_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_RegionCurrent = MakeMethod<&Region_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_RegionReset = MakeMethod<&Region_Reset>("Reset", kMethodVirtual);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

void DefineSoundPlayerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, RegionTrack_Class, "", "RegionTrack", &::Object_Class, sizeof(RegionTrack_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("clip", offsetof(RegionTrack_Instance, clip), kTypeClass, &AudioClip_Class);
    using R = SoundRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "SoundPlayer/<Routine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("player", offsetof(R, player), kTypeClass, &SoundPlayer_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("source", offsetof(R, source), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("target", offsetof(R, target), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("start", offsetof(R, start), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("previous", offsetof(R, previous), kTypeClass, &s_Routine_Class, kFieldAttrPrivate)
        .Field("done", offsetof(R, done), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using G = RegionRoutine;
    ManagedClassBuilder(image, s_Region_Class, "", "SoundPlayer/<RegionMusicRoutine>", &::Object_Class, sizeof(G))
        .Sealed()
        .Field("player", offsetof(G, player), kTypeClass, &SoundPlayer_Class, kFieldAttrPrivate)
        .Field("n", offsetof(G, n), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(G, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("world", offsetof(G, world), kTypeClass, &WorldData_Class, kFieldAttrPrivate)
        .Field("craft", offsetof(G, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("stingLength", offsetof(G, stingLength), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("current", offsetof(G, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_RegionMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_RegionCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_RegionReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = SoundPlayer_Instance;
    ManagedClassBuilder builder(image, SoundPlayer_Class, "", "SoundPlayer", &MonoBehaviour_Class, sizeof(T));
    builder.Field("runMusic", offsetof(T, runMusic), kTypeClass, &AudioClip_Class)
        .Field("menuMusic", offsetof(T, menuMusic), kTypeClass, &AudioClip_Class)
        .Field("introClip", offsetof(T, introClip), kTypeClass, &AudioClip_Class)
        .Field("arrivalSting", offsetof(T, arrivalSting), kTypeClass, &AudioClip_Class)
        .Field("subdivisionCount", offsetof(T, subdivisionCount), kTypeI4, &::Int32_Class)
        .Field("debug", offsetof(T, debug), kTypeBoolean, &::Boolean_Class)
        .Field("musicBase", offsetof(T, musicBase), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("musicSetting", offsetof(T, musicSetting), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("effectsVolume", offsetof(T, effectsVolume), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("lastRegion", offsetof(T, lastRegion), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("debugCounter", offsetof(T, debugCounter), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("initialised", offsetof(T, initialised), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("source1", offsetof(T, source1), kTypeClass, &AudioSource_Class, kFieldAttrPrivate)
        .Field("source2", offsetof(T, source2), kTypeClass, &AudioSource_Class, kFieldAttrPrivate)
        .Field("fade1", offsetof(T, fade1), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("fade2", offsetof(T, fade2), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("worldController", offsetof(T, worldController), kTypeClass, &MonoBehaviour_Class, kFieldAttrPrivate)
        .Field("startPosition", offsetof(T, startPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("regionTracks", offsetof(T, regionTracks), kTypeSzArray, ArrayClassOf(&RegionTrack_Class))
        .Field("specialTrack", offsetof(T, specialTrack), kTypeClass, &AudioClip_Class)
        .Field("specialThreshold", offsetof(T, specialThreshold), kTypeR4, &::Single_Class)
        .Field("locked", offsetof(T, locked), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("recovery", offsetof(T, recovery), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("fadeOwner1", offsetof(T, fadeOwner1), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("fadeOwner2", offsetof(T, fadeOwner2), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_RegionRoutine)
        .Method(s_Update);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
