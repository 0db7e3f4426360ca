// The save store and the text table beside pugixml in the same run (peer_ratio: the peer's time
// over ours). The snapshot: SaveData::ToXml and then FromXml and FromEntries of a 200-key value map
// (Int32, Int64, Single and text values), beside pugixml building the same document, saving it and
// reading it back into entries; the two documents must be byte for byte the same, and both sides
// must read back the same entries (count and checksum of keys, types and values). The text table:
// TextTable::Load of a 2,000-entry asset beside a pugixml parse of the same text collecting the
// same key/text pairs (count and checksum of the table).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>
#include "Game/Core/SaveData.h"
#include "Game/Core/TextTable.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"

namespace
{
    constexpr int32_t kSaveKeys = 200;
    constexpr int32_t kTextEntries = 2000;

    uint64_t Mix(uint64_t hash, const void* bytes, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
        return hash;
    }

    // ---- the snapshot ----

    struct PeerEntry
    {
        std::string key;
        int kind;  // SaveValueType
        int64_t integer;
        float real;
        std::string text;
    };

    struct ReadBack
    {
        uint64_t count = 0;
        uint64_t checksum = 14695981039346656037ull;
        void Add(const std::string& key, int kind, int64_t integer, float real, const std::string& text)
        {
            ++count;
            checksum = Mix(checksum, key.data(), key.size());
            checksum = Mix(checksum, &kind, sizeof(kind));
            if (kind == kSaveValueInt32 || kind == kSaveValueInt64)
                checksum = Mix(checksum, &integer, sizeof(integer));
            else if (kind == kSaveValueSingle)
                checksum = Mix(checksum, &real, sizeof(real));
            else
                checksum = Mix(checksum, text.data(), text.size());
        }
    };

    std::vector<PeerEntry> PeerEntries()
    {
        std::vector<PeerEntry> entries(kSaveKeys);
        for (int32_t i = 0; i < kSaveKeys; ++i)
        {
            PeerEntry& entry = entries[size_t(i)];
            entry.key = "Key" + std::to_string(i);
            entry.kind = i % 4;
            entry.integer = entry.kind == kSaveValueInt64 ? (int64_t(1) << 40) + i : i * 37 - 1000;
            entry.real = float(i) * 0.25f - 7.5f;  // short decimals: one text on both sides
            entry.text = "name <" + std::to_string(i) + "> & more";
        }
        return entries;
    }

    ManagedDictionary* ValueMap(const std::vector<PeerEntry>& entries)
    {
        ManagedDictionary* map = NewSaveValueMap();
        for (const PeerEntry& entry : entries)
        {
            const int32_t narrow = int32_t(entry.integer);
            ManagedObjectHeader* value = nullptr;
            switch (entry.kind)
            {
                case kSaveValueInt32: value = BoxValue(&::Int32_Class, &narrow); break;
                case kSaveValueInt64: value = BoxValue(&::Int64_Class, &entry.integer); break;
                case kSaveValueSingle: value = BoxValue(&::Single_Class, &entry.real); break;
                default: value = StringFromUtf8(entry.text.c_str()); break;
            }
            Dictionary_Add<ManagedString*, ManagedObjectHeader*>(map, StringFromUtf8(entry.key.c_str()), value);
        }
        return map;
    }

    std::string Utf8Of(ManagedString* text)
    {
        char* bytes = StringToUtf8(text);
        std::string copy(bytes);
        FreeNative(bytes);
        return copy;
    }

    ReadBack ReadManaged(ManagedDictionary* map)
    {
        ReadBack read;
        ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(map);
        ManagedString* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        while (DictionaryEnumerator_MoveNext(pairs, &key, &value))
        {
            void* raw = UnboxValue(value);
            if (value->klass == &::Int32_Class)
                read.Add(Utf8Of(key), kSaveValueInt32, *static_cast<int32_t*>(raw), 0.0f, "");
            else if (value->klass == &::Int64_Class)
                read.Add(Utf8Of(key), kSaveValueInt64, *static_cast<int64_t*>(raw), 0.0f, "");
            else if (value->klass == &::Single_Class)
                read.Add(Utf8Of(key), kSaveValueSingle, 0, *static_cast<float*>(raw), "");
            else
                read.Add(Utf8Of(key), kSaveValueText, 0, 0.0f, Utf8Of(static_cast<ManagedString*>(value)));
        }
        return read;
    }

