#include "Runtime/Audio/AudioEffectDefinition.h"
#include <cstring>
#include "Runtime/Audio/AudioKitError.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    // Above this a definition is taken for damaged.
    constexpr uint32_t kMaxEffectParameters = 256;

    const AudioPluginRegistry* s_Registry = nullptr; // main thread

    // At most size - 1 characters of source, the rest of destination zero.
    void CopyText(char* destination, size_t size, const char* source)
    {
        std::memset(destination, 0, size);
        const size_t length = source != nullptr ? strnlen(source, size - 1) : 0;
        if (length != 0)
            std::memcpy(destination, source, length);
    }

    // The clock fields every callback refreshes, read on the mixer thread while the main thread
    // may write them.
    void RefreshState(AudioEffectState& state)
    {
        const DSPTimingState& timing = *state.timing;
        state.sampleRate = uint32_t(timing.sampleRate.load(std::memory_order_relaxed));
        state.dspBufferLength = timing.bufferLength.load(std::memory_order_relaxed);
        state.currentDSPTick = timing.dspClock.load(std::memory_order_relaxed);
        state.flags = (state.flags & ~uint32_t(AudioEffectState::kFlagFrameUpdateRan | AudioEffectState::kFlagPaused)) |
                      (timing.flags.load(std::memory_order_relaxed) & (AudioEffectState::kFlagFrameUpdateRan | AudioEffectState::kFlagPaused));
    }

    // The state behind a kit callback: the DSP's user data.
    AudioKit::Result StateOf(AudioKit::DSPState* kitState, AudioEffectState*& state)
    {
        state = nullptr;
        void* data = nullptr;
        if (kitState == nullptr || kitState->instance == nullptr)
            return AudioKit::kErrInvalidObject;
        const AudioKit::Result result = kitState->instance->getUserData(&data);
        if (result != AudioKit::kOk)
            return result;
        state = static_cast<AudioEffectState*>(data);
        return state != nullptr ? AudioKit::kOk : AudioKit::kErrInvalidObject;
    }

    AudioKit::Result Answer(int32_t effectResult) { return effectResult == 0 ? AudioKit::kOk : AudioKit::kErrPlugin; }

    void FreeSpatializer(AudioEffectState& state)
    {
        if (state.spatializer != nullptr)
            VEXEL_DELETE(state.spatializer, kMemAudio);
        state.spatializer = nullptr;
    }

    void FreeState(AudioEffectState* state)
    {
        FreeSpatializer(*state);
        if (state->definition != nullptr)
            state->definition->Release();
        VEXEL_DELETE(state, kMemAudio);
    }

    AudioKit::Result KitCreate(AudioKit::DSPState* kitState)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        RefreshState(*state);
        state->previousDSPTick = state->currentDSPTick;
        if (state->definition->IsSpatializer() && state->spatializer == nullptr)
        {
            state->spatializer = VEXEL_NEW(AudioSpatializerData, kMemAudio); // zeroed
            if (state->spatializer == nullptr)
                return AudioKit::kErrMemory;
            for (int i = 0; i < 4; ++i)
                state->spatializer->listenerMatrix[i * 5] = state->spatializer->sourceMatrix[i * 5] = 1.0f;
        }
        const AudioEffectCallback create = state->definition->GetDefinition().create;
        const AudioKit::Result result = create != nullptr ? Answer(create(state)) : AudioKit::kOk;
        // A refused unit is deleted without its release: the block goes now.
        if (result != AudioKit::kOk)
            FreeSpatializer(*state);
        return result;
    }

    AudioKit::Result KitRelease(AudioKit::DSPState* kitState)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        kitState->instance->setUserData(nullptr);
        const AudioEffectCallback release = state->definition->GetDefinition().release;
        const AudioKit::Result result = release != nullptr ? Answer(release(state)) : AudioKit::kOk;
        FreeState(state);
        return result;
    }

    AudioKit::Result KitReset(AudioKit::DSPState* kitState)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        const AudioEffectCallback reset = state->definition->GetDefinition().reset;
        return reset != nullptr ? Answer(reset(state)) : AudioKit::kOk;
    }

    AudioKit::Result KitRead(AudioKit::DSPState* kitState, float* in, float* out, uint32_t length, int inChannels, int outChannels)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        RefreshState(*state);
        // A side-chain buffer that missed blocks holds stale sound: cleared before the block;
        // otherwise after it, ready for the next block's sends.
        const bool sideChain = state->sideChainBuffer != nullptr && (state->flags & AudioEffectState::kFlagSideChainTarget) != 0;
        const size_t sideChainBytes = size_t(length) * size_t(outChannels > 0 ? outChannels : 0) * sizeof(float);
        const bool missedBlocks = state->currentDSPTick - state->previousDSPTick != length;
        if (sideChain && missedBlocks)
            std::memset(state->sideChainBuffer, 0, sideChainBytes);
        const AudioEffectProcessCallback process = state->definition->GetDefinition().process;
        AudioKit::Result result = AudioKit::kOk;
        if (process != nullptr)
            result = Answer(process(state, in, out, length, inChannels, outChannels));
        else if (in != nullptr && out != nullptr)
            std::memcpy(out, in, size_t(length) * size_t(inChannels > 0 ? inChannels : 0) * sizeof(float));
        if (sideChain && !missedBlocks)
            std::memset(state->sideChainBuffer, 0, sideChainBytes);
        state->previousDSPTick = state->currentDSPTick;
        return result;
    }

    AudioKit::Result KitSetPosition(AudioKit::DSPState* kitState, uint32_t position)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        const AudioEffectSetPositionCallback setPosition = state->definition->GetDefinition().setPosition;
        return setPosition != nullptr ? Answer(setPosition(state, position)) : AudioKit::kOk;
    }

    AudioKit::Result KitSetParameter(AudioKit::DSPState* kitState, int index, float value)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        const AudioEffectSetParameterCallback setParameter = state->definition->GetDefinition().setParameter;
        return setParameter != nullptr ? Answer(setParameter(state, index, value)) : AudioKit::kOk;
    }

    AudioKit::Result KitGetParameter(AudioKit::DSPState* kitState, int index, float* value, char* valueText)
    {
        AudioEffectState* state = nullptr;
        if (const AudioKit::Result result = StateOf(kitState, state); result != AudioKit::kOk)
            return result;
        const AudioEffectGetParameterCallback getParameter = state->definition->GetDefinition().getParameter;
        return getParameter != nullptr ? Answer(getParameter(state, index, value, valueText)) : AudioKit::kOk;
    }

    bool SameName(const AudioEffectDefinition& a, const AudioEffectDefinition& b) { return std::strncmp(a.name, b.name, sizeof(a.name)) == 0; }
}

