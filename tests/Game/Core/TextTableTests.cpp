// The text table over a text asset among the resources: lookups before and after loading, the
// duplicate key, a broken document and a broken entry, token substitution (every occurrence, token
// order, the marker rule), the stale resolved table between a load and a refresh, the change
// event, and the random picker over it.
#include <gtest/gtest.h>
#include <cctype>
#include <set>
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;
    using Lines = std::vector<std::string>;

    std::string Get(const char* key, bool warn = true) { return Utf8(TextTable_Get(nullptr, Text(key), warn ? 1 : 0, nullptr)); }

    class TextTableTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            m_Resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kResourceManager, m_Resources);
        }
        void TearDown() override
        {
            SetManagerInContext(kResourceManager, nullptr);
            for (TextAsset* asset : m_Assets)
                Object::DeleteObject(asset);
            Object::DeleteObject(m_Resources);
            GameSceneTest::TearDown();
        }
        // The document as the English text asset (a later one replaces it).
        void SetAsset(const std::string& document)
        {
            TextAsset* text = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
            text->SetDefaultValues();
            text->AssignScript(EngineString(document.c_str()));
            m_Assets.push_back(text);
            std::string path = TextTableAssetPath(kTextTableLanguageEnglish);
            for (char& c : path)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            m_Resources = ReplaceResources(path, text->GetInstanceID());
        }

    private:
        // A fresh table with the one entry: lookups take the first entry of a path.
        ResourceManager* ReplaceResources(const std::string& path, InstanceID id)
        {
            SetManagerInContext(kResourceManager, nullptr);
            Object::DeleteObject(m_Resources);
            auto* resources = static_cast<ResourceManager*>(Object::Produce(kClassID_ResourceManager, 0, kMemBaseObject, kRegisterLocking));
            resources->AddResource(path.c_str(), id);
            SetManagerInContext(kResourceManager, resources);
            return resources;
        }
        ResourceManager* m_Resources = nullptr;
        std::vector<TextAsset*> m_Assets;
    };

    const char* const kTwoTexts = "<texts language=\"English\">\n"
                                  "  <text key=\"a\">Alpha [X] and [X] and [X]</text>\n"
                                  "  <text key=\"b\">Beta [Y]</text>\n"
                                  "  <text key=\"a\">second a</text>\n"
                                  "  <text key=\"plain\">X marks [no token] here</text>\n"
                                  "  <text key=\"empty\"></text>\n"
                                  "</texts>\n";
}

TEST_F(TextTableTest, GetBeforeLoadingWarnsWhateverTheFlagAndAMissingAssetChangesNothing)
{
    EXPECT_EQ(TextTable_Get(nullptr, Text("a"), 0, nullptr), nullptr);
    TextTable_RefreshTexts(nullptr, nullptr);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    EXPECT_EQ(TextTable_GetLanguage(nullptr, nullptr), 0) << "a load that finds no asset stores no language";
    EXPECT_EQ(Logged(), (Lines{"warning: TextTable: the texts are not loaded; asked for a", "log: TextTable: nothing to refresh before the texts are loaded.",
                               "warning: TextTable: there is no text asset at Texts/Texts_English"}));
    EXPECT_EQ(TextTable_IsLanguageSupported(nullptr, 10, nullptr), 1);
    EXPECT_EQ(TextTable_IsLanguageSupported(nullptr, 14, nullptr), 0);
    EXPECT_EQ(LoggedWith("language"), Lines{"warning: TextTable: the language 14 is not supported."});
}

TEST_F(TextTableTest, LoadKeepsTheFirstOfADuplicateKeyWithOneErrorAndRaisesTheEvent)
{
    SetAsset(kTwoTexts);
    TextTable_add_TextsChanged(nullptr, NewGameTestPressCallback("texts"), nullptr);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Lines{"texts pressed"});
    EXPECT_EQ(Get("a"), "Alpha [X] and [X] and [X]");
    EXPECT_EQ(Get("empty"), "");
    EXPECT_EQ(TextTable_GetLanguage(nullptr, nullptr), 10);
    EXPECT_EQ(LoggedWith("error: "), Lines{"error: TextTable: the text asset repeats the key a"});
    EXPECT_EQ(LoggedWith(kTextTableLoadedMessage), Lines{std::string("log: ") + kTextTableLoadedMessage + "4"});
    // A key in neither table: none, with an error only when asked to warn.
    EXPECT_EQ(TextTable_Get(nullptr, Text("nowhere"), 0, nullptr), nullptr);
    EXPECT_EQ(TextTable_Get(nullptr, Text("nowhere"), 1, nullptr), nullptr);
    EXPECT_EQ(LoggedWith("no text for"), Lines{"error: TextTable: there is no text for the key nowhere"});
}

