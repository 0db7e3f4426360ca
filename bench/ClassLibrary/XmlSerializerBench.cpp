// XmlSerializer writing and reading a list of 200 save entries (int, long, float, text and bool
// values with xsi:type) beside pugixml doing the same document by hand in the same iteration:
// building the same nodes from native entries and saving them (the bytes must be the same), and
// parsing the bytes and walking them into native entries (the values must be the same).
// peer_ratio is pugixml's time over ours.
#include <benchmark/benchmark.h>
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include <pugixml.hpp>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

ManagedClassRecord BenchSaveEntry_Class;

namespace
{
    constexpr int32_t kEntries = 200;
    ManagedClassRecord* s_EntryList;

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, BenchSaveEntry_Class, "Bench", "SaveEntry", &Object_Class, sizeof(BenchSaveEntry))
            .Field("key", offsetof(BenchSaveEntry, key), kTypeString, &String_Class)
            .Field("value", offsetof(BenchSaveEntry, value), kTypeObject, &Object_Class);
        s_EntryList = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&BenchSaveEntry_Class}.data(), 1);
    }
    ManagedImage s_Image = {"ClassLibraryBench.dll", &DefineClasses, nullptr, nullptr};

    // One entry as the peer keeps it.
    struct NativeEntry
    {
        std::string key;
        int kind;  // 0 int, 1 long, 2 float, 3 text, 4 bool
        int64_t integer;
        float real;
        std::string text;
    };

    const char* const kSchemaTypes[] = {"xsd:int", "xsd:long", "xsd:float", "xsd:string", "xsd:boolean"};

    std::vector<NativeEntry> NativeEntries()
    {
        std::vector<NativeEntry> entries(kEntries);
        for (int32_t i = 0; i < kEntries; ++i)
        {
            NativeEntry& entry = entries[size_t(i)];
            entry.key = "key." + std::to_string(i);
            entry.kind = i % 5;
            entry.integer = entry.kind == 1 ? (int64_t(1) << 40) + i : entry.kind == 4 ? i % 2 : i * 37 - 1000;
            entry.real = float(i) * 0.25f - 7.5f;  // short decimals: the same text on both sides
            entry.text = "name <" + std::to_string(i) + "> & more";
        }
        return entries;
    }

    ManagedList* ManagedEntries(const std::vector<NativeEntry>& native)
    {
        ManagedList* list = static_cast<ManagedList*>(NewManagedObject(s_EntryList));
        for (const NativeEntry& source : native)
        {
            BenchSaveEntry* entry = static_cast<BenchSaveEntry*>(NewManagedObject(&BenchSaveEntry_Class));
            entry->key = StringFromUtf8(source.key.c_str());
            int32_t narrow = int32_t(source.integer);
            ManagedBool flag = source.integer != 0;
            switch (source.kind)
            {
                case 0: entry->value = BoxValue(&Int32_Class, &narrow); break;
                case 1: entry->value = BoxValue(&Int64_Class, &source.integer); break;
                case 2: entry->value = BoxValue(&Single_Class, &source.real); break;
                case 3: entry->value = StringFromUtf8(source.text.c_str()); break;
                default: entry->value = BoxValue(&Boolean_Class, &flag); break;
            }
            List_Add<ManagedObjectHeader*>(list, entry);
        }
        return list;
    }

    ManagedXmlSerializer* NewSerializer(ManagedClassRecord* type)
    {
        auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
        XmlSerializer_ctor(serializer, TypeFromHandle(type), nullptr);
        return serializer;
    }

    std::string Serialize(ManagedXmlSerializer* serializer, ManagedObjectHeader* value)
    {
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(stream, nullptr);
        XmlSerializer_Serialize(serializer, stream, value, nullptr);
        ManagedArray* bytes = MemoryStream_ToArray(stream, nullptr);
        return std::string(bytes->Data<char>(), size_t(bytes->GetLength()));
    }

    class StringOutput : public pugi::xml_writer
    {
    public:
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
        std::string text;
    };

    std::string Number(int64_t value)
    {
        char text[24];
        return std::string(text, std::to_chars(text, text + sizeof(text), value).ptr);
    }

    // The peer's write: the same document built node by node and saved.
    std::string PeerWrite(const std::vector<NativeEntry>& entries)
    {
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = document.append_child("ArrayOfSaveEntry");
        root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
        root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
        for (const NativeEntry& entry : entries)
        {
            pugi::xml_node element = root.append_child("SaveEntry");
            element.append_child("key").append_child(pugi::node_pcdata).set_value(entry.key.c_str());
            pugi::xml_node value = element.append_child("value");
            value.append_attribute("xsi:type") = kSchemaTypes[entry.kind];
            std::string text;
            if (entry.kind == 2)
            {
                char buffer[32];
                text.assign(buffer, std::to_chars(buffer, buffer + sizeof(buffer), entry.real).ptr);
            }
            else if (entry.kind == 3)
                text = entry.text;
            else if (entry.kind == 4)
                text = entry.integer != 0 ? "true" : "false";
            else
                text = Number(entry.integer);
            value.append_child(pugi::node_pcdata).set_value(text.c_str());
        }
        StringOutput output;
        document.save(output, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
        return std::move(output.text);
    }

    // The peer's read: parsed and walked into native entries.
    std::vector<NativeEntry> PeerRead(const std::string& bytes)
    {
        std::vector<NativeEntry> entries;
        pugi::xml_document document;
        if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
            return entries;
        for (pugi::xml_node element = document.document_element().first_child(); element; element = element.next_sibling())
        {
            NativeEntry entry{};
            entry.key = element.child("key").text().get();
            pugi::xml_node value = element.child("value");
            const char* type = value.attribute("xsi:type").value();
            const char* text = value.text().get();
            const char* end = text + std::strlen(text);
            for (int kind = 0; kind < 5; ++kind)
                if (std::strcmp(type, kSchemaTypes[kind]) == 0)
                    entry.kind = kind;
            if (entry.kind == 2)
                std::from_chars(text, end, entry.real);
            else if (entry.kind == 3)
                entry.text = text;
            else if (entry.kind == 4)
                entry.integer = std::strcmp(text, "true") == 0 ? 1 : 0;
            else
                std::from_chars(text, end, entry.integer);
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // What both reads must agree on: the keys' lengths and every value.
    uint64_t Checksum(const std::vector<NativeEntry>& entries)
    {
        uint64_t sum = entries.size();
        for (const NativeEntry& entry : entries)
        {
            uint32_t bits;
            std::memcpy(&bits, &entry.real, sizeof(bits));
            sum = sum * 31 + entry.key.size() + uint64_t(entry.kind);
            sum = sum * 31 + (entry.kind == 2 ? bits : entry.kind == 3 ? entry.text.size() : entry.kind == 4 ? uint64_t(entry.integer != 0) : uint64_t(entry.integer));
        }
        return sum;
    }

    uint64_t Checksum(ManagedArray* entries)
    {
        std::vector<NativeEntry> native;
        for (int32_t i = 0; i < entries->GetLength(); ++i)
        {
            BenchSaveEntry* entry = entries->At<BenchSaveEntry*>(uint32_t(i));
            NativeEntry copy{};
            char* key = StringToUtf8(entry->key);
            copy.key = key;
            FreeNative(key);
            ManagedClassRecord* klass = entry->value->klass;
            void* value = UnboxValue(entry->value);
            if (klass == &Int32_Class)
                copy.integer = *static_cast<int32_t*>(value);
            else if (klass == &Int64_Class)
                copy.kind = 1, copy.integer = *static_cast<int64_t*>(value);
            else if (klass == &Single_Class)
                copy.kind = 2, copy.real = *static_cast<float*>(value);
            else if (klass == &String_Class)
            {
                copy.kind = 3;
                char* text = StringToUtf8(static_cast<ManagedString*>(entry->value));
                copy.text = text;
                FreeNative(text);
            }
            else
                copy.kind = 4, copy.integer = *static_cast<ManagedBool*>(value);
            native.push_back(std::move(copy));
        }
        return Checksum(native);
    }

    void BM_XmlSerializerWrite200Entries(benchmark::State& state)
    {
        const std::vector<NativeEntry> native = NativeEntries();
        ManagedList* list = ManagedEntries(native);
        ManagedXmlSerializer* serializer = NewSerializer(s_EntryList);
        if (Serialize(serializer, list) != PeerWrite(native))
        {
            state.SkipWithError("pugixml's document is not the serializer's: the two sides would not do the same work");
            return;
        }
        size_t bytes = 0;
        RunBesidePeer(
            state, [&] { return Serialize(serializer, list); }, [&] { return PeerWrite(native); },
            [&](const std::string& ours, const std::string& peer) {
                bytes += ours.size();
                return vexelbench::DifferentWork("document bytes", ours.size(), peer.size());
            });
        state.SetBytesProcessed(int64_t(bytes));
    }
    VEXEL_PEER_BENCHMARK(BM_XmlSerializerWrite200Entries)->UseManualTime()->Unit(benchmark::kMicrosecond);

    void BM_XmlSerializerRead200Entries(benchmark::State& state)
    {
        const std::vector<NativeEntry> native = NativeEntries();
        const std::string document = PeerWrite(native);
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(document.size()));
        std::memcpy(bytes->Elements(), document.data(), document.size());
        ManagedXmlSerializer* serializer = NewSerializer(ArrayClassOf(&BenchSaveEntry_Class));
        auto read = [&] {
            auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
            MemoryStream_ctor_Bytes(stream, bytes, nullptr);
            return static_cast<ManagedArray*>(XmlSerializer_Deserialize(serializer, stream, nullptr));
        };
        const uint64_t expected = Checksum(native);
        if (Checksum(read()) != expected || Checksum(PeerRead(document)) != expected)
        {
            state.SkipWithError("the two reads do not give the same entries");
            return;
        }
        RunBesidePeer(
            state, read, [&] { return PeerRead(document); },
            [](ManagedArray* ours, const std::vector<NativeEntry>& peer) {
                if (ours->GetLength() != kEntries)
                    return std::string("our read lost entries");
                return vexelbench::DifferentWork("entries read", uint64_t(ours->GetLength()), peer.size());
            });
        state.SetItemsProcessed(int64_t(state.iterations()) * kEntries);
    }
    VEXEL_PEER_BENCHMARK(BM_XmlSerializerRead200Entries)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

ManagedImage* GetClassLibraryBenchImage() { return &s_Image; }
