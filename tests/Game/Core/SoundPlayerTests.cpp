// The sound player on real audio sources: the music and effects volumes, the menu music's fade-in
// (silent at 0.4 s, factor 0.2 at 5 s) and the fades of the world editor's state, region tracks by
// the craft's region, a world with its own music switching no track, the special track locking
// the clip while region changes still raise the fade, and the duck held while the craft is high.
#include <gtest/gtest.h>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/WorldController.h"
#include "Platform/WidgetKit/UITools.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    std::vector<float>& ListenerVolumes()
    {
        static std::vector<float> volumes;
        return volumes;
    }
    void RecordListenerVolume(float volume) { ListenerVolumes().push_back(volume); }

    class SoundPlayerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            RegisterInternalCallDouble<InternalCalls::AudioListener_set_volume>(&RecordListenerVolume);
            ListenerVolumes().clear();
            m_SessionObject = NewObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_SessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            Behaviour_set_enabled(m_Session, 0, nullptr);
            m_Session->settings->musicVolume = 0.5f;
            m_Session->settings->effectsVolume = 1.0f;
            m_PlayerObject = NewObject("Sound");
            m_Player = static_cast<SoundPlayer_Instance*>(GameObject_AddComponent(m_PlayerObject, TypeFromHandle(&SoundPlayer_Class), nullptr));
            m_Session->soundPlayer = m_Player;
            m_Player->menuMusic = Clip();
            m_Player->runMusic = Clip();
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : {m_SessionObject, m_PlayerObject, m_CraftObject, m_SkyObject})
                if (object != nullptr && WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            for (::AudioClip* clip : m_Clips)
                Object::DeleteObject(clip);
            GameSceneTest::TearDown();
        }

        static GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            return object;
        }
        AudioClip_Instance* Clip()
        {
            auto* clip = static_cast<::AudioClip*>(Object::Produce(::AudioClip::kClassID, 0, kMemBaseObject, kRegisterLocking));
            clip->SetDefaultValues();
            m_Clips.push_back(clip);
            return static_cast<AudioClip_Instance*>(ScriptingWrapperForInstanceID(clip->GetInstanceID(), 0));
        }
        PlayerCraft_Instance* Craft(int32_t region)
        {
            m_CraftObject = NewObject("Craft");
            auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_AddComponent(m_CraftObject, TypeFromHandle(&PlayerCraft_Class), nullptr));
            craft->regionIndex = region;
            m_Session->craft = craft;
            return craft;
        }
        // The session's world controller in its first stage, at the pattern counter.
        WorldController_Instance* Controller(int32_t counter)
        {
            if (m_Controller == nullptr)
            {
                m_Controller = static_cast<WorldController_Instance*>(GameObject_AddComponent(m_SessionObject, TypeFromHandle(&WorldController_Class), nullptr));
                Behaviour_set_enabled(m_Controller, 0, nullptr);
                m_Session->worldController = m_Controller;
            }
            m_Controller->region = 0;
            m_Controller->stageBlockCounter = counter;
            return m_Controller;
        }
        // A sky showing a world, for the music override flag.
        WorldData_Instance* World(bool overrideMusic)
        {
            m_SkyObject = NewObject("Sky");
            auto* sky = static_cast<SkyController_Instance*>(GameObject_AddComponent(m_SkyObject, TypeFromHandle(&SkyController_Class), nullptr));
            Behaviour_set_enabled(sky, 0, nullptr);
            sky->world = NewWorldData();
            sky->world->override_music = overrideMusic ? 1 : 0;
            m_Session->sky = sky;
            return sky->world;
        }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                RunFrame(0.1);
        }
        // Frames until the engine time has moved the given seconds on from the mark.
        void Until(float mark, float seconds)
        {
            while (VEXEL_ICALL(Time_get_time)() - mark < seconds - 1e-4f)
                RunFrame(0.05);
        }
        float Volume1() { return AudioSource_get_volume(m_Player->source1, nullptr); }

        GameObject_Instance* m_SessionObject = nullptr;
        GameObject_Instance* m_PlayerObject = nullptr;
        GameObject_Instance* m_CraftObject = nullptr;
        GameObject_Instance* m_SkyObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        SoundPlayer_Instance* m_Player = nullptr;
        WorldController_Instance* m_Controller = nullptr;
        std::vector<::AudioClip*> m_Clips;
    };
}

