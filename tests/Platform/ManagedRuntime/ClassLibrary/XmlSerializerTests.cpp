// XmlSerializer: the save-entry list and the world document written byte for byte, read back with
// their values and types, written again to the same bytes; unknown items skipped, any layout read;
// every failed read raising with its position and no result; types it cannot store refused.
#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Streams.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlRecord.h"
#include "Platform/ManagedRuntime/ClassLibrary/Xml/XmlSerializer.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/XmlTestRecords.h"

using namespace XmlTestRecords;

namespace
{
    using ClassLibraryTests::Box;
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::ClassName;
    using ClassLibraryTests::Text;
    using ClassLibraryTests::Utf8;

    const char kBom[] = "\xEF\xBB\xBF";
    const char kRootNamespaces[] = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";

    ManagedArray* Types(std::initializer_list<ManagedClassRecord*> classes)
    {
        ManagedArray* types = NewManagedArray(ArrayClassOf(&Type_Class), int32_t(classes.size()));
        int32_t i = 0;
        for (ManagedClassRecord* klass : classes)
            types->At<ManagedObjectHeader*>(i++) = TypeFromHandle(klass);
        return types;
    }

    ManagedXmlSerializer* NewSerializer(ManagedClassRecord* type, ManagedArray* extraTypes = nullptr)
    {
        auto* serializer = static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class));
        XmlSerializer_ctor_Extra(serializer, TypeFromHandle(type), extraTypes, nullptr);
        return serializer;
    }

    std::string Bytes(ManagedMemoryStream* stream)
    {
        ManagedArray* bytes = MemoryStream_ToArray(stream, nullptr);
        return std::string(bytes->Data<char>(), size_t(bytes->GetLength()));
    }

    std::string Serialize(ManagedClassRecord* type, ManagedObjectHeader* value, ManagedArray* extraTypes = nullptr)
    {
        ManagedXmlSerializer* serializer = NewSerializer(type, extraTypes);
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Default(stream, nullptr);
        XmlSerializer_Serialize(serializer, stream, value, nullptr);
        return Bytes(stream);
    }

    ManagedObjectHeader* Deserialize(ManagedClassRecord* type, const std::string& document, ManagedArray* extraTypes = nullptr)
    {
        ManagedXmlSerializer* serializer = NewSerializer(type, extraTypes);
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(document.size()));
        std::memcpy(bytes->Elements(), document.data(), document.size());
        auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
        MemoryStream_ctor_Bytes(stream, bytes, nullptr);
        return XmlSerializer_Deserialize(serializer, stream, nullptr);
    }

    SaveEntry* Entry(const char* key, ManagedObjectHeader* value)
    {
        SaveEntry* entry = New<SaveEntry>(SaveEntry_Class);
        entry->key = Text(key);
        entry->value = value;
        return entry;
    }

    ManagedList* SaveEntries()
    {
        ManagedList* list = static_cast<ManagedList*>(CreateInstanceOfClass(SaveEntryListClass()));
        List_Add<ManagedObjectHeader*>(list, Entry("count", Box(&Int32_Class, int32_t(7))));
        List_Add<ManagedObjectHeader*>(list, Entry("big", Box(&Int64_Class, int64_t(1) << 40)));
        List_Add<ManagedObjectHeader*>(list, Entry("ratio", Box(&Single_Class, 0.1f)));
        List_Add<ManagedObjectHeader*>(list, Entry("name", Text("a<b")));
        List_Add<ManagedObjectHeader*>(list, Entry("flag", Box(&Boolean_Class, ManagedBool(1))));
        List_Add<ManagedObjectHeader*>(list, Entry("none", nullptr));
        List_Add<ManagedObjectHeader*>(list, nullptr);
        return list;
    }

    const std::string kSaveEntriesXml = std::string(kBom) +
                                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<ArrayOfSaveEntry " +
                                        kRootNamespaces +
                                        ">\n"
                                        "  <SaveEntry>\n"
                                        "    <key>count</key>\n"
                                        "    <value xsi:type=\"xsd:int\">7</value>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry>\n"
                                        "    <key>big</key>\n"
                                        "    <value xsi:type=\"xsd:long\">1099511627776</value>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry>\n"
                                        "    <key>ratio</key>\n"
                                        "    <value xsi:type=\"xsd:float\">0.1</value>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry>\n"
                                        "    <key>name</key>\n"
                                        "    <value xsi:type=\"xsd:string\">a&lt;b</value>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry>\n"
                                        "    <key>flag</key>\n"
                                        "    <value xsi:type=\"xsd:boolean\">true</value>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry>\n"
                                        "    <key>none</key>\n"
                                        "  </SaveEntry>\n"
                                        "  <SaveEntry xsi:nil=\"true\" />\n"
                                        "</ArrayOfSaveEntry>\n";

    template<class T>
    T Unboxed(ManagedObjectHeader* box)
    {
        return *static_cast<T*>(UnboxValue(box));
    }
}