AudioEffectDefinitionWrapper* AudioEffectDefinitionWrapper::Create(const AudioEffectDefinition& definition)
{
    if (definition.name[0] == 0 || definition.parameterCount > kMaxEffectParameters || (definition.parameterCount != 0 && definition.parameters == nullptr))
    {
        ErrorString("An audio effect definition without a name or with an unreadable parameter list was skipped.");
        return nullptr;
    }
    AudioEffectDefinitionWrapper* wrapper = VEXEL_NEW(AudioEffectDefinitionWrapper, kMemAudio);
    if (wrapper == nullptr)
        return nullptr;
    wrapper->m_Definition = definition;
    CopyText(wrapper->m_Definition.name, sizeof(wrapper->m_Definition.name), definition.name);
    const uint32_t count = definition.parameterCount;
    if (count != 0)
    {
        wrapper->m_Parameters = static_cast<AudioEffectParameterDefinition*>(VEXEL_MALLOC(kMemAudio, count * sizeof(AudioEffectParameterDefinition)));
        wrapper->m_KitParameters = static_cast<AudioKit::DSPParameterDesc*>(VEXEL_MALLOC(kMemAudio, count * sizeof(AudioKit::DSPParameterDesc)));
        wrapper->m_DescriptionTexts = static_cast<char**>(VEXEL_MALLOC(kMemAudio, count * sizeof(char*)));
        if (wrapper->m_Parameters == nullptr || wrapper->m_KitParameters == nullptr || wrapper->m_DescriptionTexts == nullptr)
        {
            wrapper->Release();
            return nullptr;
        }
        std::memcpy(wrapper->m_Parameters, definition.parameters, count * sizeof(AudioEffectParameterDefinition));
        std::memset(wrapper->m_DescriptionTexts, 0, count * sizeof(char*));
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioEffectParameterDefinition& parameter = wrapper->m_Parameters[i];
            AudioKit::DSPParameterDesc& kit = wrapper->m_KitParameters[i];
            std::memset(&kit, 0, sizeof(kit));
            kit.min = parameter.minimum;
            kit.max = parameter.maximum;
            kit.defaultValue = parameter.defaultValue;
            CopyText(kit.name, sizeof(kit.name), parameter.name);
            CopyText(kit.label, sizeof(kit.label), parameter.unit);
            // The description text is the library's: the kit description keeps a copy.
            const char* text = parameter.description != nullptr ? parameter.description : "";
            const size_t length = std::strlen(text);
            char* copy = static_cast<char*>(VEXEL_MALLOC(kMemAudio, length + 1));
            if (copy == nullptr)
            {
                wrapper->Release();
                return nullptr;
            }
            std::memcpy(copy, text, length + 1);
            wrapper->m_DescriptionTexts[i] = copy;
            kit.description = copy;
        }
        wrapper->m_Definition.parameters = wrapper->m_Parameters;
    }
    AudioKit::DSPDescription& description = wrapper->m_Description;
    CopyText(description.name, sizeof(description.name), wrapper->m_Definition.name);
    description.version = definition.effectVersion;
    description.channels = int(definition.channels);
    description.create = &KitCreate;
    description.release = &KitRelease;
    description.reset = &KitReset;
    description.read = &KitRead;
    description.setPosition = &KitSetPosition;
    description.numParameters = int(count);
    description.parameterDescs = wrapper->m_KitParameters;
    description.setParameter = &KitSetParameter;
    description.getParameter = &KitGetParameter;
    return wrapper;
}