TEST_F(TextTableTest, TokensApplyOnlyAfterARefreshToEveryOccurrenceInTokenOrder)
{
    SetAsset(kTwoTexts);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    TextTable_SetToken(nullptr, Text("[X]"), Text("x[Y]"), nullptr);
    TextTable_SetToken(nullptr, Text("[Y]"), Text("first"), nullptr);
    TextTable_SetToken(nullptr, Text("[Y]"), Text("y"), nullptr);  // keeps its place, takes the value
    EXPECT_EQ(Get("a"), "Alpha [X] and [X] and [X]") << "no refresh yet";
    TextTable_add_TextsChanged(nullptr, NewGameTestPressCallback("texts"), nullptr);
    TextTable_RefreshTexts(nullptr, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), Lines{"texts pressed"});
    // [X] first, then [Y], also inside what [X] put there.
    EXPECT_EQ(Get("a"), "Alpha xy and xy and xy");
    EXPECT_EQ(Get("b"), "Beta y");
    EXPECT_EQ(Get("plain"), "X marks [no token] here");
    EXPECT_EQ(Utf8(TextTable_ApplyTokens(nullptr, Text("X without the marker"), nullptr)), "X without the marker");
    EXPECT_EQ(Utf8(TextTable_ReplaceTokens(nullptr, Text("no marker [Y]"), nullptr)), "no marker y");
}

TEST_F(TextTableTest, ASecondLoadKeepsTheResolvedTextsUntilTheNextRefresh)
{
    SetAsset(kTwoTexts);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    TextTable_SetToken(nullptr, Text("[Y]"), Text("y"), nullptr);
    TextTable_RefreshTexts(nullptr, nullptr);
    SetAsset("<texts><text key=\"b\">New [Y]</text><text key=\"c\">Gamma</text></texts>");
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    EXPECT_EQ(Get("b"), "Beta y") << "stale until refreshed";
    EXPECT_EQ(Get("c"), "Gamma");
    TextTable_RefreshTexts(nullptr, nullptr);
    EXPECT_EQ(Get("b"), "New y");
    EXPECT_EQ(TextTable_Get(nullptr, Text("a"), 0, nullptr), nullptr) << "a refresh rebuilds the resolved table from the new base";
}

TEST_F(TextTableTest, BrokenDocumentsEndTheLoadWithAnError)
{
    struct Case
    {
        const char* name;
        const char* document;
        std::string error;
        std::string keptText;  // "b" after the failed load
        bool eventRaised;
    };
    const Case cases[] = {
        {"no table", "<other><text key=\"b\">x</text></other>", "error: TextTable: the text asset holds no table of texts: Texts/Texts_English", "Beta [Y]",
         false},
        {"entry without key", "<texts><text key=\"b\">kept</text><text>lost</text><text key=\"z\">unread</text></texts>",
         "error: TextTable: the text asset has an entry without a text key or text at index 1", "kept", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetTextTableStatics();
        SetAsset(kTwoTexts);
        TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
        TextTable_add_TextsChanged(nullptr, NewGameTestPressCallback("texts"), nullptr);
        const size_t before = Logged().size();
        SetAsset(c.document);
        TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
        EXPECT_EQ(Lines(Logged().begin() + long(before), Logged().end()), Lines{c.error});
        EXPECT_EQ(Utf8(TextTable_Get(nullptr, Text("b"), 0, nullptr)), c.keptText);
        EXPECT_EQ(TakeGameTestEvents().empty(), !c.eventRaised);
        EXPECT_EQ(TextTable_Get(nullptr, Text("z"), 0, nullptr), nullptr);
    }
}

TEST_F(TextTableTest, ThePickerAnswersATextOfItsListAndFailsOnAnEmptyList)
{
    SetAsset(kTwoTexts);
    TextTable_Load(nullptr, kTextTableLanguageEnglish, nullptr);
    auto* holder = static_cast<VexelEngine::GameObject_Instance*>(NewManagedObject(&VexelEngine::GameObject_Class));
    VexelEngine::GameObject_ctor_Name(holder, Text("Picker"), nullptr);
    auto* picker = static_cast<RandomTextPicker_Instance*>(
        VexelEngine::GameObject_AddComponent(holder, TypeFromHandle(&RandomTextPicker_Class), nullptr));
    ASSERT_NE(picker, nullptr);
    picker->keys = NewManagedArray(ArrayClassOf(&::String_Class), 1);
    ArrayStoreReference(picker->keys, 0, Text("b"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Utf8(RandomTextPicker_PickText(picker, nullptr)), "Beta [Y]");
    picker->keys = NewManagedArray(ArrayClassOf(&::String_Class), 0);
    EXPECT_EQ(DescribeGameException(Catch([&] { RandomTextPicker_PickText(picker, nullptr); })).rfind("System.IndexOutOfRangeException", 0), 0u);
    VexelEngine::Object_DestroyImmediate(nullptr, holder, nullptr);
}

TEST(GameTextKeys, EveryKeyIsUniqueAndEveryTokenTextHoldsTheMarker)
{
    std::set<std::string> keys;
    for (const GameTextEntry& entry : kGameTexts)
    {
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        const std::string text = entry.text;
        EXPECT_EQ(text.find(']') != std::string::npos, text.find(kTextTableTokenMarker) != std::string::npos) << entry.key;
    }
}
