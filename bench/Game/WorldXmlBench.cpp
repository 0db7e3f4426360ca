// Loading a dense world through the world files beside pugixml's parse of the same file, in the same
// run (peer_ratio: the peer's time over ours): the world loader must hand back as many patterns,
// cells and object definitions as the peer finds elements of those kinds.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <cstring>
#include <string>
#include "Game/World/WorldFiles.h"
#include "Game/World/WorldXmlNames.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Tools/ContentBuilder/BuiltInWorldXml.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"

namespace
{
    struct WorldCounts
    {
        uint64_t patterns = 0;
        uint64_t cells = 0;
        uint64_t definitions = 0;
    };

    const std::string& DenseWorld()
    {
        static const std::string document = GeneratedWorldDocument("Dense", 3, 40, 600);
        return document;
    }

    void CountPeer(const pugi::xml_node& node, WorldCounts& counts)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            if (std::strcmp(child.name(), WorldXml::kPatternData) == 0)
                ++counts.patterns;
            else if (std::strcmp(child.name(), WorldXml::kPatternCell) == 0)
                ++counts.cells;
            else if (std::strcmp(child.name(), WorldXml::kWorldObjectDef) == 0)
                ++counts.definitions;
            CountPeer(child, counts);
        }
    }

    void BM_WorldLoadBesidePugixml(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const std::string& document = DenseWorld();
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&::Byte_Class), int32_t(document.size()));
        std::memcpy(bytes->Elements(), document.data(), document.size());
        RunBesidePeer(
            state,
            [&] {
                auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
                MemoryStream_ctor_Bytes(stream, bytes, nullptr);
                WorldDocument_Instance* loaded = WorldFiles_LoadWorldXml(nullptr, stream, nullptr);
                WorldCounts counts;
                if (loaded == nullptr)
                    return counts;
                ManagedList* patterns = loaded->world->patterns->items;
                counts.patterns = uint64_t(List_get_Count(patterns));
                for (int32_t i = 0; i < List_get_Count(patterns); ++i)
                    counts.cells += uint64_t(List_get_Count(static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(patterns, i))->cells));
                counts.definitions = uint64_t(List_get_Count(loaded->world->objects));
                return counts;
            },
            [&] {
                pugi::xml_document peer;
                WorldCounts counts;
                if (peer.load_buffer(document.data(), document.size()))
                    CountPeer(peer, counts);
                return counts;
            },
            [](const WorldCounts& ours, const WorldCounts& peer) {
                if (ours.cells == 0)
                    return std::string("the world loaded no cells");
                std::string why = vexelbench::DifferentWork("patterns", ours.patterns, peer.patterns);
                if (why.empty())
                    why = vexelbench::DifferentWork("cells", ours.cells, peer.cells);
                return why.empty() ? vexelbench::DifferentWork("definitions", ours.definitions, peer.definitions) : why;
            });
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    }

    VEXEL_PEER_BENCHMARK(BM_WorldLoadBesidePugixml)->UseManualTime()->Unit(benchmark::kMillisecond);
}
