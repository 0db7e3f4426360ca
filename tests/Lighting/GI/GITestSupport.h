// What the realtime-GI tests share: a counting kit allocator installed for the test (every kit
// block given back at its end), a temporary GI data folder, systems described as a floor strip
// whose blocks the tests write there, and active lightmap settings whose scene mapping lists them.
#pragma once
#include <cmath>
#include <string>
#include "Platform/GIKit/GIKit.h"
#include "Runtime/Lighting/GI/GIDataBlockWriters.h"
#include "Runtime/Lighting/GI/GIDataBlocks.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "tests/Lighting/LightingTestSupport.h"
#include "tests/Serialization/Common/TempFolder.h"

class GITest : public LightingTest
{
protected:
    void SetUp() override
    {
        LightingTest::SetUp();
        GIKit::SetAllocator(&m_KitAllocator);
    }
    void TearDown() override
    {
        SetManagerInContext(kLightmapSettings, nullptr);
        LightingTest::TearDown();
        GIKit::SetAllocator(nullptr);
        EXPECT_EQ(m_KitAllocator.GetLiveBlockCount(), 0) << "GI kit blocks were not given back";
    }

    static Hash128 Key(uint64_t a, uint64_t b = 0)
    {
        Hash128 key;
        key.u64[0] = a;
        key.u64[1] = b;
        return key;
    }

    // A strip of width x 1 texels along x at y = 0 facing up, one unit apart, from x0.
    static GISystemDescription FloorStrip(const Hash128& systemGuid, int32_t width, float x0 = 0.0f)
    {
        GISystemDescription system;
        system.systemGuid = systemGuid;
        system.width = width;
        system.height = 1;
        for (int32_t i = 0; i < width; ++i)
        {
            system.positions.insert(system.positions.end(), {x0 + float(i), 0.0f, 0.0f, 1.0f});
            system.normals.insert(system.normals.end(), {0.0f, 1.0f, 0.0f, 0.0f});
            GIKit::InputPoint point = {{x0 + float(i), 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}};
            system.points.push_back(point);
            system.directionality.push_back(0x80808000u + uint32_t(i));
            system.chartIds.push_back(1);
        }
        system.materials.push_back(Key(0xAA));
        system.visibility.assign(32, 7);
        return system;
    }

    // The blocks of a system written under its data key, without the tags named in `skip`.
    void WriteSystem(const Hash128& dataKey, const GISystemDescription& system, std::initializer_list<const char*> skip = {})
    {
        GIBlockFiles files = MakeGISystemBlockFiles(dataKey, system);
        GIBlockFiles kept;
        for (auto& file : files)
        {
            bool skipped = false;
            for (const char* tag : skip)
                skipped = skipped || file.first.find(std::string(".") + tag) != std::string::npos;
            if (!skipped)
                kept.push_back(file);
        }
        ASSERT_TRUE(WriteGIBlockFiles(m_Folder.Path(), kept));
    }
    void WriteBlock(const std::string& name, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteGIBlockFiles(m_Folder.Path(), {{name, bytes}})); }

    // Active settings whose mapping lists the systems (each its own renderer range and atlas
    // position) in atlases of the side; realtime lightmaps on.
    struct MappedSystem
    {
        Hash128 inputHash;
        Hash128 dataKey;
        int32_t atlas = 0;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
    };
    LightmapSettings& NewMappedSettings(std::initializer_list<MappedSystem> systems, int32_t atlasCount = 1, int32_t atlasSide = 16)
    {
        LightmapSettings& settings = Own(static_cast<LightmapSettings*>(Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        settings.SetDefaultValues();
        EnlightenSceneMapping& mapping = settings.m_EnlightenSceneMapping;
        for (int32_t a = 0; a < atlasCount; ++a)
        {
            EnlightenSystemAtlasInformation atlas;
            atlas.atlasSize = atlasSide;
            atlas.atlasHash = Key(0xA7000 + uint64_t(a));
            atlas.firstSystemId = -1;
            mapping.m_SystemAtlases.push_back(atlas);
        }
        for (const MappedSystem& entry : systems)
        {
            EnlightenSystemInformation info;
            info.atlasIndex = entry.atlas;
            info.atlasOffsetX = entry.offsetX;
            info.atlasOffsetY = entry.offsetY;
            info.inputSystemHash = entry.inputHash;
            info.radiositySystemHash = entry.dataKey;
            if (mapping.m_SystemAtlases[size_t(entry.atlas)].firstSystemId < 0)
                mapping.m_SystemAtlases[size_t(entry.atlas)].firstSystemId = int32_t(mapping.m_Systems.size());
            mapping.m_Systems.push_back(info);
        }
        mapping.RebuildRendererLookup();
        settings.m_GISettings.m_EnableRealtimeLightmaps = true;
        SetManagerInContext(kLightmapSettings, &settings);
        return settings;
    }

    const std::string& Folder() const { return m_Folder.Path(); }

    GIKit::HeapAllocator m_KitAllocator;
    TempFolder m_Folder;
};