TEST(XmlSerializer, SaveEntriesWriteReadBackWithTheirTypesAndWriteTheSameBytesAgain)
{
    const std::string written = Serialize(SaveEntryListClass(), SaveEntries());
    EXPECT_EQ(written, kSaveEntriesXml);

    // Read as an array (the list's element name is the array's too), with each value's own type.
    ManagedArray* entries = static_cast<ManagedArray*>(Deserialize(ArrayClassOf(&SaveEntry_Class), written));
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->klass, ArrayClassOf(&SaveEntry_Class));
    ASSERT_EQ(entries->GetLength(), 7);
    auto at = [&](int32_t i) { return entries->At<SaveEntry*>(uint32_t(i)); };
    EXPECT_EQ(Utf8(at(0)->key), "count");
    ASSERT_EQ(at(0)->value->klass, &Int32_Class);
    EXPECT_EQ(Unboxed<int32_t>(at(0)->value), 7);
    ASSERT_EQ(at(1)->value->klass, &Int64_Class);
    EXPECT_EQ(Unboxed<int64_t>(at(1)->value), int64_t(1) << 40);
    ASSERT_EQ(at(2)->value->klass, &Single_Class);
    EXPECT_EQ(Unboxed<float>(at(2)->value), 0.1f);
    ASSERT_EQ(at(3)->value->klass, &String_Class);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(at(3)->value)), "a<b");
    ASSERT_EQ(at(4)->value->klass, &Boolean_Class);
    EXPECT_EQ(Unboxed<ManagedBool>(at(4)->value), 1);
    EXPECT_EQ(Utf8(at(5)->key), "none");
    EXPECT_EQ(at(5)->value, nullptr);
    EXPECT_EQ(at(6), nullptr);

    EXPECT_EQ(Serialize(ArrayClassOf(&SaveEntry_Class), entries), written);
}

// A memory stream is read from where it stands to its end, and left there, as its reads would.
TEST(XmlSerializer, ReadsAMemoryStreamFromItsPositionAndLeavesItAtItsEnd)
{
    const std::string skipped = "<not-this/>";
    const std::string all = skipped + kSaveEntriesXml;
    ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), int32_t(all.size()));
    std::memcpy(bytes->Elements(), all.data(), all.size());
    auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Bytes(stream, bytes, nullptr);
    MemoryStream_set_Position(stream, int64_t(skipped.size()), nullptr);
    auto* entries = static_cast<ManagedArray*>(XmlSerializer_Deserialize(NewSerializer(ArrayClassOf(&SaveEntry_Class)), stream, nullptr));
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->GetLength(), 7);
    EXPECT_EQ(Utf8(entries->At<SaveEntry*>(0)->key), "count");
    EXPECT_EQ(MemoryStream_get_Position(stream, nullptr), int64_t(all.size()));
}

TEST(XmlSerializer, WritesTheSameBytesUnderADecimalCommaLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated (scripts/bootstrap makes it)";
    const std::string written = Serialize(SaveEntryListClass(), SaveEntries());
    ManagedArray* entries = static_cast<ManagedArray*>(Deserialize(ArrayClassOf(&SaveEntry_Class), written));
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(written, kSaveEntriesXml);
    EXPECT_EQ(Unboxed<float>(entries->At<SaveEntry*>(2)->value), 0.1f);
}