AudioEffectDefinitionWrapper::~AudioEffectDefinitionWrapper()
{
    if (m_DescriptionTexts != nullptr)
        for (uint32_t i = 0; i < m_Definition.parameterCount; ++i)
            if (m_DescriptionTexts[i] != nullptr)
                VEXEL_FREE(kMemAudio, m_DescriptionTexts[i]);
    for (void* block : {static_cast<void*>(m_DescriptionTexts), static_cast<void*>(m_KitParameters), static_cast<void*>(m_Parameters)})
        if (block != nullptr)
            VEXEL_FREE(kMemAudio, block);
}

void AudioEffectDefinitionWrapper::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        AudioEffectDefinitionWrapper* self = this;
        VEXEL_DELETE(self, kMemAudio);
    }
}

void SetAudioPluginRegistry(const AudioPluginRegistry* registry) { s_Registry = registry; }

void ClearEffectDefinitions(AudioEffectDefinitionList& list)
{
    for (AudioEffectDefinitionHandle* handle : list)
    {
        if (handle->wrapper != nullptr)
            handle->wrapper->Release();
        VEXEL_DELETE(handle, kMemAudio);
    }
    list.clear();
}

AudioEffectDefinitionList* GetEffectDefinitions(int32_t* count)
{
    if (count != nullptr)
        *count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->m_DisableAudio)
        return nullptr;
    AudioEffectDefinitionList& list = manager->GetEffectDefinitionList();
    for (AudioEffectDefinitionHandle* handle : list)
        handle->seen = handle->kitPluginHandle != 0;
    const int32_t libraries = s_Registry != nullptr && s_Registry->libraryCount != nullptr ? s_Registry->libraryCount() : 0;
    for (int32_t library = 0; library < libraries; ++library)
    {
        void* block = nullptr;
        const int32_t offered = s_Registry->definitions != nullptr ? s_Registry->definitions(library, &block) : 0;
        const AudioEffectDefinition* definitions = static_cast<const AudioEffectDefinition*>(block);
        for (int32_t i = 0; definitions != nullptr && i < offered; ++i)
        {
            const AudioEffectDefinition& definition = definitions[i];
            bool known = false;
            for (AudioEffectDefinitionHandle* handle : list)
                if (handle->wrapper != nullptr && SameName(handle->wrapper->GetDefinition(), definition))
                {
                    handle->seen = known = true;
                    break;
                }
            if (known)
                continue;
            if (AudioEffectDefinitionWrapper* wrapper = AudioEffectDefinitionWrapper::Create(definition))
            {
                AudioEffectDefinitionHandle* handle = VEXEL_NEW(AudioEffectDefinitionHandle, kMemAudio);
                if (handle == nullptr)
                {
                    wrapper->Release();
                    continue;
                }
                handle->wrapper = wrapper;
                handle->seen = true;
                list.push_back(handle);
            }
        }
    }
    // Definitions no library offers any more go (their live DSPs keep their own reference).
    for (size_t i = 0; i < list.size();)
    {
        if (list[i]->seen)
        {
            ++i;
            continue;
        }
        if (list[i]->wrapper != nullptr)
            list[i]->wrapper->Release();
        VEXEL_DELETE(list[i], kMemAudio);
        list[i] = list.back();
        list.pop_back();
    }
    if (count != nullptr)
        *count = int32_t(list.size());
    return &list;
}

