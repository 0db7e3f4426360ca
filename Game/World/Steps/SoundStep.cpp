#include "Game/World/Steps/SoundStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/Audio/AudioClasses.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;

ManagedClassRecord SoundStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void SoundStep_ctor(SoundStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = NewStepTarget(kTargetCameraObject);
        self->audioReferenceName = String_get_Empty(nullptr, nullptr);
        self->volume = 1.0f;
        self->max_distance = 1000.0f;
        self->min_distance = 500.0f;
    }

    void Play(StepRoutine* self)
    {
        auto* step = static_cast<SoundStep_Instance*>(self->step);
        StepRegistry_Instance* registry = GameSession_GetStepRegistry(GameSessionStatics()->instance, nullptr);
        Object_Instance* found = registry != nullptr ? StepRegistry_FindSound(registry, step->audioReferenceName, nullptr) : nullptr;
        auto* clip = WidgetKit::Alive(found) && IsInstClass(found, &AudioClip_Class) != nullptr ? static_cast<AudioClip_Instance*>(found) : nullptr;
        if (!WidgetKit::Alive(clip))
        {
            Game::LogError(kSoundStepUnknownSoundMessage + Game::Utf8(step->audioReferenceName));
            return;
        }
        GameObject_Instance* target = step->target != nullptr ? Step_ResolveTarget(nullptr, step->target, StepOwnerObject(self->owner), self->contextId, nullptr)
                                                              : nullptr;
        if (!WidgetKit::Alive(target))
        {
            Game::Log(kSoundStepNoTargetMessage + std::to_string(step->target != nullptr ? step->target->type : kTargetNone));
            return;
        }
        auto* source = static_cast<AudioSource_Instance*>(GameObject_GetComponent(target, TypeFromHandle(&AudioSource_Class), nullptr));
        if (!WidgetKit::Alive(source))
            source = static_cast<AudioSource_Instance*>(GameObject_AddComponent(target, TypeFromHandle(&AudioSource_Class), nullptr));
        AudioSource_set_minDistance(source, step->min_distance, nullptr);
        AudioSource_set_maxDistance(source, step->max_distance, nullptr);
        AudioSource_set_dopplerLevel(source, step->doppler_scale, nullptr);
        AudioSource_set_spatialBlend(source, 1.0f, nullptr);
        if (step->loop != 0)
        {
            AudioSource_set_clip(source, clip, nullptr);
            AudioSource_set_volume(source, step->volume, nullptr);
            AudioSource_Play(source, nullptr);
        }
        else
        {
            GameSession_Instance* session = GameSessionStatics()->instance;
            if (WidgetKit::Alive(session) && WidgetKit::Alive(session->soundPlayer))
                SoundPlayer_PlayOneShotScaled(static_cast<SoundPlayer_Instance*>(session->soundPlayer), clip, source, step->volume, nullptr);
            else
                AudioSource_PlayOneShot_Scale(source, clip, step->volume, nullptr);
        }
        Game::Log(kSoundStepPlayedMessage + Game::Utf8(step->audioReferenceName) + " on " + Game::Utf8(Object_get_name(target, nullptr)) + " at frame " +
                  std::to_string(VEXEL_ICALL(Time_get_frameCount)()));
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        Play(self);
        return 0;
    }

    ManagedObjectHeader* SoundStep_Execute(SoundStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&SoundStep_ctor>(".ctor");
    void SoundStep_DrawFields(SoundStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Play a sound");
        StepRows::Sound("Sound", self->audioReferenceName);
        StepRows::Target("Play on", self->target);
        StepRows::Toggle("Loop", self->loop);
        StepRows::Float("Volume", self->volume, self);
        StepRows::Float("Minimum distance", self->min_distance, self);
        StepRows::Float("Maximum distance", self->max_distance, self);
        StepRows::Float("Doppler scale", self->doppler_scale, self);
        self->doppler_scale = std::clamp(self->doppler_scale, 0.0f, 1.0f);
    }
    MethodRecord s_DrawFields = MakeMethod<&SoundStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&SoundStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineSoundStepClass(ManagedImage* image)
{
    using T = SoundStep_Instance;
    ManagedClassRecord* const real = &::Single_Class;
    DefineStepRoutineClass(image, s_Routine_Class, "SoundStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, SoundStep_Class, "SoundStep", &Step_Class, sizeof(T),
                       {{"target", offsetof(T, target), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"audioReferenceName", offsetof(T, audioReferenceName), kTypeString, &::String_Class, kStoredAttribute},
                        {"loop", offsetof(T, loop), kTypeBoolean, &::Boolean_Class, kStoredAttribute},
                        {"volume", offsetof(T, volume), kTypeR4, real, kStoredAttribute},
                        {"max_distance", offsetof(T, max_distance), kTypeR4, real, kStoredAttribute},
                        {"min_distance", offsetof(T, min_distance), kTypeR4, real, kStoredAttribute},
                        {"doppler_scale", offsetof(T, doppler_scale), kTypeR4, real, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
