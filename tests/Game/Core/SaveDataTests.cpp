// The save store on the game's image: reads before and after Attach, the data-version wipe, the
// typed getters and their errors, the merge rules (and a copy from another version whose values
// have other types, which the merge drops key by key instead of failing), the consistency steps,
// the entry array and the XML snapshot round trip, and the score period stamped in UTC in one
// text form whatever the process locale.
#include <gtest/gtest.h>
#include <atomic>
#include <clocale>
#include <cstring>
#include "Game/Core/GameVersion.h"
#include "Game/Core/SaveData.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;
    using Lines = std::vector<std::string>;

    ManagedObjectHeader* I32(int32_t v) { return BoxValue(&::Int32_Class, &v); }
    ManagedObjectHeader* I64(int64_t v) { return BoxValue(&::Int64_Class, &v); }
    ManagedObjectHeader* F32(float v) { return BoxValue(&::Single_Class, &v); }

    // "Int32 5", "Int64 1099511627776", "String text", "Single 1.01", "null" or "absent".
    std::string Describe(ManagedDictionary* map, const char* key)
    {
        ManagedObjectHeader* value = nullptr;
        if (Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(map, Text(key), &value) == 0)
            return "absent";
        if (value == nullptr)
            return "null";
        void* raw = UnboxValue(value);
        if (value->klass == &::Int32_Class)
            return "Int32 " + std::to_string(*static_cast<int32_t*>(raw));
        if (value->klass == &::Int64_Class)
            return "Int64 " + std::to_string(*static_cast<int64_t*>(raw));
        if (value->klass == &::Single_Class)
            return "Single " + Utf8(Single_ToString(static_cast<float*>(raw), nullptr));
        if (value->klass == &::String_Class)
            return "String " + Utf8(static_cast<ManagedString*>(value));
        return value->klass->name;
    }

    ManagedDictionary* Map(std::initializer_list<std::pair<const char*, ManagedObjectHeader*>> pairs)
    {
        ManagedDictionary* map = NewSaveValueMap();
        for (const auto& pair : pairs)
            Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(map, Text(pair.first), pair.second);
        return map;
    }

    std::atomic<int64_t> s_SaveUtcTicks{0};
    int64_t SaveUtcTicks() { return s_SaveUtcTicks.load(); }
    // 2026-03-01 12:00:00 UTC.
    constexpr int64_t kSaveStampStart = 639079632000000000;
    constexpr int64_t kSaveTicksPerHour = 3600 * kDateTimeTicksPerSecond;

    class SaveDataTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            s_SaveUtcTicks = kSaveStampStart;
            SetDateTimeClock(&SaveUtcTicks);
            SaveData_Init(nullptr, nullptr);
        }
        void TearDown() override
        {
            SetDateTimeClock(nullptr);
            std::setlocale(LC_ALL, "C");
            GameSceneTest::TearDown();
        }
    };
}

TEST_F(SaveDataTest, ReadsBeforeAttachYieldTheirDefaultsAndInitRegistersOnce)
{
    EXPECT_EQ(SaveData_GetInt(nullptr, Text("anything"), 5, nullptr), 5);
    EXPECT_EQ(SaveData_GetLong(nullptr, Text(kSaveKeyBestScore[0]), 77, nullptr), 77);
    EXPECT_EQ(Utf8(SaveData_GetString(nullptr, Text(kSaveKeyGameVersion), Text("d"), nullptr)), "d");
    SaveData_Init(nullptr, nullptr);
    ManagedList* keys = SaveData_GetKeys(nullptr, nullptr);
    ASSERT_EQ(List_get_Count(keys), kSaveRegisteredKeyCount);
    EXPECT_EQ(Utf8(static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(keys, 1))->keyName), kSaveKeyDataVersion);
    EXPECT_EQ(Utf8(static_cast<SaveKey_Instance*>(List_get_Item<ManagedObjectHeader*>(keys, 19))->keyName), kSaveKeyReservedFlag);
    EXPECT_EQ(LoggedWith("registered keys"), Lines{"log: SaveData: registered keys: 20"});
}

