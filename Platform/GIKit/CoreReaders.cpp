// The readers and writers of the core records: magic, version, fixed header, then data sections
// loaded or skipped by the reader's mask. Every stored length is checked against the bytes that
// remain before anything is allocated, and every reader asks the stream's ok flag at the end.
#include "Platform/GIKit/GIKitInternal.h"
#include <cstring>

namespace GIKit
{
namespace
{
bool ReadMagicAndVersion(IStream& stream, uint32_t version)
{
    uint32_t words[2] = {0, 0};
    if (!ReadExact(stream, words, 2))
        return false;
    return words[0] == kCoreMagic && words[1] == version;
}

template<class T>
T* AllocateRecord()
{
    void* memory = KitAllocate(sizeof(T), 16, "GI core record");
    return memory != nullptr ? new (memory) T() : nullptr;
}

template<class T>
void FreeRecord(T* record)
{
    if (record == nullptr)
        return;
    record->~T();
    KitFree(record);
}

// Loads the section when its bit is in the mask (always when bit is 0), else skips it.
bool ReadOrSkip(IStream& stream, uint32_t mask, uint32_t bit, Section& section)
{
    if (bit == 0 || (mask & bit) != 0)
        return ReadSection(stream, section);
    return SkipSection(stream);
}

bool ReadSectionHeader(IStream& stream, uint16_t& type, uint16_t& platform, int32_t& length)
{
    if (!ReadExact(stream, &type) || !ReadExact(stream, &platform) || !ReadExact(stream, &length))
        return false;
    if (length < 0)
        return false;
    const int64_t left = BytesLeft(stream);
    return left < 0 || int64_t(length) <= left;
}
}

bool ReadSection(IStream& stream, Section& section)
{
    section = Section();
    uint16_t type = 0, platform = 0;
    int32_t length = 0;
    if (!ReadSectionHeader(stream, type, platform, length))
        return false;
    void* data = nullptr;
    if (length >= 1)
    {
        data = KitAllocate(size_t(length), 16, "GI section");
        if (data == nullptr)
            return false;
        if (stream.Read(data, 1, size_t(length)) != size_t(length))
        {
            KitFree(data);
            return false;
        }
    }
    section.data = data;
    section.length = length;
    section.type = type;
    section.platform = platform;
    return true;
}

bool SkipSection(IStream& stream)
{
    uint16_t type = 0, platform = 0;
    int32_t length = 0;
    if (!ReadSectionHeader(stream, type, platform, length))
        return false;
    return stream.SetPosition(stream.GetPosition() + length);
}

void FreeSection(Section& section)
{
    KitFree(section.data);
    section = Section();
}

InputWorkspace* ReadInputWorkspace(IStream& stream, uint32_t loadMask)
{
    if (!ReadMagicAndVersion(stream, kInputWorkspaceVersion))
        return nullptr;
    InputWorkspace* workspace = AllocateRecord<InputWorkspace>();
    if (workspace == nullptr)
        return nullptr;
    static const uint32_t kBits[5] = {0, 2, 4, 8, 16};
    bool ok = ReadExact(stream, &workspace->guid);
    for (int i = 0; ok && i < 5; ++i)
        ok = ReadOrSkip(stream, loadMask, kBits[i], workspace->sections[i]);
    if (!ok || !stream.IsOk())
    {
        FreeInputWorkspace(workspace);
        return nullptr;
    }
    return workspace;
}

ClusterAlbedoWorkspaceMaterialData* ReadMaterialData(IStream& stream)
{
    if (!ReadMagicAndVersion(stream, kMaterialDataVersion))
        return nullptr;
    ClusterAlbedoWorkspaceMaterialData* data = AllocateRecord<ClusterAlbedoWorkspaceMaterialData>();
    if (data == nullptr)
        return nullptr;
    const bool ok = ReadExact(stream, &data->guid) && SkipSection(stream) && ReadSection(stream, data->sections[0]) &&
                    ReadSection(stream, data->sections[1]);
    if (!ok || !stream.IsOk())
    {
        FreeMaterialData(data);
        return nullptr;
    }
    return data;
}

RadSystemCore* ReadSystemCore(IStream& stream, uint32_t loadMask)
{
    if (!ReadMagicAndVersion(stream, kSystemCoreVersion))
        return nullptr;
    RadSystemCore* core = AllocateRecord<RadSystemCore>();
    if (core == nullptr)
        return nullptr;
    bool ok = ReadExact(stream, &core->header) && ReadSection(stream, core->sections[0]) && SkipSection(stream) &&
              ReadOrSkip(stream, loadMask, 4, core->sections[2]) && ReadOrSkip(stream, loadMask, 1, core->sections[3]);
    if (ok && (core->header.outputWidth < 0 || core->header.outputHeight < 0 || core->header.albedoWidth < 0 || core->header.albedoHeight < 0))
        ok = false;
    if (!ok || !stream.IsOk())
    {
        FreeSystemCore(core);
        return nullptr;
    }
    return core;
}

RadProbeSetCore* ReadProbeSetCore(IStream& stream, uint32_t loadMask)
{
    if (!ReadMagicAndVersion(stream, kProbeSetCoreVersion))
        return nullptr;
    RadProbeSetCore* core = AllocateRecord<RadProbeSetCore>();
    if (core == nullptr)
        return nullptr;
    bool ok = ReadExact(stream, &core->header) && ReadOrSkip(stream, loadMask, 1, core->sections[0]) && SkipSection(stream);
    static const uint32_t kBits[4] = {8, 2, 4, 16};
    for (int i = 0; ok && i < 4; ++i)
        ok = ReadOrSkip(stream, loadMask, kBits[i], core->sections[2 + i]);
    if (!ok || !stream.IsOk())
    {
        FreeProbeSetCore(core);
        return nullptr;
    }
    return core;
}

void FreeInputWorkspace(InputWorkspace* workspace)
{
    if (workspace == nullptr)
        return;
    for (Section& section : workspace->sections)
        FreeSection(section);
    FreeRecord(workspace);
}

void FreeMaterialData(ClusterAlbedoWorkspaceMaterialData* data)
{
    if (data == nullptr)
        return;
    FreeSection(data->sections[1]);
    FreeSection(data->sections[0]);
    FreeRecord(data);
}

void FreeSystemCore(RadSystemCore* core)
{
    if (core == nullptr)
        return;
    for (Section& section : core->sections)
        FreeSection(section);
    FreeRecord(core);
}

void FreeProbeSetCore(RadProbeSetCore* core)
{
    if (core == nullptr)
        return;
    for (Section& section : core->sections)
        FreeSection(section);
    FreeRecord(core);
}

void WriteCoreHeader(IStream& stream, uint32_t version, const void* header, size_t headerSize)
{
    const uint32_t words[2] = {kCoreMagic, version};
    stream.Write(words, sizeof(uint32_t), 2);
    stream.Write(header, 1, headerSize);
}

void WriteSection(IStream& stream, uint16_t type, uint16_t platform, const void* bytes, int32_t length)
{
    stream.Write(&type, sizeof(type), 1);
    stream.Write(&platform, sizeof(platform), 1);
    stream.Write(&length, sizeof(length), 1);
    if (length > 0)
        stream.Write(bytes, 1, size_t(length));
}
} // namespace GIKit
