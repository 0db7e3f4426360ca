// The audio module's classes with their init, post-init and cleanup callbacks: its part of the
// player's one class list (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/Audio/AudioClipTransfer.h"
#include "Runtime/Audio/AudioManagerTransfer.h"
#include "Runtime/Audio/AudioSourceTransfer.h"

#define VEXEL_AUDIO_CLASS_LIST(CLASS)                                                                      \
    CLASS(AudioManager, nullptr, nullptr, nullptr)                                                         \
    CLASS(AudioBehaviour, nullptr, nullptr, nullptr)                                                       \
    CLASS(SampleClip, nullptr, nullptr, nullptr)                                                           \
    CLASS(AudioClip, nullptr, nullptr, nullptr)                                                            \
    CLASS(AudioListener, nullptr, &AudioListener::InitializeClass, nullptr)                                \
    CLASS(AudioSource, nullptr, &AudioSource::InitializeClass, nullptr)
