// The game's two text readers on 500 KB each, beside a peer in the same run (peer_ratio: the
// peer's time over ours): XmlNodeParser on a text table of the game's XML dialect beside pugixml's
// parse of the same text (both must find the same elements and attributes), and JsonReader on a
// list of records beside a plain recursive-descent reader written here (both must read the same
// values: counts of each kind, the sum of the numbers and the length of the texts).
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include "Game/Core/JsonReader.h"
#include "Game/GameImage.h"
#include "Game/World/XmlNode.h"
#include "Game/World/XmlNodeParser.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "bench/ClassLibrary/ClassLibraryBench.h"
#include "bench/Game/GameBench.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace
{
    constexpr size_t kTextBytes = 500 * 1024;

    // ---- XML ----

    // A text table: groups of keyed texts with attributes, a comment and a CDATA text now and then.
    const std::string& XmlDocument()
    {
        static const std::string document = [] {
            std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<texts language=\"English\" version=\"8\">\n";
            for (int group = 0; text.size() < kTextBytes; ++group)
            {
                text += "  <group name=\"g" + std::to_string(group) + "\">\n    <!-- group " + std::to_string(group) + " -->\n";
                for (int i = 0; i < 8; ++i)
                {
                    const std::string key = std::to_string(group) + "." + std::to_string(i);
                    if (i == 7)
                        text += "    <text key=\"" + key + "\" kind='rich'><![CDATA[<b>Bold</b> line " + key + "]]></text>\n";
                    else
                        text += "    <text key=\"" + key + "\" size=\"" + std::to_string(i * 3) + "\">Line " + key + " of the table</text>\n";
                }
                text += "    <spacer height=\"4\" />\n  </group>\n";
            }
            return text + "</texts>\n";
        }();
        return document;
    }

    struct XmlCounts
    {
        uint64_t elements = 0;
        uint64_t attributes = 0;
    };

    void CountNode(ManagedDictionary* node, XmlCounts& counts)
    {
        ManagedDictionaryEnumerator it = Dictionary_GetEnumerator(node);
        ManagedObjectHeader* key = nullptr;
        ManagedObjectHeader* value = nullptr;
        while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedObjectHeader*>(it, &key, &value))
        {
            const auto* name = static_cast<ManagedString*>(key);
            if (name->length > 0 && name->chars[0] == u'@')
                ++counts.attributes;
            if (value == nullptr || value->klass != &XmlNodeList_Class)
                continue;
            auto* list = static_cast<ManagedList*>(value);
            for (int32_t i = 0; i < list->_size; ++i)
            {
                ++counts.elements;
                CountNode(static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(list, i)), counts);
            }
        }
    }

    void CountPeerNode(const pugi::xml_node& node, XmlCounts& counts)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            ++counts.elements;
            for (pugi::xml_attribute attribute = child.first_attribute(); attribute; attribute = attribute.next_attribute())
                ++counts.attributes;
            CountPeerNode(child, counts);
        }
    }

    void BM_XmlNodeParserBesidePugixml(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const std::string& document = XmlDocument();
        ManagedString* content = StringFromUtf8(document.c_str());
        XmlNodeParser_Instance* parser = NewXmlNodeParser();
        RunBesidePeer(
            state,
            [&] {
                ManagedDictionary* root = XmlNodeParser_Parse(parser, content, nullptr);
                XmlCounts counts;
                CountNode(root, counts);
                return counts;
            },
            [&] {
                pugi::xml_document peer;
                XmlCounts counts;
                if (peer.load_buffer(document.data(), document.size()))
                    CountPeerNode(peer, counts);
                return counts;
            },
            [](const XmlCounts& ours, const XmlCounts& peer) {
                std::string why = vexelbench::DifferentWork("elements", ours.elements, peer.elements);
                return why.empty() ? vexelbench::DifferentWork("attributes", ours.attributes, peer.attributes) : why;
            });
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    }

    // ---- JSON ----

    const std::string& JsonDocument()
    {
        static const std::string document = [] {
            std::string text = "[";
            for (int i = 0; text.size() < kTextBytes; ++i)
            {
                if (i > 0)
                    text += ",\n";
                text += "{\"id\":" + std::to_string(i) + ",\"name\":\"entry " + std::to_string(i) + " \\u00e9\",\"ratio\":" + std::to_string(i) +
                        ".25,\"scale\":" + std::to_string(i % 9) + "e2,\"tags\":[\"a\",\"b\\t\"],\"ok\":" + (i % 2 != 0 ? "true" : "false") +
                        ",\"none\":null,\"nested\":{\"x\":-" + std::to_string(i) + ",\"y\":[1,2,3]}}";
            }
            return text + "]";
        }();
        return document;
    }

    // What both readers found: values of each kind, the sum of the numbers, the texts' lengths in
    // UTF-16 units.
    struct JsonSums
    {
        uint64_t containers = 0;
        uint64_t numbers = 0;
        uint64_t texts = 0;
        uint64_t literals = 0;
        double numberSum = 0.0;
        uint64_t textUnits = 0;

        bool operator==(const JsonSums&) const = default;
        std::string Describe() const
        {
            return std::to_string(containers) + " containers, " + std::to_string(numbers) + " numbers summing to " + std::to_string(numberSum) + ", " +
                   std::to_string(texts) + " texts of " + std::to_string(textUnits) + " units, " + std::to_string(literals) + " literals";
        }
    };

    void SumManaged(ManagedObjectHeader* value, JsonSums& sums)
    {
        if (value == nullptr || value->klass == &::Boolean_Class)
            ++sums.literals;
        else if (value->klass == &::Int64_Class)
        {
            ++sums.numbers;
            sums.numberSum += double(*static_cast<int64_t*>(UnboxValue(value)));
        }
        else if (value->klass == &::Double_Class)
        {
            ++sums.numbers;
            sums.numberSum += *static_cast<double*>(UnboxValue(value));
        }
        else if (value->klass == &::String_Class)
        {
            ++sums.texts;
            sums.textUnits += uint64_t(static_cast<ManagedString*>(value)->length);
        }
        else if (value->klass == JsonArrayClass())
        {
            ++sums.containers;
            auto* list = static_cast<ManagedList*>(value);
            for (int32_t i = 0; i < list->_size; ++i)
                SumManaged(List_get_Item<ManagedObjectHeader*>(list, i), sums);
        }
        else if (value->klass == JsonObjectClass())
        {
            ++sums.containers;
            ManagedDictionaryEnumerator it = Dictionary_GetEnumerator(static_cast<ManagedDictionary*>(value));
            ManagedObjectHeader* key = nullptr;
            ManagedObjectHeader* entry = nullptr;
            while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedObjectHeader*>(it, &key, &entry))
            {
                ++sums.texts;
                sums.textUnits += uint64_t(static_cast<ManagedString*>(key)->length);
                SumManaged(entry, sums);
            }
        }
    }

    // The plain reader: standard JSON into a small tree of its own.
    struct PlainValue
    {
        enum Kind { kNull, kBool, kNumber, kText, kArray, kObject } kind = kNull;
        double number = 0.0;
        std::u16string text;
        std::vector<std::pair<std::u16string, PlainValue>> members;  // objects
        std::vector<PlainValue> elements;                            // arrays
    };

    class PlainReader
    {
    public:
        explicit PlainReader(const std::string& text) : m_At(text.data()), m_End(text.data() + text.size()) {}

        bool Read(PlainValue& value)
        {
            Skip();
            if (m_At == m_End)
                return false;
            switch (*m_At)
            {
                case '{': return Object(value);
                case '[': return Array(value);
                case '"': value.kind = PlainValue::kText; return Text(value.text);
                case 't': value.kind = PlainValue::kBool; return Word("true");
                case 'f': value.kind = PlainValue::kBool; return Word("false");
                case 'n': value.kind = PlainValue::kNull; return Word("null");
                default: value.kind = PlainValue::kNumber; return Number(value.number);
            }
        }

    private:
        void Skip()
        {
            while (m_At != m_End && (*m_At == ' ' || *m_At == '\t' || *m_At == '\n' || *m_At == '\r'))
                ++m_At;
        }
        bool Word(const char* word)
        {
            for (; *word != '\0'; ++word, ++m_At)
                if (m_At == m_End || *m_At != *word)
                    return false;
            return true;
        }
        bool Number(double& number)
        {
            const auto result = std::from_chars(m_At, m_End, number);
            m_At = result.ptr;
            return result.ec == std::errc();
        }
        bool Text(std::u16string& text)
        {
            ++m_At;
            while (m_At != m_End && *m_At != '"')
            {
                if (*m_At != '\\')
                {
                    text += char16_t(uint8_t(*m_At++));
                    continue;
                }
                if (++m_At == m_End)
                    return false;
                const char escaped = *m_At++;
                switch (escaped)
                {
                    case 't': text += u'\t'; break;
                    case 'n': text += u'\n'; break;
                    case 'r': text += u'\r'; break;
                    case 'b': text += u'\b'; break;
                    case 'f': text += u'\f'; break;
                    case 'u':
                    {
                        if (m_End - m_At < 4)
                            return false;
                        unsigned unit = 0;
                        std::from_chars(m_At, m_At + 4, unit, 16);
                        text += char16_t(unit);
                        m_At += 4;
                        break;
                    }
                    default: text += char16_t(escaped); break;
                }
            }
            if (m_At == m_End)
                return false;
            ++m_At;
            return true;
        }
        bool Array(PlainValue& value)
        {
            value.kind = PlainValue::kArray;
            ++m_At;
            for (;;)
            {
                Skip();
                if (m_At != m_End && *m_At == ']')
                    return ++m_At, true;
                value.elements.emplace_back();
                if (!Read(value.elements.back()))
                    return false;
                Skip();
                if (m_At != m_End && *m_At == ',')
                    ++m_At;
            }
        }
        bool Object(PlainValue& value)
        {
            value.kind = PlainValue::kObject;
            ++m_At;
            for (;;)
            {
                Skip();
                if (m_At != m_End && *m_At == '}')
                    return ++m_At, true;
                value.members.emplace_back();
                if (m_At == m_End || *m_At != '"' || !Text(value.members.back().first))
                    return false;
                Skip();
                if (m_At == m_End || *m_At++ != ':')
                    return false;
                if (!Read(value.members.back().second))
                    return false;
                Skip();
                if (m_At != m_End && *m_At == ',')
                    ++m_At;
            }
        }

        const char* m_At;
        const char* m_End;
    };

    void SumPlain(const PlainValue& value, JsonSums& sums)
    {
        switch (value.kind)
        {
            case PlainValue::kNull:
            case PlainValue::kBool: ++sums.literals; break;
            case PlainValue::kNumber: ++sums.numbers; sums.numberSum += value.number; break;
            case PlainValue::kText: ++sums.texts; sums.textUnits += value.text.size(); break;
            case PlainValue::kArray:
                ++sums.containers;
                for (const PlainValue& element : value.elements)
                    SumPlain(element, sums);
                break;
            case PlainValue::kObject:
                ++sums.containers;
                for (const auto& [key, member] : value.members)
                {
                    ++sums.texts;
                    sums.textUnits += key.size();
                    SumPlain(member, sums);
                }
                break;
        }
    }

    void BM_JsonReaderBesideAPlainReader(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        const std::string& document = JsonDocument();
        ManagedString* text = StringFromUtf8(document.c_str());
        RunBesidePeer(
            state,
            [&] {
                JsonSums sums;
                SumManaged(JsonReader_Parse(nullptr, text, nullptr), sums);
                return sums;
            },
            [&] {
                auto value = std::make_unique<PlainValue>();
                JsonSums sums;
                if (PlainReader(document).Read(*value))
                    SumPlain(*value, sums);
                return sums;
            },
            [](const JsonSums& ours, const JsonSums& peer) {
                if (ours == peer && ours.numbers != 0)
                    return std::string();
                return "ours and the peer read different values: " + ours.Describe() + " (ours) against " + peer.Describe() + " (peer)";
            });
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(document.size()));
    }

    VEXEL_PEER_BENCHMARK(BM_XmlNodeParserBesidePugixml)->UseManualTime()->Unit(benchmark::kMillisecond);
    VEXEL_PEER_BENCHMARK(BM_JsonReaderBesideAPlainReader)->UseManualTime()->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ManagedRuntimeIsRunning())
        ManagedRuntimeShutdown();
    RuntimeCleanup();
    return 0;
}