TEST(XmlSerializer, ReadsAnyLayoutAndSkipsWhatItDoesNotKnow)
{
    // No declaration or byte-order mark, other prefixes, CRLF line ends, comments, an unknown
    // attribute and unknown elements (one with children), text the reader keeps as it stands.
    const std::string document =
        "<ArrayOfSaveEntry xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:s=\"http://www.w3.org/2001/XMLSchema\">\r\n"
        "<!-- kept by no one --><SaveEntry colour=\"red\"><extra><deep>1</deep></extra><key>  spaced  </key>"
        "<value i:type=\"s:double\"> 2.5E-3 </value></SaveEntry>\r\n"
        "<Unknown/><SaveEntry><key></key><value i:type=\"s:int\">-12</value><key>second</key></SaveEntry>"
        "</ArrayOfSaveEntry>";
    ManagedArray* entries = static_cast<ManagedArray*>(Deserialize(ArrayClassOf(&SaveEntry_Class), document));
    ASSERT_EQ(entries->GetLength(), 2);
    SaveEntry* first = entries->At<SaveEntry*>(0);
    EXPECT_EQ(Utf8(first->key), "  spaced  ");
    ASSERT_EQ(first->value->klass, &Double_Class);
    EXPECT_EQ(Unboxed<double>(first->value), 2.5e-3);
    SaveEntry* second = entries->At<SaveEntry*>(1);
    EXPECT_EQ(Utf8(second->key), "second") << "a repeated element: the later one wins";
    EXPECT_EQ(Unboxed<int32_t>(second->value), -12);
}

