#include "tests/Player/Host/AudioScenario.h"
#include <cstdio>
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerStartup.h"

namespace
{
    // The frames mixed from here on; answers the last frame's two channels.
    void RenderBlocks(AudioKit::CaptureOutput& capture, uint32_t frames, float& left, float& right)
    {
        capture.Clear();
        capture.Render(frames);
        left = capture.Frames() > 0 ? capture.At(capture.Frames() - 1, 0) : -1.0f;
        right = capture.Frames() > 0 ? capture.At(capture.Frames() - 1, 1) : -1.0f;
    }
}

int AudioScenario(const std::string& data, const PlayerHostServices& s)
{
    AudioManager::SetKitOutput(AudioKit::kOutputCapture);
    if (!s.startPlayer(data))
        return 1;
    PlayerStartFirstScene();
    GameObject* ear = s.findGameObject("Ear");
    GameObject* speaker = s.findGameObject("Speaker");
    AudioManager* manager = GetAudioManagerPtr();
    s.check(ear != nullptr && speaker != nullptr && manager != nullptr, "the audio scene loaded");
    if (ear == nullptr || speaker == nullptr || manager == nullptr || manager->GetKitSystem() == nullptr)
        return 3;
    AudioSource* source = speaker->QueryComponent<AudioSource>();
    s.check(source != nullptr && manager->GetActiveListener() == ear->QueryComponent<AudioListener>(), "the listener is active");
    s.check(source != nullptr && source->IsPlaying() && source->GetAudioClip() != nullptr, "the source plays on awake");
    AudioKit::CaptureOutput* capture = manager->GetKitSystem()->getCaptureOutput();
    s.check(capture != nullptr, "the kit mixes into the capture output");
    if (source == nullptr || capture == nullptr)
        return 3;

    s.runFrame(); // the first audio update starts the source
    float left = 0, right = 0;
    RenderBlocks(*capture, 1024, left, right);
    s.check(capture->At(0, 0) == 0.125f && left == 0.125f && right == 0.125f, "source volume 0.5 times listener volume 0.5");
    std::printf("audio: %.6f %.6f\n", left, right);

    source->SetIgnoreListenerVolume(true);
    s.runFrame();
    RenderBlocks(*capture, 1024, left, right);
    s.check(left == 0.25f && right == 0.25f, "ignoring the listener volume");

    source->PlayOneShot(*source->GetAudioClip(), 1.0f);
    source->Stop(false);
    s.check(source->IsPlaying(), "the one-shot plays on after a stop that spares it");
    s.runFrame();
    RenderBlocks(*capture, 1024, left, right);
    s.check(left == 0.25f, "the one-shot alone");

    source->Stop(true);
    s.check(!source->IsPlaying(), "Stop ends playing at once");
    s.runFrame();
    RenderBlocks(*capture, 1024, left, right);
    s.check(left == 0.0f && right == 0.0f, "Stop gives zeros");

    // The mover's voice takes its rigid body's velocity from the physics module, placed in the
    // fixed step: teleported back after every frame, its position alone would tell another speed.
    GameObject* mover = s.findGameObject("Mover");
    Rigidbody* body = mover != nullptr ? mover->QueryComponent<Rigidbody>() : nullptr;
    AudioSource* moving = mover != nullptr ? mover->QueryComponent<AudioSource>() : nullptr;
    s.check(body != nullptr && moving != nullptr && moving->IsPlaying() && AudioManager::VelocityUpdateModeFor(*mover) == 1,
            "the mover's silent source plays on its rigid body, placed in the fixed step");
    if (body != nullptr && moving != nullptr)
    {
        body->SetVelocity(Vector3f(0, 0, 3));
        bool followed = true;
        for (int frame = 0; frame < 6; ++frame)
        {
            s.runFrame();
            AudioKit::Channel* voice = moving->GetMainChannel().IsAlive() ? moving->GetMainChannel()->GetKitChannel() : nullptr;
            AudioKit::Vector position{}, velocity{};
            followed = followed && voice != nullptr && voice->get3DAttributes(&position, &velocity) == AudioKit::kOk && velocity.x == 0 &&
                       velocity.y == 0 && velocity.z == 3 && body->GetVelocity().z == 3;
            mover->GetTransform().SetPosition(Vector3f(0, 0, 5));
        }
        s.check(followed, "the voice's velocity is the rigid body's");
    }
    s.stopPlayer();
    return 0;
}