TEST_F(SoundPlayerTest, TheSettingsGiveTheMusicAndEffectsVolumes)
{
    SoundPlayer_Init(m_Player, nullptr);
    SoundPlayer_Init(m_Player, nullptr);
    ASSERT_NE(m_Player->source1, nullptr);
    EXPECT_NE(m_Player->source1, m_Player->source2);
    EXPECT_FLOAT_EQ(Volume1(), 0.2f) << "0.4 x 0.5 x fade 1";
    EXPECT_FLOAT_EQ(AudioSource_get_volume(m_Player->source2, nullptr), 0.2f);
    EXPECT_EQ(ListenerVolumes(), std::vector<float>{0.75f});
    EXPECT_FLOAT_EQ(UITools_get_soundVolume(nullptr, nullptr), 0.75f);
    SoundPlayer_SetMusicVolume(m_Player, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(Volume1(), 0.4f);
    // A one-shot at half volume with effects at 0.75: the source keeps the half, the listener
    // (at 0.75) applies the effects volume once.
    GameObject_Instance* other = NewObject("Other");
    auto* source = static_cast<AudioSource_Instance*>(GameObject_AddComponent(other, TypeFromHandle(&AudioSource_Class), nullptr));
    SoundPlayer_PlayOneShotScaled(m_Player, Clip(), source, 0.5f, nullptr);
    EXPECT_FLOAT_EQ(AudioSource_get_volume(source, nullptr), 0.5f);
    EXPECT_EQ(ListenerVolumes(), std::vector<float>{0.75f});
    Object_DestroyImmediate(nullptr, other, nullptr);
}

TEST_F(SoundPlayerTest, TheMenuMusicComesInAfterHalfASecondAndReachesAFifthAtFiveSeconds)
{
    const float mark = VEXEL_ICALL(Time_get_time)();
    GameSession_SetState(m_Session, 0, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), m_Player->menuMusic);
    EXPECT_FLOAT_EQ(m_Player->fade1, 0.0f);
    Until(mark, 0.4f);
    EXPECT_FLOAT_EQ(m_Player->fade1, 0.0f) << "silent at 0.4 s";
    EXPECT_FLOAT_EQ(Volume1(), 0.0f);
    Until(mark, 0.7f);
    EXPECT_GT(m_Player->fade1, 0.0f) << "rising after 0.5 s";
    EXPECT_LT(m_Player->fade1, 0.05f);
    Until(mark, 5.2f);
    EXPECT_NEAR(m_Player->fade1, 0.2f, 1e-5f);
    EXPECT_NEAR(Volume1(), 0.4f * 0.5f * 0.2f, 1e-6f);
    EXPECT_NEAR(m_Player->fade2, 0.0f, 1e-6f);
    // The world editor's state: both sources fade to 0 over 0.5 s from where they are.
    m_Player->fade2 = 0.6f;
    const float editor = VEXEL_ICALL(Time_get_time)();
    GameSession_SetState(m_Session, 3, nullptr);
    Until(editor, 0.25f);
    EXPECT_GT(m_Player->fade1, 0.0f);
    EXPECT_LT(m_Player->fade1, 0.2f);
    EXPECT_GT(m_Player->fade2, 0.0f);
    EXPECT_LT(m_Player->fade2, 0.6f);
    Until(editor, 0.6f);
    EXPECT_FLOAT_EQ(m_Player->fade1, 0.0f);
    EXPECT_FLOAT_EQ(m_Player->fade2, 0.0f);
}

