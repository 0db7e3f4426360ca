// The mixing graph: DSP units joined by connections, and channel groups, each a sum unit, its
// chain of effects and its volume stage feeding the parent group.
#include <algorithm>
#include <cstring>
#include "Platform/AudioKit/AudioKitInternal.h"

namespace AudioKit
{
    Result DSPConnection::setMix(float volume)
    {
        Mutex::AutoLock lock(KitMutex(m_Input->m_System));
        m_Mix = std::max(0.0f, volume);
        return kOk;
    }

    Result DSPConnection::getMix(float* volume)
    {
        Mutex::AutoLock lock(KitMutex(m_Input->m_System));
        if (volume == nullptr)
            return kErrInvalidParam;
        *volume = m_Mix;
        return kOk;
    }

    Result DSPConnection::getInput(DSP** input)
    {
        if (input == nullptr)
            return kErrInvalidParam;
        *input = m_Input;
        return kOk;
    }

    Result DSPConnection::getOutput(DSP** output)
    {
        if (output == nullptr)
            return kErrInvalidParam;
        *output = m_Output;
        return kOk;
    }

    DSP::DSP(System* system, Kind kind, const char* name) : m_System(system), m_Kind(kind)
    {
        std::memset(m_Name, 0, sizeof(m_Name));
        std::strncpy(m_Name, name != nullptr ? name : "", sizeof(m_Name) - 1);
        m_State.instance = this;
    }

    DSP::~DSP()
    {
        disconnectAll(true, true);
        KitFree(m_Buffer, kMemoryDSPBuffer);
        KitFree(m_Scratch, kMemoryDSPBuffer);
    }

    DSPConnection* DSP::Connect(DSP* input, bool chainLink)
    {
        DSPConnection* connection = new DSPConnection();
        connection->m_Input = input;
        connection->m_Output = this;
        connection->m_ChainLink = chainLink;
        m_Inputs.push_back(connection);
        input->m_Outputs.push_back(connection);
        return connection;
    }

    void DSP::Disconnect(DSPConnection* connection)
    {
        DSP* input = connection->m_Input;
        DSP* output = connection->m_Output;
        input->m_Outputs.erase(std::remove(input->m_Outputs.begin(), input->m_Outputs.end(), connection), input->m_Outputs.end());
        output->m_Inputs.erase(std::remove(output->m_Inputs.begin(), output->m_Inputs.end(), connection), output->m_Inputs.end());
        delete connection;
    }

