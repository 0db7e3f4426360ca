// Native audio effects as kit DSP units: the definitions that effect libraries hand over, the
// audio manager's list of them (refreshed from the plug-in registry), and the adapter that turns a
// definition into a kit DSP whose callbacks run the effect's own, with a per-DSP state the effect
// reads (sample rate, DSP clock, flags) and, for spatializers, the record the audio source writes.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"

struct AudioEffectState;
struct DSPTimingState;

// One parameter of an effect (64 bytes).
struct AudioEffectParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float minimum;
    float maximum;
    float defaultValue;
    float displayScale;
    float displayExponent;
    uint32_t reserved;
};
static_assert(sizeof(AudioEffectParameterDefinition) == 64, "a parameter definition is 64 bytes");

// An effect's callbacks answer 0 for success.
typedef int32_t (*AudioEffectCallback)(AudioEffectState* state);
typedef int32_t (*AudioEffectProcessCallback)(AudioEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t outChannels);
typedef int32_t (*AudioEffectSetPositionCallback)(AudioEffectState* state, uint32_t position);
typedef int32_t (*AudioEffectSetParameterCallback)(AudioEffectState* state, int32_t index, float value);
typedef int32_t (*AudioEffectGetParameterCallback)(AudioEffectState* state, int32_t index, float* value, char* valueText);

// What an effect library hands over for each of its effects (136 bytes).
struct AudioEffectDefinition
{
    enum : uint32_t
    {
        kFlagSideChainTarget = 1, // reads a side-chain buffer, cleared around each block
        kFlagSpatializer = 2      // places sources in 3D: it gets the source's spatializer record
    };

    char name[32];
    uint32_t flags;
    uint32_t parameterCount;
    const AudioEffectParameterDefinition* parameters;
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setPosition;
    AudioEffectSetParameterCallback setParameter;
    AudioEffectGetParameterCallback getParameter;
    uint32_t structSize;          // 136
    uint32_t parameterStructSize; // 64
    uint32_t apiVersion;
    uint32_t effectVersion;
    uint32_t channels; // 0: any
    uint32_t reserved[3];
};
static_assert(sizeof(AudioEffectDefinition) == 136, "an effect definition is 136 bytes");

// The record a spatializer effect keeps for its source and the source writes each placement
// (152 bytes): the listener's and the source's matrices, the placement's values, and the effect's
// own distance attenuation (null: the source's stands), which answers 0 when it wrote out.
struct AudioSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float reverbZoneMix;
    float spread; // degrees
    float stereoPan;
    int32_t (*distanceAttenuation)(AudioEffectState* state, float distance, float attenuation, float* out);
};
static_assert(sizeof(AudioSpatializerData) == 152, "the spatializer record is 152 bytes");

class AudioEffectDefinitionWrapper;

// The state of one effect DSP (80 bytes), its kit user data; the effect's callbacks receive it.
struct AudioEffectState
{
    enum : uint32_t
    {
        kFlagFrameUpdateRan = 1, // from DSPTimingState
        kFlagPaused = 2,         // from DSPTimingState
        kFlagSideChainTarget = 8
    };
    enum : uint32_t { kHostAPIVersion = 0x10300 };

    uint32_t structSize; // 80
    uint32_t sampleRate;
    uint64_t currentDSPTick;
    uint64_t previousDSPTick;
    float* sideChainBuffer;
    void* userData; // the creator's; the effect may keep its own data here
    uint32_t flags;
    const DSPTimingState* timing;
    AudioSpatializerData* spatializer; // spatializers only
    uint32_t dspBufferLength;
    uint32_t hostAPIVersion;
    AudioEffectDefinitionWrapper* definition; // one reference while the state lives
};
static_assert(sizeof(AudioEffectState) == 80, "the effect state is 80 bytes");

// A copy of one definition with the kit description built from it, shared by the manager's list
// and every state made from it; freed with the last reference.
class AudioEffectDefinitionWrapper
{
public:
    // Null when the definition cannot be described to the kit (logged).
    static AudioEffectDefinitionWrapper* Create(const AudioEffectDefinition& definition);
    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }
    void Release();

    const AudioEffectDefinition& GetDefinition() const { return m_Definition; }
    const AudioKit::DSPDescription& GetDescription() const { return m_Description; }
    bool IsSpatializer() const { return (m_Definition.flags & AudioEffectDefinition::kFlagSpatializer) != 0; }

    // Made by Create, freed by the last Release.
    AudioEffectDefinitionWrapper() = default;
    ~AudioEffectDefinitionWrapper();
    AudioEffectDefinitionWrapper(const AudioEffectDefinitionWrapper&) = delete;
    AudioEffectDefinitionWrapper& operator=(const AudioEffectDefinitionWrapper&) = delete;

private:

    std::atomic<int32_t> m_References{1};
    AudioEffectDefinition m_Definition{};
    AudioEffectParameterDefinition* m_Parameters = nullptr;
    AudioKit::DSPParameterDesc* m_KitParameters = nullptr;
    char** m_DescriptionTexts = nullptr;
    AudioKit::DSPDescription m_Description{};
};

// An entry of the manager's list: one reference to a wrapper, whether the last refresh saw it,
// and the kit's own plug-in handle (0: made through the adapter).
struct AudioEffectDefinitionHandle
{
    AudioEffectDefinitionWrapper* wrapper = nullptr;
    bool seen = false;
    uint32_t kitPluginHandle = 0;
};

typedef dynamic_array<AudioEffectDefinitionHandle*> AudioEffectDefinitionList;

// The effect libraries: how many there are and each one's definitions (a contiguous array, its
// count answered). The player installs the native plug-in registry's; without one there are none.
struct AudioPluginRegistry
{
    int32_t (*libraryCount)();
    int32_t (*definitions)(int32_t library, void** definitions);
};
void SetAudioPluginRegistry(const AudioPluginRegistry* registry);

// Refreshes the audio manager's list from the registry (none with audio disabled) and answers it.
AudioEffectDefinitionList* GetEffectDefinitions(int32_t* count);
// Appends the refreshed definitions that are spatializers.
void GetSpatializerDefinitions(dynamic_array<AudioEffectDefinitionHandle*>& out);
// Frees a list's entries (the audio manager's, when it goes).
void ClearEffectDefinitions(AudioEffectDefinitionList& list);
// A kit DSP running the definition's effect, null on failure; spatializerData receives the
// effect's spatializer record when asked for.
AudioKit::DSP* CreateEffectDSP(const AudioEffectDefinitionHandle& handle, AudioKit::System& system, void* userData,
                               AudioSpatializerData** spatializerData);
// The state of an effect DSP made by the adapter; null for any other DSP.
AudioEffectState* GetEffectState(AudioKit::DSP* dsp);
