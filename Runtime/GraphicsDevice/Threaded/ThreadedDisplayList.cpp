#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include <cstring>
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/Threaded/ClientShaderServices.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommands.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

ThreadedDisplayList::ThreadedDisplayList(GfxDeviceClient& client, const void* bytes, uint32_t size,
                                         const ClientRecordingLevel& level)
    : GfxDisplayList(kMemGfxDevice), m_Client(&client), m_StageFlagsValid(level.stageFlagsValid),
      m_StencilReferenceBits(level.stencilReferenceBits)
{
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    m_Bytes.assign(first, first + size);
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        m_Patches[kind] = level.GetPatches(kind);
    std::memcpy(m_StageFlags, level.stageFlags, sizeof(m_StageFlags));
    m_CalledLists.assign(level.calledLists.begin(), level.calledLists.end());
}

ThreadedDisplayList::~ThreadedDisplayList()
{
    for (GfxDisplayList* called : m_CalledLists)
        called->Release();
}

void ThreadedDisplayList::EvaluatePatch(int32_t kind, const DisplayListPatch& patch, const BuiltinShaderParams& builtins,
                                        const void* properties, uint8_t* value)
{
    const uint32_t size = kDisplayListPatchValueSize[kind];
    std::memset(value, 0, size);
    if (kind == kPatchMatrix)
    {
        const Matrix4x4f identity;
        std::memcpy(value, identity.m_Data, sizeof(identity.m_Data));
    }
    if (IsBuiltinPropertyId(patch.nameId) && kind != kPatchBuffer)
    {
        const uint32_t index = uint32_t(patch.nameId) & 0x3FFFFFFFu;
        if ((kind == kPatchFloat || kind == kPatchVector) && index < uint32_t(kBuiltinVectorCount))
            std::memcpy(value, builtins.vectors[index], size);
        else if (kind == kPatchMatrix && index < uint32_t(kBuiltinMatrixCount))
            std::memcpy(value, builtins.matrices[index].m_Data, size);
        else if (kind == kPatchTexture && index < uint32_t(kBuiltinTexEnvCount))
        {
            // A built-in slot without a texture keeps id 0: the device binds its default texture
            // of the dimension for it.
            const uint32_t words[3] = {patch.textureA, patch.textureB, uint32_t(builtins.texEnvs[index].values[0])};
            std::memcpy(value, words, sizeof(words));
        }
        return;
    }
    // Textures are found through their offset only.
    if (kind == kPatchTexture && patch.valueOffset < 0)
        return;
    const ClientShaderServices& services = GetClientShaderServices();
    if (services.readProperty == nullptr)
        return;
    if (kind == kPatchTexture)
    {
        int32_t texture[2] = {};
        if (services.readProperty(properties, kind, patch.valueOffset, patch.nameId, texture))
        {
            const uint32_t words[3] = {patch.textureA, patch.textureB, uint32_t(texture[0])};
            std::memcpy(value, words, sizeof(words));
        }
        return;
    }
    uint8_t found[64];
    if (services.readProperty(properties, kind, patch.valueOffset, patch.nameId, found))
        std::memcpy(value, found, size);
}

void ThreadedDisplayList::WriteParameters(CommandStreamBuffer& stream, const BuiltinShaderParams& builtins,
                                          const void* properties) const
{
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        const dynamic_array<DisplayListPatch>& patches = m_Patches[kind];
        if (patches.empty())
            continue;
        const uint32_t size = kDisplayListPatchValueSize[kind];
        uint8_t* values = static_cast<uint8_t*>(stream.GetWriteDataPointer(size * uint32_t(patches.size()), 4));
        for (size_t i = 0; i < patches.size(); ++i)
            EvaluatePatch(kind, patches[i], builtins, properties, values + i * size);
    }
}

void ThreadedDisplayList::WriteValueAt(uint64_t offset, const uint8_t* value, uint32_t size)
{
    // The offsets come from the recording; one outside the bytes is dropped, not written.
    if (offset > m_Bytes.size() || m_Bytes.size() - offset < size)
        return;
    std::memcpy(m_Bytes.data() + offset, value, size);
}

void ThreadedDisplayList::ReadParameters(CommandStreamBuffer& stream)
{
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
    {
        const dynamic_array<DisplayListPatch>& patches = m_Patches[kind];
        if (patches.empty())
            continue;
        const uint32_t size = kDisplayListPatchValueSize[kind];
        const uint8_t* values = static_cast<const uint8_t*>(stream.GetReadDataPointer(size * uint32_t(patches.size()), 4));
        if (values == nullptr)
            return;
        for (size_t i = 0; i < patches.size(); ++i)
            WriteValueAt(patches[i].targetOffset, values + i * size, size);
    }
}

void ThreadedDisplayList::PatchParameters(const BuiltinShaderParams& builtins, const void* properties)
{
    uint8_t value[64];
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        for (const DisplayListPatch& patch : m_Patches[kind])
        {
            EvaluatePatch(kind, patch, builtins, properties, value);
            WriteValueAt(patch.targetOffset, value, kDisplayListPatchValueSize[kind]);
        }
}

void ThreadedDisplayList::Call(const void* properties)
{
    GfxDeviceClient& client = *m_Client;
    if (client.IsSerializing())
    {
        // In the main stream the reference travels with the command and the worker drops it at
        // the list's end. Recorded into another list, the call is replayed with every call of that
        // list: that list holds the reference, and the worker takes one per replay.
        Retain();
        if (client.IsRecording())
            client.GetCurrentLevel().calledLists.push_back(this);
        CommandStreamBuffer& stream = client.GetCurrentStream();
        WriteCommandValue<uint32_t>(stream, kGfxCommandCallDisplayList);
        WriteCommandValue<ThreadedDisplayList*>(stream, this);
        WriteParameters(stream, client.GetBuiltinParamValues(), properties);
    }
    else
    {
        PatchParameters(client.GetBuiltinParamValues(), properties);
        if (GfxDeviceWorker* worker = client.GetWorker())
            worker->PlayDisplayList(this);
    }
    ClientRecordingLevel& level = client.GetCurrentLevel();
    if (m_StageFlagsValid)
    {
        std::memcpy(level.stageFlags, m_StageFlags, sizeof(m_StageFlags));
        level.stageFlagsValid = true;
    }
    client.SetStencilReferenceBits(m_StencilReferenceBits);
}