TEST(XmlSerializer, AFailedReadRaisesWithItsPositionAndGivesNoResult)
{
    const std::string good = kSaveEntriesXml;
    const std::string badInt = good.substr(0, good.find(">7<")) + ">abc<" + good.substr(good.find(">7<") + 3);
    struct Case
    {
        const char* what;
        std::string document;
        std::initializer_list<const char*> inMessage;
    };
    const Case cases[] = {
        {"a text for an int", badInt, {"line 5, column 5 (offset 199)", "\"abc\" of SaveEntry.value is not a valid int"}},
        {"a truncated document", good.substr(0, good.size() / 2), {"There is an error in the XML document at line ", "(offset "}},
        {"an int beyond Int32", good.substr(0, good.find(">7<")) + ">2147483648<" + good.substr(good.find(">7<") + 3), {"is not a valid int"}},
        {"another document element", "<ArrayOfString/>", {"the document element <ArrayOfString> was not expected"}},
        {"an unknown xsi:type", "<ArrayOfSaveEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SaveEntry><value xsi:type=\"Nothing\">1</value></SaveEntry></ArrayOfSaveEntry>",
         {"the type 'Nothing' of SaveEntry.value is not known"}},
        {"no document element", "   ", {"the document has no element"}},
        {"an empty stream", "", {"the document has no element"}},
        {"a boolean", "<ArrayOfSaveEntry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><SaveEntry><value xsi:type=\"xsd:boolean\">yes</value></SaveEntry></ArrayOfSaveEntry>",
         {"\"yes\" of SaveEntry.value is not a valid boolean"}},
    };
    for (const Case& c : cases)
    {
        ManagedObjectHeader* result = reinterpret_cast<ManagedObjectHeader*>(1);
        ManagedException* raised = Catch([&] { result = Deserialize(ArrayClassOf(&SaveEntry_Class), c.document); });
        ASSERT_NE(raised, nullptr) << c.what;
        EXPECT_EQ(ClassName(raised), "System.InvalidOperationException") << c.what;
        EXPECT_EQ(result, reinterpret_cast<ManagedObjectHeader*>(1)) << c.what << ": no result was handed out";
        const std::string message = Utf8(raised->message);
        for (const char* part : c.inMessage)
            EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
}

namespace
{
    WorldDocument* SampleWorld()
    {
        WorldDocument* document = New<WorldDocument>(WorldDocument_Class);
        WorldData* world = document->world = New<WorldData>(WorldData_Class);
        world->world_name = Text("Canyon \"run\" & co");
        WorldObjectDef* rock = New<WorldObjectDef>(WorldObjectDef_Class);
        rock->id = Text("rock");
        rock->position->y = -2.5f;
        ChildPlacement* plain = New<ChildPlacement>(ChildPlacement_Class);
        ChildPlacement* delayed = New<ChildPlacement>(ChildPlacement_Class);
        delayed->id = Text("rock");
        delayed->event_delay = 0.75f;
        List_Add<ManagedObjectHeader*>(rock->children, plain);
        List_Add<ManagedObjectHeader*>(rock->children, delayed);
        WorldObjectDef* gate = New<WorldObjectDef>(WorldObjectDef_Class);
        gate->id = Text("gate");
        gate->material_overrides_children = 1;
        gate->name = Text("");
        List_Add<ManagedObjectHeader*>(world->objects, rock);
        List_Add<ManagedObjectHeader*>(world->objects, gate);
        PatternCell* cell = New<PatternCell>(PatternCell_Class);
        cell->index = 2 * 64 + 5;
        cell->objectIndex = 1;
        cell->merged = 1;
        List_Add<ManagedObjectHeader*>(world->cells, cell);
        StepEvent* loop = New<StepEvent>(StepEvent_Class);
        loop->eventID = Text("loop");
        loop->repeat_condition = RepeatCondition_Time;
        loop->repeat = 1;
        WaitStep* wait = New<WaitStep>(WaitStep_Class);
        wait->seconds = 1.5f;
        List_Add<ManagedObjectHeader*>(loop->children, wait);
        List_Add<ManagedObjectHeader*>(world->steps->root->children, loop);
        world->prepared = 1;
        return document;
    }

    const std::string kWorldXml = std::string(kBom) +
                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                  "<WorldDocument " +
                                  kRootNamespaces +
                                  ">\n"
                                  "  <world world_version=\"1.01\" world_name=\"Canyon &quot;run&quot; &amp; co\" share_id=\"\">\n"
                                  "    <skyColor r=\"127\" g=\"127\" b=\"127\" a=\"255\" />\n"
                                  "    <showBaseObject>true</showBaseObject>\n"
                                  "    <objects>\n"
                                  "      <WorldObjectDef id=\"rock\">\n"
                                  "        <children>\n"
                                  "          <ChildPlacement id=\"empty\">\n"
                                  "            <position x=\"0\" y=\"0\" z=\"0\" />\n"
                                  "          </ChildPlacement>\n"
                                  "          <ChildPlacement id=\"rock\" event_delay=\"0.75\">\n"
                                  "            <position x=\"0\" y=\"0\" z=\"0\" />\n"
                                  "          </ChildPlacement>\n"
                                  "        </children>\n"
                                  "        <position x=\"0\" y=\"-2.5\" z=\"0\" />\n"
                                  "      </WorldObjectDef>\n"
                                  "      <WorldObjectDef id=\"gate\" material_overrides_children=\"true\" name=\"\">\n"
                                  "        <children />\n"
                                  "        <position x=\"0\" y=\"0\" z=\"0\" />\n"
                                  "      </WorldObjectDef>\n"
                                  "    </objects>\n"
                                  "    <cells>\n"
                                  "      <PatternCell loc=\"133\" class=\"1\" />\n"
                                  "    </cells>\n"
                                  "    <steps>\n"
                                  "      <root>\n"
                                  "        <children>\n"
                                  "          <Step xsi:type=\"StepEvent\" eventID=\"loop\" repeat_condition=\"Time\" repeat=\"true\">\n"
                                  "            <children>\n"
                                  "              <Step xsi:type=\"WaitStep\">\n"
                                  "                <seconds>1.5</seconds>\n"
                                  "              </Step>\n"
                                  "            </children>\n"
                                  "          </Step>\n"
                                  "        </children>\n"
                                  "      </root>\n"
                                  "    </steps>\n"
                                  "  </world>\n"
                                  "</WorldDocument>\n";
}

TEST(XmlSerializer, WorldDocumentKeepsItsAttributesListsDefaultsAndStepTypes)
{
    ManagedArray* stepTypes = Types({&WaitStep_Class, &StepEvent_Class});
    const std::string written = Serialize(&WorldDocument_Class, SampleWorld(), stepTypes);
    EXPECT_EQ(written, kWorldXml);

    WorldDocument* read = static_cast<WorldDocument*>(Deserialize(&WorldDocument_Class, written, stepTypes));
    ASSERT_NE(read, nullptr);
    WorldData* world = read->world;
    EXPECT_EQ(world->world_version, 1.01f);
    EXPECT_EQ(Utf8(world->world_name), "Canyon \"run\" & co");
    EXPECT_EQ(world->music_id, nullptr) << "an omitted null text stays null";
    EXPECT_EQ(world->prepared, 0) << "a member that is not stored keeps its default";
    ASSERT_EQ(world->objects->_size, 2);
    WorldObjectDef* rock = world->objects->_items->At<WorldObjectDef*>(0);
    ASSERT_EQ(rock->children->_size, 2) << "the items join the list the constructor made";
    EXPECT_EQ(rock->children->_items->At<ChildPlacement*>(1)->event_delay, 0.75f);
    EXPECT_EQ(rock->position->y, -2.5f);
    EXPECT_EQ(world->objects->_items->At<WorldObjectDef*>(1)->material_overrides_children, 1);
    PatternCell* cell = world->cells->_items->At<PatternCell*>(0);
    EXPECT_EQ(cell->index, 133);
    EXPECT_EQ(cell->objectIndex, 1);
    EXPECT_EQ(cell->merged, 0);
    StepEvent* loop = world->steps->root->children->_items->At<StepEvent*>(0);
    ASSERT_EQ(loop->klass, &StepEvent_Class);
    EXPECT_EQ(loop->repeat_condition, RepeatCondition_Time);
    WaitStep* wait = loop->children->_items->At<WaitStep*>(0);
    ASSERT_EQ(wait->klass, &WaitStep_Class);
    EXPECT_EQ(wait->seconds, 1.5f);

    EXPECT_EQ(Serialize(&WorldDocument_Class, read, stepTypes), written);
}

TEST(XmlSerializer, MissingMembersKeepTheConstructorsDefaults)
{
    const std::string document =
        "<WorldDocument><world world_version=\"0.9\"><objects><WorldObjectDef><children><ChildPlacement/></children></WorldObjectDef>"
        "</objects></world></WorldDocument>";
    WorldDocument* read = static_cast<WorldDocument*>(Deserialize(&WorldDocument_Class, document));
    WorldData* world = read->world;
    EXPECT_EQ(world->world_version, 0.9f) << "any stored version is kept";
    EXPECT_EQ(Utf8(world->world_name), "Untitled");
    EXPECT_EQ(world->skyColor->a, 255);
    EXPECT_EQ(world->showBaseObject, 1);
    ChildPlacement* child = world->objects->_items->At<WorldObjectDef*>(0)->children->_items->At<ChildPlacement*>(0);
    EXPECT_EQ(Utf8(child->id), "empty");
    EXPECT_EQ(child->event_delay, 0.0f);
    ASSERT_NE(world->steps->root, nullptr);
}

TEST(XmlSerializer, FloatingValuesWriteTheirShortestRoundTripText)
{
    struct Case
    {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.1f, "0.1"},  {1.01f, "1.01"}, {-2.5f, "-2.5"}, {1e20f, "1E+20"}, {1.17549435e-38f, "1.1754944E-38"},
                          {16777216.0f, "16777216"}, {INFINITY, "INF"}, {-INFINITY, "-INF"}, {NAN, "NaN"}};
    for (const Case& c : cases)
    {
        Vector3Data* vector = New<Vector3Data>(Vector3Data_Class);
        vector->x = c.value;
        const std::string written = Serialize(&Vector3Data_Class, vector);
        const std::string attribute = std::string("x=\"") + c.text + "\"";
        EXPECT_NE(written.find(attribute), std::string::npos) << c.text << " in " << written;
        Vector3Data* read = static_cast<Vector3Data*>(Deserialize(&Vector3Data_Class, written));
        EXPECT_EQ(std::memcmp(&read->x, &c.value, sizeof(float)) == 0 || (std::isnan(read->x) && std::isnan(c.value)), true) << c.text;
    }
}

