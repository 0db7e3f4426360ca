// VexelEngine.PlayerPrefs over a double of the engine's preference bindings that keeps a store
// with the platform's rules (one value of one kind per key, reads of another kind give the
// default) and can refuse values.
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "ScriptApi/Preferences/PlayerPrefsException.h"
#include "tests/ScriptApi/Application/ApplicationTestSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

using namespace VexelEngine;
using ApplicationTests::CallByName;
using ApplicationTests::Catch;
using ApplicationTests::ClassName;
using ApplicationTests::Text;
using ApplicationTests::Utf8;

namespace
{
    using StoredValue = std::variant<int32_t, float, std::string>;

    struct PreferenceStore
    {
        std::map<std::string, StoredValue> values;
        bool refuse = false;
        std::vector<std::string> keysSeen;  // "<null>" for a null key
        int32_t saves = 0;
    };
    PreferenceStore s_Store;

    std::string Key(ManagedString* key)
    {
        std::string text = Utf8(key);
        s_Store.keysSeen.push_back(text);
        return text;
    }

    template<class T>
    ManagedBool TrySet(ManagedString* key, T value)
    {
        std::string name = Key(key);
        if (s_Store.refuse)
            return 0;
        s_Store.values[name] = value;
        return 1;
    }

    ManagedBool TrySetIntDouble(ManagedString* key, int32_t value) { return TrySet(key, value); }
    ManagedBool TrySetFloatDouble(ManagedString* key, float value) { return TrySet(key, value); }
    ManagedBool TrySetStringDouble(ManagedString* key, ManagedString* value) { return TrySet(key, Utf8(value)); }

    template<class T>
    std::optional<T> Stored(ManagedString* key)
    {
        auto found = s_Store.values.find(Key(key));
        if (found == s_Store.values.end() || !std::holds_alternative<T>(found->second))
            return std::nullopt;
        return std::get<T>(found->second);
    }

    int32_t GetIntDouble(ManagedString* key, int32_t defaultValue) { return Stored<int32_t>(key).value_or(defaultValue); }
    float GetFloatDouble(ManagedString* key, float defaultValue) { return Stored<float>(key).value_or(defaultValue); }
    ManagedString* GetStringDouble(ManagedString* key, ManagedString* defaultValue)
    {
        std::optional<std::string> text = Stored<std::string>(key);
        return text ? Text(text->c_str()) : defaultValue;
    }
    ManagedBool HasKeyDouble(ManagedString* key) { return s_Store.values.count(Key(key)) != 0 ? 1 : 0; }
    void DeleteKeyDouble(ManagedString* key) { s_Store.values.erase(Key(key)); }
    void DeleteAllDouble() { s_Store.values.clear(); }
    void SaveDouble() { ++s_Store.saves; }