    Result DSP::release()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (m_Kind != kUser)
            return kErrInvalidParam;  // group and output units belong to their owners
        if (m_PlayingChannel != nullptr)
            m_PlayingChannel->EndVoice();
        remove();
        if (m_Description.release != nullptr)
            m_Description.release(&m_State);
        m_System->ForgetDSP(this);
        delete this;
        return kOk;
    }

    Result DSP::getNumInputs(int* count)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Inputs.size());
        return kOk;
    }

    Result DSP::getNumOutputs(int* count)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Outputs.size());
        return kOk;
    }

    Result DSP::getInput(int index, DSP** input, DSPConnection** connection)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (index < 0 || size_t(index) >= m_Inputs.size())
            return kErrInvalidParam;
        if (input != nullptr)
            *input = m_Inputs[size_t(index)]->m_Input;
        if (connection != nullptr)
            *connection = m_Inputs[size_t(index)];
        return kOk;
    }

    Result DSP::getOutput(int index, DSP** output, DSPConnection** connection)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (index < 0 || size_t(index) >= m_Outputs.size())
            return kErrInvalidParam;
        if (output != nullptr)
            *output = m_Outputs[size_t(index)]->m_Output;
        if (connection != nullptr)
            *connection = m_Outputs[size_t(index)];
        return kOk;
    }

    Result DSP::addInput(DSP* input, DSPConnection** connection)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (input == nullptr || input == this || input->m_System != m_System)
            return kErrInvalidParam;
        DSPConnection* made = Connect(input, false);
        if (connection != nullptr)
            *connection = made;
        return kOk;
    }

    Result DSP::disconnectFrom(DSP* other)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        for (size_t i = m_Inputs.size(); i-- > 0;)
            if (other == nullptr || m_Inputs[i]->m_Input == other)
                Disconnect(m_Inputs[i]);
        for (size_t i = m_Outputs.size(); i-- > 0;)
            if (other == nullptr || m_Outputs[i]->m_Output == other)
                Disconnect(m_Outputs[i]);
        return kOk;
    }

    Result DSP::disconnectAll(bool inputs, bool outputs)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        while (inputs && !m_Inputs.empty())
            Disconnect(m_Inputs.back());
        while (outputs && !m_Outputs.empty())
            Disconnect(m_Outputs.back());
        return kOk;
    }

    Result DSP::remove()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (m_Kind != kUser)
            return kErrInvalidParam;
        if (ChannelGroup* group = m_Group)
        {
            group->m_Chain.erase(std::remove(group->m_Chain.begin(), group->m_Chain.end(), this), group->m_Chain.end());
            m_Group = nullptr;
            disconnectAll(true, true);
            group->RewireChain();
            return kOk;
        }
        // Outside a chain: what fed this unit now feeds its outputs.
        std::vector<DSP*> inputs, outputs;
        for (DSPConnection* c : m_Inputs)
            inputs.push_back(c->m_Input);
        for (DSPConnection* c : m_Outputs)
            outputs.push_back(c->m_Output);
        disconnectAll(true, true);
        for (DSP* output : outputs)
            for (DSP* input : inputs)
                output->Connect(input, false);
        return kOk;
    }

    Result DSP::setBypass(bool bypass)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Bypass = bypass;
        return kOk;
    }

    Result DSP::getBypass(bool* bypass)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (bypass == nullptr)
            return kErrInvalidParam;
        *bypass = m_Bypass;
        return kOk;
    }

    Result DSP::setActive(bool active)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Active = active;
        return kOk;
    }

    Result DSP::getActive(bool* active)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (active == nullptr)
            return kErrInvalidParam;
        *active = m_Active;
        return kOk;
    }

    Result DSP::setUserData(void* userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_State.pluginData = userData;
        return kOk;
    }

    Result DSP::getUserData(void** userData)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (userData == nullptr)
            return kErrInvalidParam;
        *userData = m_State.pluginData;
        return kOk;
    }

    Result DSP::getInfo(char* name, uint32_t* version, int* channels)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (name != nullptr)
            std::memcpy(name, m_Name, sizeof(m_Name));
        if (version != nullptr)
            *version = m_Description.version;
        if (channels != nullptr)
            *channels = m_Description.channels;
        return kOk;
    }

    Result DSP::getNumParameters(int* count)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Parameters.size());
        return kOk;
    }

    Result DSP::setParameter(int index, float value)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (index < 0 || size_t(index) >= m_Parameters.size())
            return kErrInvalidParam;
        const DSPParameterDesc& desc = m_Description.parameterDescs[index];
        if (!(value >= desc.min && value <= desc.max))
            return kErrInvalidParamValue;
        m_Parameters[size_t(index)] = value;
        if (m_Description.setParameter != nullptr && m_Description.setParameter(&m_State, index, value) != kOk)
            return kErrPlugin;
        return kOk;
    }

    Result DSP::getParameter(int index, float* value, char* valueText, int valueTextLength)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (index < 0 || size_t(index) >= m_Parameters.size())
            return kErrInvalidParam;
        float current = m_Parameters[size_t(index)];
        char text[32] = {};
        if (m_Description.getParameter != nullptr && m_Description.getParameter(&m_State, index, &current, text) != kOk)
            return kErrPlugin;
        if (value != nullptr)
            *value = current;
        if (valueText != nullptr && valueTextLength > 0)
        {
            std::strncpy(valueText, text, size_t(valueTextLength) - 1);
            valueText[valueTextLength - 1] = 0;
        }
        return kOk;
    }

    Result DSP::getSystemObject(System** system)
    {
        if (system == nullptr)
            return kErrInvalidParam;
        *system = m_System;
        return kOk;
    }

    ChannelGroup::ChannelGroup(System* system, const char* name)
        : m_System(system), m_Name(name != nullptr ? name : ""),
          m_Sum(new DSP(system, DSP::kGroupSum, name)), m_Fader(new DSP(system, DSP::kGroupFader, name))
    {
        m_Sum->m_Group = this;
        m_Fader->m_Group = this;
        RewireChain();
    }

    ChannelGroup::~ChannelGroup()
    {
        for (DSP* dsp : m_Chain)
            dsp->m_Group = nullptr;
        delete m_Sum;
        delete m_Fader;
    }

    void ChannelGroup::RewireChain()
    {
        std::vector<DSP*> units;
        units.push_back(m_Sum);
        units.insert(units.end(), m_Chain.begin(), m_Chain.end());
        units.push_back(m_Fader);
        for (DSP* unit : units)
            for (size_t i = unit->m_Inputs.size(); i-- > 0;)
                if (unit->m_Inputs[i]->m_ChainLink)
                    unit->Disconnect(unit->m_Inputs[i]);
        for (size_t i = 1; i < units.size(); ++i)
            units[i]->Connect(units[i - 1], true);
    }

    // Takes the group out of its parent; its fader then feeds nothing.
    void ChannelGroup::Detach()
    {
        if (m_Parent != nullptr)
            m_Parent->m_Groups.erase(std::remove(m_Parent->m_Groups.begin(), m_Parent->m_Groups.end(), this), m_Parent->m_Groups.end());
        m_Parent = nullptr;
        while (!m_Fader->m_Outputs.empty())
            m_Fader->Disconnect(m_Fader->m_Outputs.back());
    }

    float ChannelGroup::EffectivePitch() const
    {
        float pitch = 1.0f;
        for (const ChannelGroup* g = this; g != nullptr; g = g->m_Parent)
            pitch *= g->m_Pitch;
        return pitch;
    }

    bool ChannelGroup::EffectivePaused() const
    {
        for (const ChannelGroup* g = this; g != nullptr; g = g->m_Parent)
            if (g->m_Paused)
                return true;
        return false;
    }

    Result ChannelGroup::release()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (this == m_System->m_Master)
            return kErrInvalidParam;
        // Its channels and sub-groups go on in the master group.
        ChannelGroup* master = m_System->m_Master;
        for (Channel* channel : std::vector<Channel*>(m_Channels))
            channel->setChannelGroup(master);
        for (ChannelGroup* group : std::vector<ChannelGroup*>(m_Groups))
            master->addGroup(group);
        Detach();
        for (DSP* dsp : std::vector<DSP*>(m_Chain))
            dsp->remove();
        m_System->ForgetGroup(this);
        delete this;
        return kOk;
    }

    Result ChannelGroup::addGroup(ChannelGroup* group)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (group == nullptr || group == m_System->m_Master || group->m_System != m_System)
            return kErrInvalidParam;
        for (ChannelGroup* g = this; g != nullptr; g = g->m_Parent)
            if (g == group)
                return kErrInvalidParam;  // would make a cycle
        group->Detach();
        group->m_Parent = this;
        m_Groups.push_back(group);
        m_Sum->Connect(group->m_Fader, false);
        return kOk;
    }

    Result ChannelGroup::addDSP(DSP* dsp, int index)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (dsp == nullptr || dsp->m_Kind != DSP::kUser || dsp->m_System != m_System || dsp->m_PlayingChannel != nullptr)
            return kErrInvalidParam;
        dsp->remove();
        dsp->disconnectAll(true, true);
        size_t at = index < 0 || size_t(index) > m_Chain.size() ? m_Chain.size() : size_t(index);
        m_Chain.insert(m_Chain.begin() + ptrdiff_t(at), dsp);
        dsp->m_Group = this;
        RewireChain();
        return kOk;
    }

    Result ChannelGroup::getDSPHead(DSP** dsp)
    {
        if (dsp == nullptr)
            return kErrInvalidParam;
        *dsp = m_Fader;
        return kOk;
    }

    Result ChannelGroup::getParentGroup(ChannelGroup** group)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (group == nullptr)
            return kErrInvalidParam;
        *group = m_Parent;
        return kOk;
    }

    Result ChannelGroup::setVolume(float volume)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Volume = volume > 0 ? volume : 0;
        return kOk;
    }

    Result ChannelGroup::getVolume(float* volume)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (volume == nullptr)
            return kErrInvalidParam;
        *volume = m_Volume;
        return kOk;
    }

    Result ChannelGroup::setMute(bool mute)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Mute = mute;
        return kOk;
    }

    Result ChannelGroup::getMute(bool* mute)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (mute == nullptr)
            return kErrInvalidParam;
        *mute = m_Mute;
        return kOk;
    }

    Result ChannelGroup::setPitch(float pitch)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Pitch = pitch;
        return kOk;
    }

    Result ChannelGroup::getPitch(float* pitch)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (pitch == nullptr)
            return kErrInvalidParam;
        *pitch = m_Pitch;
        return kOk;
    }

    Result ChannelGroup::setPaused(bool paused)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Paused = paused;
        return kOk;
    }

    Result ChannelGroup::getPaused(bool* paused)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (paused == nullptr)
            return kErrInvalidParam;
        *paused = m_Paused;
        return kOk;
    }

    Result ChannelGroup::getNumChannels(int* count)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Channels.size());
        return kOk;
    }

    Result ChannelGroup::getChannel(int index, Channel** channel)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (channel == nullptr || index < 0 || size_t(index) >= m_Channels.size())
            return kErrInvalidParam;
        *channel = m_Channels[size_t(index)];
        return kOk;
    }

    Result ChannelGroup::getNumGroups(int* count)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (count == nullptr)
            return kErrInvalidParam;
        *count = int(m_Groups.size());
        return kOk;
    }

    Result ChannelGroup::getGroup(int index, ChannelGroup** group)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (group == nullptr || index < 0 || size_t(index) >= m_Groups.size())
            return kErrInvalidParam;
        *group = m_Groups[size_t(index)];
        return kOk;
    }

    Result ChannelGroup::getName(char* name, int length)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (name == nullptr || length <= 0)
            return kErrInvalidParam;
        std::strncpy(name, m_Name.c_str(), size_t(length) - 1);
        name[length - 1] = 0;
        return kOk;
    }

    Result ChannelGroup::stop()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        for (Channel* channel : std::vector<Channel*>(m_Channels))
            channel->stop();
        for (ChannelGroup* group : m_Groups)
            group->stop();
        return kOk;
    }

    Result GetReverbPreset(int index, ReverbProperties* properties)
    {
        // environment, size, diffusion, room, room HF, decay, reflections, reverb, density, flags
        static const ReverbProperties kPresets[kReverbPresetCount] = {
            {0, 7.5f, 1.0f, -10000, -10000, 1.00f, -2602, 200, 100, 0x3f},  // off
            {1, 7.5f, 1.0f, -1000, -100, 1.49f, -2602, 200, 100, 0x3f},     // generic
            {2, 1.4f, 1.0f, -1000, -6000, 0.17f, -1204, 207, 100, 0x3f},    // padded cell
            {3, 1.9f, 1.0f, -1000, -454, 0.40f, -1646, 53, 100, 0x3f},      // room
            {4, 1.4f, 1.0f, -1000, -1200, 1.49f, -370, 1030, 100, 0x3f},    // bathroom
            {5, 2.5f, 1.0f, -1000, -6000, 0.50f, -1376, -1104, 100, 0x3f},  // living room
            {6, 11.6f, 1.0f, -1000, -300, 2.31f, -711, 83, 100, 0x3f},      // stone room
            {7, 21.6f, 1.0f, -1000, -476, 4.32f, -789, -289, 100, 0x3f},    // auditorium
            {8, 19.6f, 1.0f, -1000, -500, 3.92f, -1230, -2, 100, 0x3f},     // concert hall
            {9, 14.6f, 1.0f, -1000, 0, 2.91f, -602, -302, 100, 0x1f},       // cave
            {10, 36.2f, 1.0f, -1000, -698, 7.24f, -1166, 16, 100, 0x1f},    // arena
            {11, 50.3f, 1.0f, -1000, -1000, 10.05f, -602, 198, 100, 0x3f},  // hangar
            {12, 1.9f, 1.0f, -1000, -4000, 0.30f, -1831, -1630, 100, 0x3f}, // carpeted hallway
            {13, 1.8f, 1.0f, -1000, -300, 1.49f, -1219, 441, 100, 0x3f},    // hallway
            {14, 13.5f, 1.0f, -1000, -237, 2.70f, -1214, 395, 100, 0x3f},   // stone corridor
            {15, 7.5f, 0.3f, -1000, -270, 1.49f, -1204, -4, 100, 0x3f},     // alley
            {16, 38.0f, 0.3f, -1000, -3300, 1.49f, -2560, -229, 100, 0x3f}, // forest
            {17, 7.5f, 0.5f, -1000, -800, 1.49f, -2273, -1691, 100, 0x3f},  // city
            {18, 100.0f, 0.27f, -1000, -2500, 1.49f, -2780, -1434, 100, 0x1f}, // mountains
            {19, 17.5f, 1.0f, -1000, -1000, 1.49f, -10000, 500, 100, 0x1f}, // quarry
            {20, 42.5f, 0.21f, -1000, -2000, 1.49f, -2466, -1926, 100, 0x3f}, // plain
            {21, 8.3f, 1.0f, -1000, 0, 1.65f, -1363, -1153, 100, 0x3f},     // parking lot
            {22, 1.7f, 0.8f, -1000, -1000, 2.81f, 429, 1023, 100, 0x3f},    // sewer pipe
            {23, 1.8f, 1.0f, -4000, -4000, 1.49f, -449, 1700, 100, 0x3f},   // underwater
            {24, 1.8f, 0.5f, -1000, -400, 8.39f, -2602, -4, 100, 0x1f},     // drugged
            {25, 1.8f, 0.6f, -1000, -151, 17.23f, -2602, -4, 100, 0x1f},    // dizzy
            {26, 1.9f, 0.5f, -1000, 0, 7.56f, -1204, -4, 100, 0x1f},        // psychotic
        };
        if (properties == nullptr || index < 0 || index >= kReverbPresetCount)
            return kErrInvalidParam;
        *properties = kPresets[index];
        return kOk;
    }

    Result Reverb3D::release()
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_System->m_Reverbs.erase(std::remove(m_System->m_Reverbs.begin(), m_System->m_Reverbs.end(), this), m_System->m_Reverbs.end());
        delete m_Unit;
        delete this;
        return kOk;
    }

    Result Reverb3D::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (minDistance < 0 || maxDistance < minDistance)
            return kErrInvalidParamValue;
        if (position != nullptr)
            m_Position = *position;
        m_MinDistance = minDistance;
        m_MaxDistance = maxDistance;
        return kOk;
    }

    Result Reverb3D::setProperties(const ReverbProperties* properties)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (properties == nullptr)
            return kErrInvalidParam;
        m_Properties = *properties;
        return kOk;
    }

    Result Reverb3D::getProperties(ReverbProperties* properties)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (properties == nullptr)
            return kErrInvalidParam;
        *properties = m_Properties;
        return kOk;
    }

    Result Reverb3D::setActive(bool active)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        m_Active = active;
        m_Unit->m_Active = active;
        return kOk;
    }

    Result Reverb3D::getActive(bool* active)
    {
        Mutex::AutoLock lock(KitMutex(m_System));
        if (active == nullptr)
            return kErrInvalidParam;
        *active = m_Active;
        return kOk;
    }
}