    const char* const kPeerSchemaTypes[] = {"xsd:int", "xsd:long", "xsd:string", "xsd:float"};

    class PeerOutput : public pugi::xml_writer
    {
    public:
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
        std::string text;
    };

    // The peer's snapshot: the same document built node by node, saved with a byte-order mark.
    std::string PeerWrite(const std::vector<PeerEntry>& entries)
    {
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = document.append_child("ArrayOfSaveEntry");
        root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
        root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
        for (const PeerEntry& entry : entries)
        {
            pugi::xml_node element = root.append_child("SaveEntry");
            element.append_child("key").append_child(pugi::node_pcdata).set_value(entry.key.c_str());
            pugi::xml_node value = element.append_child("value");
            value.append_attribute("xsi:type") = kPeerSchemaTypes[entry.kind];
            std::string text;
            if (entry.kind == kSaveValueText)
                text = entry.text;
            else if (entry.kind == kSaveValueSingle)
            {
                char digits[32];
                text.assign(digits, std::to_chars(digits, digits + sizeof(digits), entry.real).ptr);
            }
            else
            {
                char digits[24];
                text.assign(digits, std::to_chars(digits, digits + sizeof(digits), entry.integer).ptr);
            }
            value.append_child(pugi::node_pcdata).set_value(text.c_str());
        }
        PeerOutput output;
        document.save(output, "  ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf8);
        return output.text;
    }

    ReadBack PeerRead(const std::string& bytes)
    {
        ReadBack read;
        pugi::xml_document document;
        if (!document.load_buffer(bytes.data(), bytes.size()))
            return read;
        for (pugi::xml_node element : document.child("ArrayOfSaveEntry").children("SaveEntry"))
        {
            const std::string key = element.child_value("key");
            pugi::xml_node value = element.child("value");
            const std::string type = value.attribute("xsi:type").value();
            const char* text = value.child_value();
            int kind = kSaveValueText;
            for (int k = 0; k < 4; ++k)
                if (type == kPeerSchemaTypes[k])
                    kind = k;
            int64_t integer = 0;
            float real = 0.0f;
            if (kind == kSaveValueInt32 || kind == kSaveValueInt64)
                std::from_chars(text, text + std::strlen(text), integer);
            else if (kind == kSaveValueSingle)
                std::from_chars(text, text + std::strlen(text), real);
            read.Add(key, kind, integer, real, kind == kSaveValueText ? std::string(text) : std::string());
        }
        return read;
    }

    std::string BytesOf(ManagedArray* bytes) { return std::string(bytes->Data<char>(), size_t(bytes->GetLength())); }

    void BM_SaveSnapshotRoundTripBesidePugixml(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const std::vector<PeerEntry> entries = PeerEntries();
        ManagedDictionary* map = ValueMap(entries);
        ReadBack expected;
        for (const PeerEntry& entry : entries)
            expected.Add(entry.key, entry.kind, entry.kind == kSaveValueInt32 ? int64_t(int32_t(entry.integer)) : entry.integer, entry.real,
                         entry.text);
        // One document: both sides write the same bytes.
        if (BytesOf(SaveData_ToXml(nullptr, map, nullptr)) != PeerWrite(entries))
        {
            state.SkipWithError("our snapshot and the peer's document differ");
            return;
        }
        size_t bytes = 0;
        RunBesidePeer(
            state,
            [&] {
                ManagedArray* document = SaveData_ToXml(nullptr, map, nullptr);
                bytes += size_t(document->GetLength());
                return ReadManaged(SaveData_FromEntries(nullptr, SaveData_FromXml(nullptr, document, nullptr), nullptr));
            },
            [&] { return PeerRead(PeerWrite(entries)); },
            [&](const ReadBack& ours, const ReadBack& peer) {
                std::string why = vexelbench::DifferentWork("entries read back", ours.count, peer.count);
                if (why.empty() && ours.count != uint64_t(kSaveKeys))
                    why = "our read lost entries";
                if (why.empty() && (ours.checksum != peer.checksum || ours.checksum != expected.checksum))
                    why = "ours and the peer read back different entries";
                return why;
            });
        state.SetItemsProcessed(int64_t(state.iterations()) * kSaveKeys);
        state.SetBytesProcessed(int64_t(bytes));
    }

    // ---- the text table ----

    std::string TextDocument()
    {
        std::string document = std::string("<") + kTextTableElement + " language=\"English\">\n";
        for (int32_t i = 0; i < kTextEntries; ++i)
            document += std::string("  <") + kTextTableEntryTag + " " + kTextTableKeyAttribute + "=\"menu." + std::to_string(i) + "\">Text number " +
                        std::to_string(i) + " of the table, with [TOKEN] now and then</" + kTextTableEntryTag + ">\n";
        return document + "</" + kTextTableElement + ">\n";
    }

    struct TableRead
    {
        uint64_t count = 0;
        uint64_t textBytes = 0;
    };

    int QuietConsole(int, const char*, va_list) { return 0; }

    void BM_TextTableLoadBesidePugixml(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const std::string document = TextDocument();
        auto* resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
        auto* asset = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
        asset->SetDefaultValues();
        asset->AssignScript(EngineString(document.c_str()));
        std::string path = TextTableAssetPath(kTextTableLanguageEnglish);
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        resources->AddResource(path.c_str(), asset->GetInstanceID());
        SetManagerInContext(kResourceManager, resources);
        // Each load logs its count; the console stays quiet while the row runs.
        const ConsolePrintHook console = GetConsolePrintHook();
        SetConsolePrintHook(&QuietConsole);
        RunBesidePeer(
            state,
            [&] {
                TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
                TableRead read;
                ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(TextTableStatics()->baseTable);
                ManagedString* key = nullptr;
                ManagedString* text = nullptr;
                while (DictionaryEnumerator_MoveNext(pairs, &key, &text))
                {
                    ++read.count;
                    read.textBytes += uint64_t(text->length);
                }
                return read;
            },
            [&] {
                pugi::xml_document peer;
                std::unordered_map<std::string, std::string> table;
                if (peer.load_buffer(document.data(), document.size()))
                    for (pugi::xml_node entry : peer.child(kTextTableElement).children(kTextTableEntryTag))
                        table.emplace(entry.attribute(kTextTableKeyAttribute).value(), entry.child_value());
                TableRead read;
                for (const auto& pair : table)
                {
                    ++read.count;
                    read.textBytes += pair.second.size();  // ASCII: one byte a character, as our UTF-16 length
                }
                return read;
            },
            [](const TableRead& ours, const TableRead& peer) {
                std::string why = vexelbench::DifferentWork("entries", ours.count, peer.count);
                if (why.empty() && ours.count != uint64_t(kTextEntries))
                    why = "our table lost entries";
                return why.empty() ? vexelbench::DifferentWork("text characters", ours.textBytes, peer.textBytes) : why;
            });
        SetConsolePrintHook(console);
        SetManagerInContext(kResourceManager, nullptr);
        Object::DeleteObject(asset);
        Object::DeleteObject(resources);
        state.SetItemsProcessed(int64_t(state.iterations()) * kTextEntries);
    }

    VEXEL_PEER_BENCHMARK(BM_SaveSnapshotRoundTripBesidePugixml)->UseManualTime()->Unit(benchmark::kMicrosecond);
    VEXEL_PEER_BENCHMARK(BM_TextTableLoadBesidePugixml)->UseManualTime()->Unit(benchmark::kMillisecond);
}