TEST(XmlSerializer, RefusesWhatItCannotStore)
{
    WorldDocument* document = SampleWorld();
    struct Case
    {
        const char* what;
        std::function<void()> body;
        const char* inMessage;
    };
    const Case cases[] = {
        {"a derived record it was not told of", [&] { Serialize(&WorldDocument_Class, document); },
         "the type 'XmlTests.WaitStep' of StepEvent.children[0] was not expected"},
        {"a value of another type than the root", [&] { Serialize(&WorldDocument_Class, New<Vector3Data>(Vector3Data_Class)); },
         "is not a 'XmlTests.WorldDocument'"},
        {"an xsi:type that does not derive from the member's type",
         [&] {
             Deserialize(&StepTypes_Class, "<StepTypes xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><root xsi:type=\"WaitStep\"/></StepTypes>",
                         Types({&WaitStep_Class}));
         },
         "the type 'WaitStep' does not fit StepTypes.root"},
        {"an abstract record without xsi:type",
         [&] { Deserialize(ArrayClassOf(&Step_Class), "<ArrayOfStep><Step/></ArrayOfStep>"); }, "an instance of 'XmlTests.Step' could not be made"},
        {"an enumeration name it does not have",
         [&] { Deserialize(&StepEvent_Class, "<StepEvent repeat_condition=\"Sometimes\"/>"); },
         "\"Sometimes\" of StepEvent.repeat_condition names no member"},
        {"an object member holding a class it does not know",
         [&] { Serialize(&SaveEntry_Class, Entry("k", New<ColorData>(ColorData_Class))); }, "the type 'XmlTests.ColorData' of SaveEntry.value was not expected"},
    };
    for (const Case& c : cases)
    {
        ManagedException* raised = Catch(c.body);
        ASSERT_NE(raised, nullptr) << c.what;
        EXPECT_EQ(ClassName(raised), "System.InvalidOperationException") << c.what;
        EXPECT_NE(Utf8(raised->message).find(c.inMessage), std::string::npos) << c.what << ": " << Utf8(raised->message);
    }
}

