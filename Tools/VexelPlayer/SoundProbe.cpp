#include "Tools/VexelPlayer/SoundProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_SoundProbe_Class;

    struct SoundProbe_Instance : MonoBehaviour_Instance
    {
        SoundPlayer_Instance* soundPlayer;
    };

    void SoundProbe_Start(SoundProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        SoundPlayer_Instance* player = WidgetKit::Alive(self->soundPlayer) ? self->soundPlayer : nullptr;
        if (session == nullptr || player == nullptr)
        {
            Game::Log(std::string(kSoundProbeLogPrefix) + (session == nullptr ? "no game session" : "no sound player"));
            return;
        }
        session->soundPlayer = player;
        SoundPlayer_Init(player, nullptr);
        if (session->rootTransform != nullptr)
            Transform_set_parent(WidgetKit::TransformOf(player), session->rootTransform, nullptr);
        SoundPlayer_OnStateChanged(player, 0, nullptr);
        AudioSource_Instance* source = player->source1;
        AudioClip_Instance* clip = WidgetKit::Alive(source) ? AudioSource_get_clip(source, nullptr) : nullptr;
        const std::string name = WidgetKit::Alive(clip) ? Game::Utf8(Object_get_name(clip, nullptr)) : std::string("none");
        const bool playing = WidgetKit::Alive(source) && AudioSource_get_isPlaying(source, nullptr) != 0;
        const float volume = WidgetKit::Alive(source) ? AudioSource_get_volume(source, nullptr) : -1.0f;
        Game::Log(FormatString("%ssound player up, music %s playing %d volume %.6f", kSoundProbeLogPrefix, name.c_str(), playing ? 1 : 0, double(volume)));
    }

    MethodRecord s_Start = MakeMethod<&SoundProbe_Start>("Start");
}

void DefineSoundProbeClass(ManagedImage* image)
{
    using T = SoundProbe_Instance;
    ManagedClassBuilder(image, s_SoundProbe_Class, "Driven", "SoundProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("soundPlayer", offsetof(T, soundPlayer), kTypeClass, &SoundPlayer_Class)
        .Method(s_Start);
}
