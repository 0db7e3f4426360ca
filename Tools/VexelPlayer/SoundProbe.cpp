#include "Tools/VexelPlayer/SoundProbe.h"
#include <string>
#include "Game/Core/GameSession.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

namespace
{
    ManagedClassRecord s_SoundProbe_Class;

    struct SoundProbe_Instance : MonoBehaviour_Instance
    {
        ManagedBool done;
    };

    void SoundProbe_Update(SoundProbe_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->done != 0)
            return;
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
        {
            self->done = 1;
            Game::Log(std::string(kSoundProbeLogPrefix) + "no game session");
            return;
        }
        auto* player = WidgetKit::Alive(session->soundPlayer) ? IsInst<SoundPlayer_Instance>(session->soundPlayer, &SoundPlayer_Class) : nullptr;
        if (player == nullptr)
            return;
        self->done = 1;
        AudioSource_Instance* source = player->source1;
        AudioClip_Instance* clip = WidgetKit::Alive(source) ? AudioSource_get_clip(source, nullptr) : nullptr;
        const std::string name = WidgetKit::Alive(clip) ? Game::Utf8(Object_get_name(clip, nullptr)) : std::string("none");
        const bool playing = WidgetKit::Alive(source) && AudioSource_get_isPlaying(source, nullptr) != 0;
        const float volume = WidgetKit::Alive(source) ? AudioSource_get_volume(source, nullptr) : -1.0f;
        Game::Log(FormatString("%ssound player up, music %s playing %d volume %.6f", kSoundProbeLogPrefix, name.c_str(), playing ? 1 : 0, double(volume)));
    }

    MethodRecord s_Update = MakeMethod<&SoundProbe_Update>("Update");
}

void DefineSoundProbeClass(ManagedImage* image)
{
    using T = SoundProbe_Instance;
    ManagedClassBuilder(image, s_SoundProbe_Class, "Driven", "SoundProbe", &MonoBehaviour_Class, sizeof(T))
        .Field("done", offsetof(T, done), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_Update);
}