TEST_F(SaveDataTest, AttachWipesThePreferencesOnlyForAnotherDataVersion)
{
    struct Case
    {
        const char* name;
        ManagedObjectHeader* storedVersion;  // null: no data-version entry
        ManagedObjectHeader* storedGameVersion;
        bool wiped;
        std::string gameVersionAfter;
    };
    const Case cases[] = {
        {"version 7", I32(7), Text("0.9"), true, std::string("String ") + kGameVersionText},
        {"version 8", I32(8), Text(kGameVersionText), false, std::string("String ") + kGameVersionText},
        {"no version entry", nullptr, Text(""), false, std::string("String ") + kGameVersionText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetSaveDataStatics();
        SetGameTestIntPref("binding", 3);
        const int deletesBefore = GameTestPrefsDeleteAllCount();
        ManagedDictionary* map = Map({{kSaveKeyBestScore[0], I64(250)}, {kSaveKeyGameVersion, c.storedGameVersion}});
        if (c.storedVersion != nullptr)
            Dictionary_set_Item<ManagedString*, ManagedObjectHeader*>(map, Text(kSaveKeyDataVersion), c.storedVersion);
        SaveData_Attach(nullptr, map, nullptr);
        EXPECT_EQ(SaveData_GetValues(nullptr, nullptr), map) << "the map itself is adopted";
        EXPECT_EQ(SaveDataStatics()->dataWiped != 0, c.wiped);
        EXPECT_EQ(GameTestPrefsDeleteAllCount() > deletesBefore, c.wiped);
        EXPECT_EQ(GameTestPrefCount(), c.wiped ? 0u : 1u);
        EXPECT_EQ(SaveData_GetInt(nullptr, Text(kSaveKeyDataVersion), 0, nullptr), 8);
        EXPECT_EQ(Describe(map, kSaveKeyBestScore[0]), "Int64 250") << "other values stay as loaded";
        EXPECT_EQ(Describe(map, kSaveKeyGameVersion), c.gameVersionAfter);
    }
    // No map: an error, and the map attached last stays.
    ManagedDictionary* kept = SaveData_GetValues(nullptr, nullptr);
    SaveData_Attach(nullptr, nullptr, nullptr);
    EXPECT_EQ(SaveData_GetValues(nullptr, nullptr), kept);
    EXPECT_EQ(LoggedWith("error: "), Lines{"error: SaveData: there is no save data to attach."});
}

TEST_F(SaveDataTest, TypedGettersReadTheirTypeAndReportTheOthers)
{
    SaveData_Attach(nullptr, Map({{"digits", Text("12")},
                                  {"wide", Text("5000000000")},
                                  {"int", I32(-7)},
                                  {"word", Text("many")},
                                  {"long", I64(int64_t(1) << 40)},
                                  {"none", nullptr},
                                  {"float", F32(0.5f)}}),
                    nullptr);
    struct LongCase
    {
        const char* key;
        int64_t expected;
        bool logs;
    };
    for (const LongCase& c : {LongCase{"digits", 12, false}, LongCase{"wide", 5000000000, false}, LongCase{"long", int64_t(1) << 40, false}, LongCase{"int", -1, true},
                              LongCase{"word", -1, true}, LongCase{"float", -1, true}, LongCase{"none", 9, false}, LongCase{"missing", 9, false}})
    {
        SCOPED_TRACE(c.key);
        const size_t before = Errors().size();
        EXPECT_EQ(SaveData_GetLong(nullptr, Text(c.key), 9, nullptr), c.expected);
        ASSERT_EQ(Errors().size(), before + (c.logs ? 1 : 0));
        if (c.logs)
        {
            EXPECT_NE(Errors().back().find(std::string("'") + c.key + "'"), std::string::npos) << Errors().back();
        }
    }
    EXPECT_EQ(SaveData_GetInt(nullptr, Text("int"), 0, nullptr), -7);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text("none"), 3, nullptr), 3);
    EXPECT_EQ(SaveData_GetString(nullptr, Text("none"), Text("d"), nullptr), nullptr) << "a stored null is none, not the default";
    // Toward callers the getters keep their type errors.
    EXPECT_EQ(DescribeGameException(Catch([] { SaveData_GetInt(nullptr, Text("long"), 0, nullptr); })).rfind("System.InvalidCastException", 0), 0u);
    EXPECT_EQ(DescribeGameException(Catch([] { SaveData_GetString(nullptr, Text("int"), nullptr, nullptr); })).rfind("System.InvalidCastException", 0), 0u);
}