TEST(XmlSerializer, AGraphThatHoldsItselfFailsTheWriteNamingTheType)
{
    StepEvent* own = New<StepEvent>(StepEvent_Class);
    List_Add<ManagedObjectHeader*>(own->children, own);
    StepEvent* outer = New<StepEvent>(StepEvent_Class);
    StepEvent* inner = New<StepEvent>(StepEvent_Class);
    List_Add<ManagedObjectHeader*>(outer->children, inner);
    List_Add<ManagedObjectHeader*>(inner->children, outer);
    SaveEntry* entry = Entry("self", nullptr);
    entry->value = entry;
    struct Case
    {
        const char* what;
        ManagedClassRecord* root;
        ManagedObjectHeader* value;
        const char* type;
    };
    const Case cases[] = {
        {"a record in its own list", &StepEvent_Class, own, "XmlTests.StepEvent"},
        {"two records in each other's lists", &StepEvent_Class, outer, "XmlTests.StepEvent"},
        {"a record as its own object member", &SaveEntry_Class, entry, "XmlTests.SaveEntry"},
    };
    for (const Case& c : cases)
    {
        ManagedException* raised = Catch([&] { Serialize(c.root, c.value); });
        ASSERT_NE(raised, nullptr) << c.what;
        EXPECT_EQ(ClassName(raised), "System.InvalidOperationException") << c.what;
        EXPECT_EQ(Utf8(raised->message), std::string("There was an error generating the XML document: a circular reference was detected while "
                                                      "serializing an object of type '") +
                                             c.type + "'.")
            << c.what;
    }

    // The same record twice side by side is no cycle: it is written twice.
    StepEvent* twice = New<StepEvent>(StepEvent_Class);
    WaitStep* wait = New<WaitStep>(WaitStep_Class);
    List_Add<ManagedObjectHeader*>(twice->children, wait);
    List_Add<ManagedObjectHeader*>(twice->children, wait);
    const std::string written = Serialize(&StepEvent_Class, twice, Types({&WaitStep_Class}));
    StepEvent* read = static_cast<StepEvent*>(Deserialize(&StepEvent_Class, written, Types({&WaitStep_Class})));
    ASSERT_EQ(read->children->_size, 2);
    EXPECT_NE(read->children->_items->At<WaitStep*>(0), read->children->_items->At<WaitStep*>(1));
}

namespace
{
    constexpr int32_t kNestingLimit = 256;

    // A step tree as a document, nested levels deep: step events (odd levels) in their children
    // lists (even levels). The text before each level's element is prefix[level - 1].
    std::string NestedStepsXml(int32_t levels, std::vector<size_t>* prefix = nullptr)
    {
        std::string open;
        // The closing tags, innermost last: written out in reverse, as inserting each at the front
        // of the text would copy it once a level.
        std::vector<const char*> closing;
        for (int32_t level = 1; level <= levels; ++level)
        {
            if (prefix != nullptr)
                prefix->push_back(open.size());
            if (level == 1)
            {
                open += "<StepEvent xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
                closing.push_back("</StepEvent>");
            }
            else if (level % 2 == 0)
            {
                open += "<children>";
                closing.push_back("</children>");
            }
            else
            {
                open += "<Step xsi:type=\"StepEvent\">";
                closing.push_back("</Step>");
            }
        }
        for (auto tag = closing.rbegin(); tag != closing.rend(); ++tag)
            open += *tag;
        return open;
    }

