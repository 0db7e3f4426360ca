#include "Runtime/Audio/AudioCustomFilter.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

const char* const kFilterOwnedTwiceMessage =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to this.";

namespace
{
    const char* const kAudioCustomFilterSource = "Runtime/Audio/AudioCustomFilter";

    // Script component -> its filter (main thread).
    std::map<const MonoBehaviour*, AudioCustomFilter*>& Filters()
    {
        static std::map<const MonoBehaviour*, AudioCustomFilter*> filters;
        return filters;
    }

}

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour) { GetOrCreateDSP(); }

AudioCustomFilter::~AudioCustomFilter() { Release(); }

AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->m_DisableAudio || manager->GetKitSystem() == nullptr)
        return m_DSP;
    if (m_DSP == nullptr)
    {
        AudioKit::DSPDescription description{};
        description.read = &Read;
        description.userData = this;
        if (VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, manager->GetKitSystem()->createDSP(&description, &m_DSP),
                                   "GetAudioManager().GetKitSystem()->createDSP(&dspdesc, &m_DSP)") != AudioKit::kOk)
            m_DSP = nullptr;
        if (m_DSP != nullptr)
        {
            VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, m_DSP->setUserData(this), "m_DSP->setUserData(this)");
            VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, m_DSP->setBypass(m_Behaviour == nullptr || !m_Behaviour->IsAddedToManager()), "m_DSP->setBypass(true)");
        }
    }
    m_Domain = ScriptingGetDomain();
    return m_DSP;
}

void AudioCustomFilter::Release()
{
    if (m_DSP == nullptr)
        return;
    if (m_PlayingSource != nullptr)
    {
        AudioSource* source = m_PlayingSource;
        source->Stop(true);
        m_PlayingSource = nullptr;
    }
    VEXEL_AUDIO_CHECK(kAudioCustomFilterSource, m_DSP->release());
    m_DSP = nullptr;
    m_Source = nullptr;
    m_Listener = nullptr;
}

AudioKit::Result AudioCustomFilter::Read(AudioKit::DSPState* state, float* in, float* out, uint32_t length, int inChannels, int outChannels)
{
    // The block passes the dry sound unless the script writes it: a bypassed, disabled or throwing
    // filter never leaves stale memory in the output.
    const size_t samples = size_t(length) * size_t(std::min(inChannels, outChannels));
    std::memcpy(out, in, samples * sizeof(float));
    AudioCustomFilter* filter = state != nullptr ? static_cast<AudioCustomFilter*>(state->pluginData) : nullptr;
    if (filter == nullptr || filter->m_Behaviour == nullptr || !filter->m_Behaviour->GetEnabled())
        return AudioKit::kOk;
    ScriptingMethodPtr method = filter->m_Behaviour->GetMethod(MonoBehaviour::kOnAudioFilterRead);
    ScriptingObject instance = filter->m_Behaviour->GetInstance();
    if (method == nullptr || instance == nullptr)
        return AudioKit::kOk;

    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return AudioKit::kOk;
    AudioScriptBuffers& buffers = manager->GetScriptBuffers();
    filter->m_InRead = true;
    ScriptingThreadPtr attached = ScriptingThreadIsAttached() == nullptr ? ScriptingThreadAttach(static_cast<ScriptingDomainPtr>(filter->m_Domain)) : nullptr;
    {
        // The filters' lock is held for the whole call: the shared array is the scripts' for it.
        std::lock_guard<std::mutex> lock(buffers.FilterLock());
        const int32_t count = int32_t(length) * inChannels;
        ScriptingArrayPtr array = buffers.GetFilterArray(count);
        if (array != nullptr)
        {
            std::memcpy(ScriptingArrayElementPtr(array, 0, sizeof(float)), in, size_t(count) * sizeof(float));
            int32_t channels = inChannels;
            void* arguments[] = {array, &channels};
            ScriptingExceptionPtr exception = nullptr;
            ScriptingInvokeMethodDirect(method, instance, arguments, &exception);
            if (exception != nullptr)
                LogScriptingException(exception, filter->m_Behaviour->GetInstanceID(), "");
            else
                std::memcpy(out, ScriptingArrayElementPtr(array, 0, sizeof(float)), samples * sizeof(float));
        }
    }
    if (attached != nullptr)
        ScriptingThreadDetach(attached);
    filter->m_InRead = false;
    return AudioKit::kOk;
}

AudioCustomFilter* FindAudioCustomFilter(Component& component, bool create)
{
    if (!component.IsScriptBehaviour())
        return nullptr;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
    auto found = Filters().find(&behaviour);
    if (found != Filters().end())
        return found->second;
    if (!create || behaviour.GetMethod(MonoBehaviour::kOnAudioFilterRead) == nullptr || behaviour.GetGameObjectPtr() == nullptr ||
        !behaviour.GetGameObject().IsActiveInHierarchy())
        return nullptr;
    AudioCustomFilter* filter = VEXEL_NEW(AudioCustomFilter, kMemAudio, &behaviour);
    Filters()[&behaviour] = filter;
    return filter;
}

AudioCustomFilter* GetAudioCustomFilterOfDSP(AudioKit::DSP* dsp)
{
    void* data = nullptr;
    if (dsp == nullptr || dsp->getUserData(&data) != AudioKit::kOk)
        return nullptr;
    for (const auto& entry : Filters())
        if (entry.second == data)
            return entry.second;
    return nullptr;
}

void DestroyAudioCustomFilterOf(MonoBehaviour& behaviour)
{
    auto found = Filters().find(&behaviour);
    if (found == Filters().end())
        return;
    AudioCustomFilter* filter = found->second;
    Filters().erase(found);
    VEXEL_DELETE(filter, kMemAudio);
}

void SaveAudioCustomFilterBypassStates()
{
    for (const auto& entry : Filters())
        if (AudioKit::DSP* dsp = entry.second->GetDSP())
            VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, dsp->getBypass(&entry.second->m_SavedBypassState),
                                   "dsp->getBypass(&filter->m_SavedBypassState)");
}

void ReleaseAllAudioCustomFilterDSPs()
{
    for (const auto& entry : Filters())
        entry.second->Release();
}

void RestoreAudioCustomFilters()
{
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindAllDerivedObjects(MonoBehaviour::kClassID, behaviours, false);
    for (Object* object : behaviours)
    {
        MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
        const bool known = FindAudioCustomFilter(behaviour, false) != nullptr;
        AudioCustomFilter* filter = FindAudioCustomFilter(behaviour, true);
        if (filter == nullptr)
            continue;
        // A filter made only now has no saved state: it is bypassed exactly while disabled.
        if (!known)
            filter->m_SavedBypassState = !behaviour.IsAddedToManager();
        AudioKit::DSP* dsp = filter->GetOrCreateDSP();
        if (dsp == nullptr)
            continue;
        // Unreadable user data: bypassed exactly while the component is disabled.
        void* userData = nullptr;
        const bool read = VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, dsp->getUserData(&userData), "dsp->getUserData(&userData)") == AudioKit::kOk &&
                          userData == filter;
        const bool bypass = read ? filter->m_SavedBypassState : !behaviour.IsAddedToManager();
        VEXEL_AUDIO_CHECK_TEXT(kAudioCustomFilterSource, dsp->setBypass(bypass), "dsp->setBypass(bypass)");
    }
}