TEST_F(SaveDataTest, SyncReadsDefaultsWhileGiveDefaultsIsSetButAlwaysWrites)
{
    SaveData_Attach(nullptr, Map({{"n", I32(40)}}), nullptr);
    int32_t field = 0;
    SaveDataStatics()->giveDefaults = 1;
    SaveData_SyncInt(nullptr, &field, Text("n"), 0, 6, nullptr);
    EXPECT_EQ(field, 6);
    field = 11;
    SaveData_SyncInt(nullptr, &field, Text("n"), 1, 6, nullptr);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text("n"), 0, nullptr), 11);
    SaveDataStatics()->giveDefaults = 0;
    int64_t wide = 0;
    SaveData_SyncLong(nullptr, &wide, Text("n2"), 0, 5, nullptr);
    EXPECT_EQ(wide, 5);
    field = 0;
    SaveData_SyncInt(nullptr, &field, Text("n"), 0, 6, nullptr);
    EXPECT_EQ(field, 11);
}

TEST_F(SaveDataTest, MergeKeepsValuesByTheKeysRules)
{
    ManagedString* local = Text("local");
    ManagedDictionary* mine = Map({{kSaveKeyBestScore[0], I64(100)},
                                   {kSaveKeyBestScore[1], I64(300)},
                                   {kSaveKeyPeriodBest[0], I64(50)},
                                   {kSaveKeyMusicVolume, I32(20)},
                                   {kSaveKeyGameVersion, local},
                                   {kSaveKeyPeriodStamp, Text("03/01/2026 12:00:00")}});
    ManagedDictionary* theirs = Map({{kSaveKeyBestScore[0], I64(250)},
                                     {kSaveKeyBestScore[1], I64(120)},
                                     {kSaveKeyPeriodBest[0], I64(50)},
                                     {kSaveKeyMusicVolume, I32(90)},
                                     {kSaveKeyEffectsVolume, I32(35)},
                                     {kSaveKeyGameVersion, Text("incoming")},
                                     {kSaveKeyPeriodStamp, Text("03/02/2026 12:00:00")}});
    ManagedDictionary* merged = SaveData_Merge(nullptr, mine, theirs, nullptr);
    ASSERT_NE(merged, nullptr);
    const std::pair<const char*, std::string> expected[] = {
        {kSaveKeyBestScore[0], "Int64 250"},  // rule 2: the larger incoming value
        {kSaveKeyBestScore[1], "Int64 300"},  // rule 2: the larger local value
        {kSaveKeyPeriodBest[0], "Int64 50"},  // equal: the local one
        {kSaveKeyMusicVolume, "Int32 20"},    // rule 0: local, though the incoming one is larger
        {kSaveKeyEffectsVolume, "Int32 35"},  // in one copy only
        {kSaveKeyGameVersion, "String local"},  // text under rule 2: "local" sorts after "incoming"
        {kSaveKeyDataVersion, "Int32 8"},     // in neither: its default
        {kSaveKeyResultsCounter, "absent"},   // in neither, no default
        {kSaveKeyEditorHelpShown, "absent"},
        {kSaveKeyPeriodStamp, "absent"},      // not registered
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Describe(merged, key), value) << key;
    ManagedObjectHeader* keptText = nullptr;
    Dictionary_TryGetValue<ManagedString*, ManagedObjectHeader*>(merged, Text(kSaveKeyGameVersion), &keptText);
    EXPECT_EQ(keptText, local);

    // A missing copy gives the other; both missing give none, with an error.
    EXPECT_EQ(SaveData_Merge(nullptr, mine, nullptr, nullptr), mine);
    EXPECT_EQ(SaveData_Merge(nullptr, nullptr, theirs, nullptr), theirs);
    EXPECT_EQ(SaveData_Merge(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(LoggedWith("error: "), Lines{"error: SaveData: there is nothing to merge."});
}

TEST_F(SaveDataTest, MergeDropsAMistypedValueNamingItsKeyAndGoesOn)
{
    // A copy from another version: an Int64 for an Int32 key, a text for an Int64 key.
    ManagedDictionary* mine = Map({{kSaveKeyResultsCounter, I32(4)}, {kSaveKeyBestScore[2], Text("oops")}});
    ManagedDictionary* theirs = Map({{kSaveKeyResultsCounter, I64(9)}, {kSaveKeyBestScore[2], I64(70)}, {kSaveKeyMusicVolume, F32(1.0f)}});
    ManagedDictionary* merged = nullptr;
    EXPECT_EQ(Catch([&] { merged = SaveData_Merge(nullptr, mine, theirs, nullptr); }), nullptr);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Describe(merged, kSaveKeyResultsCounter), "Int32 4") << "the local value stays";
    EXPECT_EQ(Describe(merged, kSaveKeyBestScore[2]), "Int64 70") << "a mistyped local value counts as absent";
    EXPECT_EQ(Describe(merged, kSaveKeyMusicVolume), "Int32 100") << "neither copy's value is usable: the default";
    EXPECT_EQ(LoggedWith("mistyped"), (Lines{"warning: SaveData: merge dropped the mistyped incoming value of 'ResultsShown' (Int64)",
                                             "warning: SaveData: merge dropped the mistyped incoming value of 'MusicVolume' (Single)",
                                             "warning: SaveData: merge dropped the mistyped local value of 'BestScore2' (String)"}));
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(SaveDataTest, MergeKeepsGoalCountersWithTheirSlotsAndBankedPointsWithTheHigherLevel)
{
    ManagedDictionary* mine = Map({{"GoalSlot1", I32(4)}, {"GoalCount1", I32(2)}, {"Level", I32(3)}, {"BankedPoints", I32(900)}});
    ManagedDictionary* theirs = Map({{"GoalSlot1", I32(9)}, {"GoalCount1", I32(7)}, {"Level", I32(5)}, {"BankedPoints", I32(10)}});
    // The catalog registers these keys with its own rules; here two stand-ins under rule 2.
    ManagedList* keys = SaveData_GetKeys(nullptr, nullptr);
    List_Add<ManagedObjectHeader*>(keys, NewSaveKey("GoalSlot1", kSaveValueInt32, nullptr, kSaveMergeLarger));
    List_Add<ManagedObjectHeader*>(keys, NewSaveKey("GoalCount1", kSaveValueInt32, nullptr, kSaveMergeKeepLocal));
    ManagedDictionary* merged = SaveData_Merge(nullptr, mine, theirs, nullptr);
    EXPECT_EQ(Describe(merged, "GoalSlot1"), "Int32 9");
    EXPECT_EQ(Describe(merged, "GoalCount1"), "Int32 7") << "the counter of the slot the merge kept";
    EXPECT_EQ(Describe(merged, "BankedPoints"), "Int32 10") << "the higher level's points, though the local ones were larger";
    EXPECT_EQ(LoggedWith("goal slot"), Lines{"log: SaveData: merge took the goal counter with goal slot 1"});
}

TEST_F(SaveDataTest, EntriesAndTheXmlSnapshotKeepEveryKeyValueAndType)
{
    ManagedDictionary* map = Map({{"i", I32(-5)}, {"l", I64(int64_t(1) << 40)}, {"s", Text("caf\xC3\xA9 <&>")}, {"f", F32(1.01f)}, {"e", Text("")}});
    ManagedArray* bytes = SaveData_ToXml(nullptr, map, nullptr);
    const std::string document(reinterpret_cast<const char*>(bytes->Elements()), bytes->GetLength());
    EXPECT_EQ(document.rfind("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << document;
    for (const char* part : {"<ArrayOfSaveEntry xmlns:xsi=", "<value xsi:type=\"xsd:long\">1099511627776</value>", "<value xsi:type=\"xsd:int\">-5</value>",
                             "<value xsi:type=\"xsd:float\">1.01</value>", "<key>s</key>"})
        EXPECT_NE(document.find(part), std::string::npos) << part << "\n" << document;
    ManagedDictionary* back = SaveData_FromEntries(nullptr, SaveData_FromXml(nullptr, bytes, nullptr), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Dictionary_get_Count(back), 5);
    for (const char* key : {"i", "l", "s", "f", "e"})
        EXPECT_EQ(Describe(back, key), Describe(map, key)) << key;
    // ToEntries walks the map in its order.
    ManagedArray* entries = SaveData_ToEntries(nullptr, map, nullptr);
    ASSERT_EQ(entries->GetLength(), 5u);
    EXPECT_EQ(Utf8(entries->At<SaveEntry_Instance*>(3)->key), "f");
    EXPECT_EQ(SaveData_FromXml(nullptr, nullptr, nullptr), nullptr);
    // A malformed document raises the serializer's error to the caller.
    ManagedArray* broken = NewManagedArray(ArrayClassOf(&::Byte_Class), 5);
    std::memcpy(broken->Elements(), "<Arr>", 5);
    EXPECT_EQ(DescribeGameException(Catch([&] { SaveData_FromXml(nullptr, broken, nullptr); })).rfind("System.InvalidOperationException", 0), 0u);
}

TEST_F(SaveDataTest, FromEntriesKeepsTheFirstOfARepeatedKeyAndSkipsEmptyEntries)
{
    ManagedArray* entries = NewManagedArray(ArrayClassOf(&SaveEntry_Class), 4);
    ArrayStoreReference(entries, 0, NewSaveEntry(Text("k"), I32(1)));
    ArrayStoreReference(entries, 2, NewSaveEntry(Text("k"), I32(2)));
    ArrayStoreReference(entries, 3, NewSaveEntry(Text("m"), nullptr));
    ManagedDictionary* map = SaveData_FromEntries(nullptr, entries, nullptr);
    EXPECT_EQ(Describe(map, "k"), "Int32 1");
    EXPECT_EQ(Describe(map, "m"), "null");
    EXPECT_EQ(LoggedWith("SaveData: skipped"), (Lines{"log: SaveData: skipped an empty entry at index 1",
                                                      "warning: SaveData: skipped the entry at index 2, which repeats the key k"}));
    EXPECT_EQ(SaveData_FromEntries(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(SaveDataTest, DefaultsAndResetCoverEveryRegisteredKey)
{
    ManagedArray* defaults = SaveData_GetDefaultEntries(nullptr, nullptr);
    ASSERT_EQ(defaults->GetLength(), uint32_t(kSaveRegisteredKeyCount));
    SaveData_Attach(nullptr, Map({{"stray", I32(1)}}), nullptr);
    SaveData_ResetToDefaults(nullptr, nullptr);
    ManagedDictionary* values = SaveData_GetValues(nullptr, nullptr);
    EXPECT_EQ(Dictionary_get_Count(values), kSaveRegisteredKeyCount);
    EXPECT_EQ(Describe(values, "stray"), "absent");
    EXPECT_EQ(Describe(values, kSaveKeyResultsCounter), "Int32 0") << "a key without default gets its type's zero";
    EXPECT_EQ(Describe(values, kSaveKeyGameVersion), std::string("String ") + kGameVersionText);
    EXPECT_EQ(Describe(values, kSaveKeyBestScore[1]), "Int64 0");
    EXPECT_EQ(Describe(values, kSaveKeyReservedFlag), "Int32 1");
}

TEST_F(SaveDataTest, ThePeriodStampIsUtcInOneTextFormAcrossProcessLocales)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.utf8"), nullptr) << "the German locale is needed for this test";
    SaveData_Attach(nullptr, Map({{kSaveKeyBestScore[1], I64(800)}, {kSaveKeyPeriodBest[1], I64(600)}}), nullptr);
    EXPECT_EQ(SaveData_IsPeriodOver(nullptr, nullptr), 1) << "no stamp: the period is over";
    SaveData_StampPeriod(nullptr, nullptr);
    EXPECT_EQ(Utf8(SaveData_GetString(nullptr, Text(kSaveKeyPeriodStamp), nullptr, nullptr)), "03/01/2026 12:00:00");
    std::setlocale(LC_ALL, "C");
    struct Case
    {
        int64_t hoursLater;
        bool over;
    };
    for (const Case& c : {Case{0, false}, Case{23, false}, Case{24, false}, Case{25, true}})
    {
        SCOPED_TRACE(c.hoursLater);
        s_SaveUtcTicks = kSaveStampStart + c.hoursLater * kSaveTicksPerHour;
        EXPECT_EQ(SaveData_IsPeriodOver(nullptr, nullptr) != 0, c.over);
        int64_t periodBest = -1, best = -1;
        EXPECT_EQ(SaveData_GetWorldScores(nullptr, Text(kScoredWorldIds[1]), &periodBest, &best, nullptr), 1);
        EXPECT_EQ(best, 800);
        EXPECT_EQ(periodBest, c.over ? 0 : 600);
    }
    SaveData_SetString(nullptr, Text(kSaveKeyPeriodStamp), Text("1.3.2026 12:00"), nullptr);
    s_SaveUtcTicks = kSaveStampStart;
    EXPECT_EQ(SaveData_IsPeriodOver(nullptr, nullptr), 1) << "an unreadable stamp ends the period";
    int64_t periodBest = -1, best = -1;
    EXPECT_EQ(SaveData_GetWorldScores(nullptr, Text("Elsewhere"), &periodBest, &best, nullptr), 0);
    EXPECT_EQ(periodBest, 0);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(LoggedWith("error: "), Lines{"error: SaveData: no scores are kept for the world Elsewhere"});
}