    // Step events each holding the next in its children list (the last one's list empty).
    StepEvent* StepChain(int32_t events)
    {
        StepEvent* first = New<StepEvent>(StepEvent_Class);
        for (StepEvent* last = first; --events > 0;)
        {
            StepEvent* next = New<StepEvent>(StepEvent_Class);
            List_Add<ManagedObjectHeader*>(last->children, next);
            last = next;
        }
        return first;
    }

    int32_t ChainLength(StepEvent* event)
    {
        int32_t length = 0;
        for (; event != nullptr; event = event->children->_size > 0 ? event->children->_items->At<StepEvent*>(0) : nullptr)
            ++length;
        return length;
    }
}

TEST(XmlSerializer, ReadsRecordsAndListsNestedToTheLimitAndFailsBeyondIt)
{
    StepEvent* atLimit = static_cast<StepEvent*>(Deserialize(&StepEvent_Class, NestedStepsXml(kNestingLimit)));
    ASSERT_NE(atLimit, nullptr);
    EXPECT_EQ(ChainLength(atLimit), kNestingLimit / 2);

    // pugixml parses without recursion: 10^5 nested elements parse, and the reader skips unknown
    // ones however deep and stops at the limit in known ones.
    constexpr int32_t kDeep = 100000;
    std::string unknown;
    for (int32_t i = 0; i < kDeep; ++i)
        unknown += "<x>";
    for (int32_t i = 0; i < kDeep; ++i)
        unknown += "</x>";
    StepEvent* skipped = static_cast<StepEvent*>(Deserialize(&StepEvent_Class, "<StepEvent eventID=\"deep\">" + unknown + "</StepEvent>"));
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(Utf8(skipped->eventID), "deep");

    for (const int32_t levels : {kNestingLimit + 1, kDeep})
    {
        std::vector<size_t> prefix;
        const std::string document = NestedStepsXml(levels, &prefix);
        ManagedObjectHeader* result = reinterpret_cast<ManagedObjectHeader*>(1);
        ManagedException* raised = Catch([&] { result = Deserialize(&StepEvent_Class, document); });
        ASSERT_NE(raised, nullptr) << levels;
        EXPECT_EQ(ClassName(raised), "System.InvalidOperationException");
        EXPECT_EQ(result, reinterpret_cast<ManagedObjectHeader*>(1)) << "no result was handed out";
        const size_t beyond = prefix[size_t(kNestingLimit)];
        EXPECT_EQ(Utf8(raised->message), "There is an error in the XML document at line 1, column " + std::to_string(beyond + 1) + " (offset " +
                                             std::to_string(beyond) + "): the document nests records and lists deeper than 256 levels.")
            << levels;
    }
}

TEST(XmlSerializer, WritesGraphsNestedToTheLimitAndRefusesDeeperOnes)
{
    // Each step event is two levels: the record and its children list.
    const std::string written = Serialize(&StepEvent_Class, StepChain(kNestingLimit / 2));
    EXPECT_EQ(ChainLength(static_cast<StepEvent*>(Deserialize(&StepEvent_Class, written))), kNestingLimit / 2);

    ManagedException* raised = Catch([&] { Serialize(&StepEvent_Class, StepChain(kNestingLimit / 2 + 1)); });
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(ClassName(raised), "System.InvalidOperationException");
    EXPECT_EQ(Utf8(raised->message), "There was an error generating the XML document: the value at StepEvent.children[0] nests records and lists "
                                     "deeper than 256 levels.");
}

namespace
{
    struct BadRecord : ManagedObjectHeader
    {
        ColorData* color;
        int32_t count;
    };
    ManagedClassRecord s_AttributeRecord_Class;
    ManagedClassRecord s_MissingFieldRecord_Class;
    ManagedClassRecord s_Delegating_Class;

