#include "Game/Core/SoundPlayer.h"
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/World/Craft/PlayerCraft.h"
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
    SoundPatternCounter s_PatternCounter = nullptr;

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

    // The run's world: the one the session's sky shows.
    WorldData_Instance* World()
    {
        GameSession_Instance* session = Session();
        auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        return WidgetKit::Alive(sky) ? sky->world : nullptr;
    }
    bool WorldOverridesMusic()
    {
        WorldData_Instance* world = World();
        return world != nullptr && world->override_music != 0;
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
        SoundPlayer_StartFade(player, 1, 1.0f, 1.0f, nullptr);
        return 0;
    }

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

void SetSoundPatternCounter(SoundPatternCounter counter) { s_PatternCounter = counter; }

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
    AudioSource_set_volume(source, self->effectsVolume * volume, nullptr);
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
        // The world's own music comes from the step registry by its music id, which the start-up
        // sequence holds: until then the source stays silent while it fades in.
        self->fade1 = 0.0f;
        SoundPlayer_UpdateMusicVolume(self, nullptr);
        AudioSource_set_loop(self->source1, 1, nullptr);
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
    // The region-music routine (intro, arrival sting) follows the craft through the world
    // controller's patterns: it waits for the world controller and the craft.
}

void SoundPlayer_SwitchRegionTrack(Player* self, const MethodRecord*)
{
    NullCheck(self);
    if (WorldOverridesMusic())
        return;
    int32_t counter = 0;
    if (s_PatternCounter == nullptr || !s_PatternCounter(&counter) || State() != 1)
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
            auto* entry = ArrayElement<RegionTrack_Instance*>(self->regionTracks, ((region % tracks) + tracks) % tracks);
            if (entry != nullptr && WidgetKit::Alive(entry->clip))
                PlayOn(self->source1, entry->clip, true);
        }
    }
    // The debug counter's text goes to the craft's message display once the craft has one.
    if (self->debug != 0)
        ++self->debugCounter;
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
    // The game session's death clip comes with the run flow; without it nothing changes.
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

void ResetSoundPlayerStatics() { s_PatternCounter = nullptr; }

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
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