TEST_F(SoundPlayerTest, TheRegionPicksItsTrackAndAWorldWithItsOwnMusicSwitchesNone)
{
    SoundPlayer_Init(m_Player, nullptr);
    AudioClip_Instance* tracks[3] = {Clip(), Clip(), Clip()};
    m_Player->regionTracks = NewManagedArray(ArrayClassOf(&RegionTrack_Class), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* entry = static_cast<RegionTrack_Instance*>(NewManagedObject(&RegionTrack_Class));
        entry->clip = tracks[i];
        ArrayStoreReference(m_Player->regionTracks, i, entry);
    }
    Craft(7);
    m_Session->state = 1;
    Controller(0);
    // A world with its own music: nothing switches.
    World(true);
    m_Player->fade1 = 0.5f;
    SoundPlayer_SwitchRegionTrack(m_Player, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), nullptr);
    EXPECT_FLOAT_EQ(m_Player->fade1, 0.5f);
    EXPECT_EQ(m_Player->lastRegion, 0);
    SoundPlayer_StartRunMusic(m_Player, nullptr);
    EXPECT_NE(AudioSource_get_clip(m_Player->source1, nullptr), m_Player->runMusic);
    // Its own world's music off: region 7 of three tracks plays the second.
    m_Session->sky = nullptr;
    SoundPlayer_SwitchRegionTrack(m_Player, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), tracks[1]);
    EXPECT_FLOAT_EQ(m_Player->fade1, 1.0f);
    EXPECT_EQ(m_Player->lastRegion, 7);
    // Intro patterns (a negative counter) switch nothing.
    Controller(-2);
    IsInst<PlayerCraft_Instance>(m_Session->craft, &PlayerCraft_Class)->regionIndex = 8;
    SoundPlayer_SwitchRegionTrack(m_Player, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), tracks[1]);
}

TEST_F(SoundPlayerTest, TheSpecialTrackLocksTheClipButRegionsStillRaiseTheFade)
{
    SoundPlayer_Init(m_Player, nullptr);
    m_Player->specialTrack = Clip();
    m_Player->specialThreshold = 100.0f;
    m_Player->regionTracks = NewManagedArray(ArrayClassOf(&RegionTrack_Class), 1);
    auto* entry = static_cast<RegionTrack_Instance*>(NewManagedObject(&RegionTrack_Class));
    entry->clip = Clip();
    ArrayStoreReference(m_Player->regionTracks, 0, entry);
    SoundPlayer_CheckSpecialTrack(m_Player, 99.0f, nullptr);
    EXPECT_EQ(m_Player->locked, 0);
    SoundPlayer_CheckSpecialTrack(m_Player, 101.0f, nullptr);
    EXPECT_NE(m_Player->locked, 0);
    Frames(25);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), m_Player->specialTrack);
    EXPECT_NEAR(m_Player->fade1, 1.0f, 1e-5f);
    Craft(3);
    m_Session->state = 1;
    Controller(0);
    m_Player->fade1 = 0.4f;
    SoundPlayer_SwitchRegionTrack(m_Player, nullptr);
    EXPECT_EQ(AudioSource_get_clip(m_Player->source1, nullptr), m_Player->specialTrack);
    EXPECT_FLOAT_EQ(m_Player->fade1, 1.0f);
    // A duck is skipped while locked; the next run start unlocks.
    SoundPlayer_DuckMusic(m_Player, nullptr);
    EXPECT_EQ(m_Player->recovery, nullptr);
    SoundPlayer_StartRunMusic(m_Player, nullptr);
    EXPECT_EQ(m_Player->locked, 0);
}

TEST_F(SoundPlayerTest, TheDuckHoldsWhileTheCraftIsHighAndThenComesBack)
{
    SoundPlayer_Init(m_Player, nullptr);
    PlayerCraft_Instance* craft = Craft(0);
    m_Session->state = 1;
    Transform_set_position(WidgetKit::TransformOf(craft), Vector3{0.0f, 25.0f, 0.0f}, nullptr);
    SoundPlayer_DuckMusic(m_Player, nullptr);
    Frames(20);
    EXPECT_NEAR(m_Player->fade1, 0.3f, 1e-5f);
    EXPECT_NE(m_Player->recovery, nullptr);
    Transform_set_position(WidgetKit::TransformOf(craft), Vector3{0.0f, 5.0f, 0.0f}, nullptr);
    Frames(10);
    EXPECT_NEAR(m_Player->fade1, 1.0f, 1e-5f);
    EXPECT_EQ(m_Player->recovery, nullptr);
    // Stopping the music ends every fade where it is.
    SoundPlayer_StartFade(m_Player, 1, 0.0f, 1.0f, nullptr);
    Frames(3);
    SoundPlayer_StopMusic(m_Player, nullptr);
    const float stopped = m_Player->fade1;
    Frames(10);
    EXPECT_FLOAT_EQ(m_Player->fade1, stopped);
    EXPECT_GT(stopped, 0.0f);
}