    void DefineBadRecords(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_AttributeRecord_Class, "XmlTests", "AttributeRecord", &Object_Class, sizeof(BadRecord))
            .Field("color", offsetof(BadRecord, color), kTypeClass, &ColorData_Class, kFieldAttrPublic);
        ManagedClassBuilder(image, s_MissingFieldRecord_Class, "XmlTests", "MissingFieldRecord", &Object_Class, sizeof(BadRecord))
            .Field("count", offsetof(BadRecord, count), kTypeI4, &Int32_Class, kFieldAttrPublic);
        ManagedClassBuilder(image, s_Delegating_Class, "XmlTests", "Delegating", &Object_Class, sizeof(BadRecord))
            .Field("callback", offsetof(BadRecord, color), kTypeClass, &IDisposable_Class, kFieldAttrPublic);
        XmlRecord(s_AttributeRecord_Class).Attribute("color");
        XmlRecord(s_MissingFieldRecord_Class).Attribute("count").Element("counter");
    }
    ManagedImage s_BadImage = {"XmlBadRecords.dll", &DefineBadRecords, nullptr, nullptr};
    const bool s_BadRegistered = (RegisterManagedImage(&s_BadImage), true);
}

TEST(XmlSerializer, RefusesTypesItCannotMapWhenTheSerializerIsMade)
{
    struct Case
    {
        ManagedClassRecord* type;
        const char* inMessage;
    };
    const Case cases[] = {
        {&s_AttributeRecord_Class, "the member 'XmlTests.AttributeRecord.color' holds a record, list or object and cannot be an XML attribute"},
        {&s_MissingFieldRecord_Class, "names the member 'counter', which the class does not declare"},
        {&s_Delegating_Class, "the member 'XmlTests.Delegating.callback' is of type 'System.IDisposable', which the XML serializer cannot store"},
        {&DateTime_Class, "the root type is of type 'System.DateTime'"},
    };
    for (const Case& c : cases)
    {
        ManagedException* raised = Catch([&] { NewSerializer(c.type); });
        ASSERT_NE(raised, nullptr) << c.inMessage;
        EXPECT_EQ(ClassName(raised), "System.InvalidOperationException");
        EXPECT_NE(Utf8(raised->message).find("There was an error reflecting type '"), std::string::npos);
        EXPECT_NE(Utf8(raised->message).find(c.inMessage), std::string::npos) << Utf8(raised->message);
    }
    EXPECT_EQ(ClassName(Catch([] { XmlSerializer_ctor(static_cast<ManagedXmlSerializer*>(NewManagedObject(&XmlSerializer_Class)), nullptr, nullptr); })),
              "System.ArgumentNullException");
}

TEST(XmlSerializer, WritesThroughAnXmlWriterAsItsSettingsSay)
{
    auto* settings = static_cast<ManagedXmlWriterSettings*>(NewManagedObject(&XmlWriterSettings_Class));
    XmlWriterSettings_ctor(settings, nullptr);
    EXPECT_EQ(XmlWriterSettings_get_Indent(settings, nullptr), 0);
    auto* stream = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Default(stream, nullptr);
    ManagedXmlWriter* writer = XmlWriter_Create(nullptr, stream, settings, nullptr);
    ColorData* color = New<ColorData>(ColorData_Class);
    color->r = 1;
    XmlSerializer_Serialize_Writer(NewSerializer(&ColorData_Class), writer, color, nullptr);
    EXPECT_EQ(Bytes(stream), std::string(kBom) + "<?xml version=\"1.0\" encoding=\"utf-8\"?><ColorData " + kRootNamespaces +
                                 " r=\"1\" g=\"0\" b=\"0\" a=\"0\"/>");

    XmlWriterSettings_set_Indent(settings, 1, nullptr);
    auto* indented = static_cast<ManagedMemoryStream*>(NewManagedObject(&MemoryStream_Class));
    MemoryStream_ctor_Default(indented, nullptr);
    XmlSerializer_Serialize_Writer(NewSerializer(&ColorData_Class), XmlWriter_Create(nullptr, indented, settings, nullptr), color, nullptr);
    EXPECT_EQ(Bytes(indented).find("?>\n<ColorData"), std::string(kBom).size() + 36);

    XmlWriter_Close(writer, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { XmlSerializer_Serialize_Writer(NewSerializer(&ColorData_Class), writer, color, nullptr); })),
              "System.ObjectDisposedException");
    XmlWriterSettings_set_Encoding(settings, Encoding_get_ASCII(nullptr, nullptr), nullptr);
    EXPECT_EQ(ClassName(Catch([&] { XmlWriter_Create(nullptr, stream, settings, nullptr); })), "System.NotSupportedException");
}