    void RegisterPreferenceDoubles()
    {
        static const bool s_Registered = [] {
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_TrySetInt>(&TrySetIntDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_TrySetFloat>(&TrySetFloatDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_TrySetSetString>(&TrySetStringDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_GetInt>(&GetIntDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_GetFloat>(&GetFloatDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_GetString>(&GetStringDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_HasKey>(&HasKeyDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_DeleteKey>(&DeleteKeyDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_DeleteAll>(&DeleteAllDouble);
            RegisterInternalCallDouble<VexelEngine::InternalCalls::PlayerPrefs_Save>(&SaveDouble);
            return true;
        }();
        (void)s_Registered;
    }

    class PlayerPrefsTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            RegisterPreferenceDoubles();
            s_Store = PreferenceStore{};
        }
    };

    TEST_F(PlayerPrefsTest, KeysNeverSetGiveTheDefaults)
    {
        ManagedString* key = Text("missing");
        EXPECT_EQ(0, PlayerPrefs_GetInt_Default(nullptr, key, nullptr));
        EXPECT_EQ(42, PlayerPrefs_GetInt(nullptr, key, 42, nullptr));
        EXPECT_EQ(1.5f, PlayerPrefs_GetFloat(nullptr, key, 1.5f, nullptr));
        ManagedString* text = PlayerPrefs_GetString_Default(nullptr, key, nullptr);
        ASSERT_NE(nullptr, text);  // the empty string, not null
        EXPECT_EQ(0, text->length);
        ManagedString* fallback = Text("fallback");
        EXPECT_EQ(fallback, PlayerPrefs_GetString(nullptr, key, fallback, nullptr));
        EXPECT_EQ(0, PlayerPrefs_HasKey(nullptr, key, nullptr));

        // Reached by name: the one- and two-argument getters are told apart by their counts.
        int32_t defaultValue = 9;
        void* two[] = {key, &defaultValue};
        void* one[] = {key};
        ManagedException* exception = nullptr;
        ManagedObjectHeader* boxed = CallByName(&PlayerPrefs_Class, "GetInt", 2, two, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(9, *static_cast<int32_t*>(UnboxValue(boxed)));
        boxed = CallByName(&PlayerPrefs_Class, "GetInt", 1, one, &exception);
        ASSERT_EQ(nullptr, exception);
        EXPECT_EQ(0, *static_cast<int32_t*>(UnboxValue(boxed)));
        EXPECT_EQ("", Utf8(static_cast<ManagedString*>(CallByName(&PlayerPrefs_Class, "GetString", 1, one, &exception))));
    }

    TEST_F(PlayerPrefsTest, StoredValuesComeBackOnlyAsTheirOwnKind)
    {
        ManagedString* volume = Text("volume");
        ManagedString* level = Text("level");
        ManagedString* name = Text("name");
        PlayerPrefs_SetFloat(nullptr, volume, 0.75f, nullptr);
        PlayerPrefs_SetInt(nullptr, level, 12, nullptr);
        PlayerPrefs_SetString(nullptr, name, Text("Ada"), nullptr);

        EXPECT_EQ(0.75f, PlayerPrefs_GetFloat(nullptr, volume, -1.0f, nullptr));
        EXPECT_EQ(-1, PlayerPrefs_GetInt(nullptr, volume, -1, nullptr));  // a float is not an integer kind
        EXPECT_EQ(12, PlayerPrefs_GetInt_Default(nullptr, level, nullptr));
        EXPECT_EQ(-1.0f, PlayerPrefs_GetFloat(nullptr, level, -1.0f, nullptr));
        EXPECT_EQ("Ada", Utf8(PlayerPrefs_GetString_Default(nullptr, name, nullptr)));
        EXPECT_EQ("", Utf8(PlayerPrefs_GetString_Default(nullptr, level, nullptr)));

        // Writing another kind under a key replaces the value.
        PlayerPrefs_SetInt(nullptr, volume, 3, nullptr);
        EXPECT_EQ(3, PlayerPrefs_GetInt_Default(nullptr, volume, nullptr));
        EXPECT_EQ(-1.0f, PlayerPrefs_GetFloat(nullptr, volume, -1.0f, nullptr));
    }

    TEST_F(PlayerPrefsTest, HasKeyDeleteKeyDeleteAllAndSave)
    {
        ManagedString* name = Text("name");
        ManagedString* other = Text("other");
        PlayerPrefs_SetString(nullptr, name, Text("x"), nullptr);
        PlayerPrefs_SetInt(nullptr, other, 1, nullptr);
        EXPECT_EQ(1, PlayerPrefs_HasKey(nullptr, name, nullptr));
        PlayerPrefs_DeleteKey(nullptr, name, nullptr);
        EXPECT_EQ(0, PlayerPrefs_HasKey(nullptr, name, nullptr));
        EXPECT_EQ(1, PlayerPrefs_HasKey(nullptr, other, nullptr));
        PlayerPrefs_DeleteAll(nullptr, nullptr);
        EXPECT_EQ(0, PlayerPrefs_HasKey(nullptr, other, nullptr));
        PlayerPrefs_Save(nullptr, nullptr);
        EXPECT_EQ(1, s_Store.saves);
    }

    struct RefusedCase
    {
        const char* name;
        void (*set)(ManagedString* key);
    };

    const RefusedCase kRefusedCases[] = {
        {"SetInt", [](ManagedString* key) { PlayerPrefs_SetInt(nullptr, key, 5, nullptr); }},
        {"SetFloat", [](ManagedString* key) { PlayerPrefs_SetFloat(nullptr, key, 5.0f, nullptr); }},
        {"SetString", [](ManagedString* key) { PlayerPrefs_SetString(nullptr, key, Text("5"), nullptr); }},
    };

    TEST_F(PlayerPrefsTest, ARefusingStoreMakesEverySetterRaiseOneExceptionAndKeepsTheOldValue)
    {
        ManagedString* key = Text("score");
        PlayerPrefs_SetInt(nullptr, key, 100, nullptr);
        s_Store.refuse = true;
        std::vector<std::string> messages;
        for (const RefusedCase& c : kRefusedCases)
        {
            SCOPED_TRACE(c.name);
            ManagedException* raised = Catch([&] { c.set(key); });
            ASSERT_NE(nullptr, raised);
            EXPECT_EQ("VexelEngine.PlayerPrefsException", ClassName(raised));
            EXPECT_TRUE(ClassIsSubclassOf(raised->klass, &Exception_Class));
            messages.push_back(Utf8(raised->message));
            EXPECT_EQ(100, PlayerPrefs_GetInt_Default(nullptr, key, nullptr));
        }
        EXPECT_FALSE(messages[0].empty());
        EXPECT_EQ(messages[0], messages[1]);
        EXPECT_EQ(messages[0], messages[2]);
    }

    TEST_F(PlayerPrefsTest, ANullKeyReachesTheEngineUnchanged)
    {
        PlayerPrefs_SetInt(nullptr, nullptr, 1, nullptr);
        PlayerPrefs_GetFloat(nullptr, nullptr, 0.0f, nullptr);
        PlayerPrefs_HasKey(nullptr, nullptr, nullptr);
        PlayerPrefs_DeleteKey(nullptr, nullptr, nullptr);
        EXPECT_EQ((std::vector<std::string>{"<null>", "<null>", "<null>", "<null>"}), s_Store.keysSeen);
    }

    TEST(PlayerPrefsExceptionTest, TheMessageConstructorSetsTheMessage)
    {
        auto* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&PlayerPrefsException_Class));
        PlayerPrefsException_ctor(exception, Text("full disk"), nullptr);
        EXPECT_EQ("full disk", Utf8(VirtualCall<ManagedString*>(kSlotExceptionGetMessage, exception)));
        EXPECT_NE(nullptr, FindMethod(&PlayerPrefsException_Class, ".ctor", 1));
    }
}