void GetSpatializerDefinitions(dynamic_array<AudioEffectDefinitionHandle*>& out)
{
    AudioEffectDefinitionList* list = GetEffectDefinitions(nullptr);
    if (list == nullptr)
        return;
    for (AudioEffectDefinitionHandle* handle : *list)
        if (handle->wrapper != nullptr && handle->wrapper->IsSpatializer())
            out.push_back(handle);
}

AudioKit::DSP* CreateEffectDSP(const AudioEffectDefinitionHandle& handle, AudioKit::System& system, void* userData, AudioSpatializerData** spatializerData)
{
    if (spatializerData != nullptr)
        *spatializerData = nullptr;
    AudioKit::DSP* dsp = nullptr;
    if (handle.kitPluginHandle != 0)
        return system.createDSPByPlugin(handle.kitPluginHandle, &dsp) == AudioKit::kOk ? dsp : nullptr;
    if (handle.wrapper == nullptr)
        return nullptr;
    AudioEffectState* state = VEXEL_NEW(AudioEffectState, kMemAudio); // zeroed
    if (state == nullptr)
        return nullptr;
    state->structSize = sizeof(AudioEffectState);
    state->hostAPIVersion = AudioEffectState::kHostAPIVersion;
    state->timing = &GetDSPTimingState();
    state->userData = userData;
    if ((handle.wrapper->GetDefinition().flags & AudioEffectDefinition::kFlagSideChainTarget) != 0)
        state->flags |= AudioEffectState::kFlagSideChainTarget;
    handle.wrapper->Retain();
    state->definition = handle.wrapper;
    AudioKit::DSPDescription description = handle.wrapper->GetDescription();
    description.userData = state;
    if (system.createDSP(&description, &dsp) != AudioKit::kOk || dsp == nullptr)
    {
        FreeState(state);
        return nullptr;
    }
    if (spatializerData != nullptr)
        *spatializerData = state->spatializer;
    return dsp;
}

AudioEffectState* GetEffectState(AudioKit::DSP* dsp)
{
    void* data = nullptr;
    if (dsp == nullptr || dsp->getUserData(&data) != AudioKit::kOk)
        return nullptr;
    return static_cast<AudioEffectState*>(data);
}
