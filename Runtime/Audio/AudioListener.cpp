#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const char* const kAudioListenerSource = "Runtime/Audio/AudioListener";

    void OnDidAddComponentToListener(Component* receiver, int, MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); }
}

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) { m_ListenerNode.owner = this; }

AudioListener::~AudioListener() { m_ListenerNode.Unlink(); }

void AudioListener::InitializeClass() { RegisterMessageHandler(kClassID, kMsgOnDidAddComponent, &OnDidAddComponentToListener, 0); }

Vector3f AudioListener::GetPosition() const { return GetGameObject().GetTransform().GetPosition(); }

void AudioListener::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    m_LastPosition = GetPosition();
    manager->AddAudioListener(*this);
    ApplyFilters();
    UpdateAttributes();
}

void AudioListener::RemoveFromManager() { m_ListenerNode.Unlink(); }

void AudioListener::Update()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::VelocityUpdateModeFor(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        UpdateAttributes();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::VelocityUpdateModeFor(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        UpdateAttributes();
}

void AudioListener::UpdateAttributes()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    m_InverseLocalMatrix = transform.GetWorldToLocalMatrix();
    const Vector3f velocity = (position - m_LastPosition) * AudioManager::InverseDeltaTime();
    const Vector3f forward = Normalize(transform.TransformDirection(Vector3f(0, 0, 1)));
    const Vector3f up = Normalize(transform.TransformDirection(Vector3f(0, 1, 0)));
    manager->Set3DListenerAttributes(0, position, velocity, forward, up);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr)
        return;
    GameObject& gameObject = GetGameObject();
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        AudioCustomFilter* filter = FindAudioCustomFilter(gameObject.GetComponentAtIndex(i));
        AudioKit::DSP* dsp = filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
        if (dsp == nullptr)
            continue;
        if (filter->m_PlayingSource != nullptr || filter->m_Source != nullptr)
        {
            AudioLog(kAudioLogWarning, kFilterOwnedTwiceMessage, GetInstanceID());
            continue;
        }
        filter->m_Listener = this;
        VEXEL_AUDIO_CHECK(kAudioListenerSource, dsp->remove());
        VEXEL_AUDIO_CHECK_TEXT(kAudioListenerSource, manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0),
                               "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    }
}

void AudioListener::ReleaseFilters()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        if (AudioCustomFilter* filter = FindAudioCustomFilter(gameObject->GetComponentAtIndex(i)))
            filter->Release();
}
