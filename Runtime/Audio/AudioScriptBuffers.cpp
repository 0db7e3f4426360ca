#include "Runtime/Audio/AudioScriptBuffers.h"
#include <algorithm>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

AudioScriptBuffers::~AudioScriptBuffers()
{
    m_Filter.Free();
    m_Clip.Free();
}

void AudioScriptBuffers::Buffer::Set(int32_t count)
{
    Free();
    if (count <= 0 || ScriptingGetDomain() == nullptr)
        return;
    array = ScriptingArrayNew(GetBuiltinScriptingClasses().systemSingle, sizeof(float), count);
    handle = array != nullptr ? ScriptingGCHandleNew(static_cast<ScriptingObject>(array)) : 0;
    length = array != nullptr ? count : 0;
}

void AudioScriptBuffers::Buffer::Free()
{
    if (handle != 0 && ScriptingGetDomain() != nullptr)
        ScriptingGCHandleFree(handle);
    handle = 0;
    array = nullptr;
    length = 0;
}

ManagedArray* AudioScriptBuffers::GetFilterArray(int32_t count)
{
    if (m_Filter.array == nullptr)
    {
        AudioManager* manager = GetAudioManagerPtr();
        AudioKit::System* system = manager != nullptr ? manager->GetKitSystem() : nullptr;
        if (system != nullptr)
        {
            uint32_t blockLength = 0;
            int buffers = 0, outChannels = 0, inChannels = 0;
            system->getDSPBufferSize(&blockLength, &buffers);
            system->getSoftwareFormat(nullptr, nullptr, &outChannels, &inChannels, nullptr, nullptr);
            m_Filter.Set(int32_t(blockLength) * std::max(outChannels, inChannels));
        }
    }
    if (m_Filter.array != nullptr && count == m_Filter.length)
        return m_Filter.array;
    return ScriptingArrayNew(GetBuiltinScriptingClasses().systemSingle, sizeof(float), count);
}

ManagedArray* AudioScriptBuffers::GetClipArray(int32_t count)
{
    if (m_Clip.array == nullptr || m_Clip.length != count)
        m_Clip.Set(count);
    return m_Clip.array;
}
