#include "Game/Core/TextTable.h"
#include <array>
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/XmlNode.h"
#include "Game/World/XmlNodeParser.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Objects/Resources.h"

using namespace VexelEngine;

ManagedClassRecord TextTable_Class;
ManagedClassRecord RandomTextPicker_Class;

namespace
{
    ManagedClassRecord* s_TextMapClass;
    ManagedClassRecord s_Unchanged_Class;  // the holder of the handler that does nothing

    constexpr const char* kMissingAssetMessage = "TextTable: there is no text asset at ";
    constexpr const char* kDuplicateKeyMessage = "TextTable: the text asset repeats the key ";
    constexpr const char* kBadDocumentMessage = "TextTable: the text asset holds no table of texts: ";
    constexpr const char* kBadEntryMessage = "TextTable: the text asset has an entry without a text key or text at index ";
    constexpr const char* kNotLoadedMessage = "TextTable: the texts are not loaded; asked for ";
    constexpr const char* kMissingKeyMessage = "TextTable: there is no text for the key ";
    constexpr const char* kRefreshNotLoadedMessage = "TextTable: nothing to refresh before the texts are loaded.";
    constexpr const char* kUnsupportedPrefix = "TextTable: the language ";
    constexpr const char* kUnsupportedSuffix = " is not supported.";

    ManagedDictionary* NewTextMap() { return static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_TextMapClass)); }

    TextTable_Statics* Guarded()
    {
        StaticConstructorGuard(&TextTable_Class);
        return TextTableStatics();
    }

    void Unchanged_Invoke(ManagedObjectHeader*, const MethodRecord*) {}
    MethodRecord s_UnchangedInvoke = MakeMethod<&Unchanged_Invoke>("Nothing");

    void RaiseTextsChanged(TextTable_Statics* statics)
    {
        if (statics->textsChanged != nullptr)
            UiCallback_Invoke(statics->textsChanged, nullptr);
    }

    void TextTable_cctor(void*, const MethodRecord*)
    {
        TextTable_Statics* statics = TextTableStatics();
        statics->baseTable = nullptr;
        statics->language = 0;
        statics->textsChanged = NewDelegate(&UiCallback_Class, NewManagedObject(&s_Unchanged_Class), &s_UnchangedInvoke);
        statics->resolved = NewTextMap();
        statics->tokens = NewTextMap();
    }

    bool Contains(ManagedString* text, ManagedString* part) { return String_Contains(text, part, nullptr) != 0; }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_KeyFlag[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_TwoTexts[] = {&::String_Class, &::String_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Handler[] = {&UiCallback_Class};
    MethodRecord s_Cctor = MakeMethod<&TextTable_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&TextTable_Load>("Load", kStatic), s_Int),
        WithParameterClasses(MakeMethod<&TextTable_Get>("Get", kStatic, &::String_Class), s_KeyFlag),
        WithParameterClasses(MakeMethod<&TextTable_SetToken>("SetToken", kStatic), s_TwoTexts),
        MakeMethod<&TextTable_RefreshTexts>("RefreshTexts", kStatic),
        MakeMethod<&TextTable_GetLanguage>("GetLanguage", kStatic, &::Int32_Class),
        WithParameterClasses(MakeMethod<&TextTable_IsLanguageSupported>("IsLanguageSupported", kStatic, &::Boolean_Class), s_Int),
        WithParameterClasses(MakeMethod<&TextTable_ApplyTokens>("ApplyTokens", kStatic, &::String_Class), s_Text),
        WithParameterClasses(MakeMethod<&TextTable_ReplaceTokens>("ReplaceTokens", kStatic, &::String_Class), s_Text),
        WithParameterClasses(MakeMethod<&TextTable_add_TextsChanged>("add_TextsChanged", kStatic), s_Handler),
        WithParameterClasses(MakeMethod<&TextTable_remove_TextsChanged>("remove_TextsChanged", kStatic), s_Handler),
    };
    MethodRecord s_PickText = MakeMethod<&RandomTextPicker_PickText>("PickText", 0, &::String_Class);
}

TextTable_Statics* TextTableStatics() { return WidgetKit::StaticsOf<TextTable_Statics>(TextTable_Class); }

void TextTable_Load(void*, int32_t language, const MethodRecord*)
{
    TextTable_Statics* statics = Guarded();
    const std::string path = TextTableAssetPath(language);
    auto* asset = IsInst<Object_Instance>(Resources_Load(nullptr, Game::Text(path), TypeFromHandle(&TextAsset_Class), nullptr), &TextAsset_Class);
    if (!WidgetKit::Alive(asset))
    {
        Game::LogWarning(kMissingAssetMessage + path);
        return;
    }
    statics->language = language;
    ManagedDictionary* root = XmlNodeParser_Parse(NewXmlNodeParser(), TextAsset_get_text(asset, nullptr), nullptr);
    ManagedList* tables = XmlNode_GetNodeList(root, Game::Text(kTextTableElement), nullptr);
    ManagedDictionary* table = nullptr;
    if (tables != nullptr && tables->_size > 0)
        table = IsInst<ManagedDictionary>(ArrayList_get_Item(tables, 0, nullptr), &XmlNode_Class);
    ManagedList* entries = table != nullptr ? XmlNode_GetNodeList(table, Game::Text(kTextTableEntryTag), nullptr) : nullptr;
    if (entries == nullptr)
    {
        Game::LogError(kBadDocumentMessage + path);
        return;
    }
    ManagedDictionary* base = NewTextMap();
    statics->baseTable = base;
    ManagedString* keyName = Game::Text(std::string(kXmlAttributePrefix) + kTextTableKeyAttribute);
    ManagedString* textName = Game::Text(kXmlTextKey);
    for (int32_t i = 0; i < entries->_size; ++i)
    {
        auto* entry = IsInst<ManagedDictionary>(ArrayList_get_Item(entries, i, nullptr), &XmlNode_Class);
        ManagedObjectHeader* key = entry != nullptr ? Hashtable_get_Item(entry, keyName, nullptr) : nullptr;
        ManagedObjectHeader* text = entry != nullptr ? Hashtable_get_Item(entry, textName, nullptr) : nullptr;
        if (text == nullptr && entry != nullptr)
            text = Game::Text("");
        if (key == nullptr || key->klass != &::String_Class || text == nullptr || text->klass != &::String_Class)
        {
            Game::LogError(kBadEntryMessage + std::to_string(i));
            return;
        }
        auto* keyText = static_cast<ManagedString*>(key);
        if (Dictionary_ContainsKey<ManagedString*>(base, keyText) != 0)
        {
            Game::LogError(kDuplicateKeyMessage + Game::Utf8(keyText));
            continue;
        }
        Dictionary_Add<ManagedString*, ManagedString*>(base, keyText, static_cast<ManagedString*>(text));
    }
    Game::Log(kTextTableLoadedMessage + std::to_string(Dictionary_get_Count(base)));
    RaiseTextsChanged(statics);
}

ManagedString* TextTable_Get(void*, ManagedString* key, ManagedBool warnIfMissing, const MethodRecord*)
{
    TextTable_Statics* statics = Guarded();
    NullCheck(key);
    if (statics->baseTable == nullptr)
    {
        Game::LogWarning(kNotLoadedMessage + Game::Utf8(key));
        return nullptr;
    }
    ManagedString* text = nullptr;
    if (Dictionary_TryGetValue<ManagedString*, ManagedString*>(statics->resolved, key, &text) != 0)
        return text;
    if (Dictionary_TryGetValue<ManagedString*, ManagedString*>(statics->baseTable, key, &text) != 0)
        return text;
    if (warnIfMissing != 0)
        Game::LogError(kMissingKeyMessage + Game::Utf8(key));
    return nullptr;
}

void TextTable_SetToken(void*, ManagedString* token, ManagedString* replacement, const MethodRecord*)
{
    NullCheck(token);
    Dictionary_set_Item<ManagedString*, ManagedString*>(Guarded()->tokens, token, replacement);
}

void TextTable_RefreshTexts(void*, const MethodRecord*)
{
    TextTable_Statics* statics = Guarded();
    if (statics->baseTable == nullptr)
    {
        Game::Log(kRefreshNotLoadedMessage);
        return;
    }
    // Dictionary`2 shares Hashtable's layout and its clearing body.
    Hashtable_Clear(statics->resolved, nullptr);
    ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(statics->baseTable);
    ManagedString* key = nullptr;
    ManagedString* text = nullptr;
    while (DictionaryEnumerator_MoveNext(pairs, &key, &text))
        Dictionary_Add<ManagedString*, ManagedString*>(statics->resolved, key, TextTable_ApplyTokens(nullptr, text, nullptr));
    RaiseTextsChanged(statics);
}

int32_t TextTable_GetLanguage(void*, const MethodRecord*) { return Guarded()->language; }

ManagedBool TextTable_IsLanguageSupported(void*, int32_t language, const MethodRecord*)
{
    if (language == kTextTableLanguageEnglish)
        return 1;
    Game::LogWarning(kUnsupportedPrefix + TextTableLanguageName(language) + kUnsupportedSuffix);
    return 0;
}

ManagedString* TextTable_ApplyTokens(void*, ManagedString* text, const MethodRecord*)
{
    if (text == nullptr || String_IndexOf(text, ManagedChar(kTextTableTokenMarker), nullptr) < 0)
        return text;
    return TextTable_ReplaceTokens(nullptr, text, nullptr);
}

ManagedString* TextTable_ReplaceTokens(void*, ManagedString* text, const MethodRecord*)
{
    NullCheck(text);
    ManagedDictionaryEnumerator pairs = Dictionary_GetEnumerator(Guarded()->tokens);
    ManagedString* token = nullptr;
    ManagedString* replacement = nullptr;
    while (DictionaryEnumerator_MoveNext(pairs, &token, &replacement))
        if (Contains(text, token))
            text = String_Replace(text, token, replacement != nullptr ? replacement : Game::Text(""), nullptr);
    return text;
}

void TextTable_add_TextsChanged(void*, ManagedDelegate* handler, const MethodRecord*)
{
    TextTable_Statics* statics = Guarded();
    statics->textsChanged = DelegateCombine(statics->textsChanged, handler);
}

void TextTable_remove_TextsChanged(void*, ManagedDelegate* handler, const MethodRecord*)
{
    TextTable_Statics* statics = Guarded();
    statics->textsChanged = DelegateRemove(statics->textsChanged, handler);
}

ManagedString* RandomTextPicker_PickText(RandomTextPicker_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->keys);
    const int32_t index = Random_Range_Int(nullptr, 0, int32_t(self->keys->GetLength()), nullptr);
    return TextTable_Get(nullptr, ArrayElement<ManagedString*>(self->keys, index), 1, nullptr);
}

void ResetTextTableStatics()
{
    StaticConstructorGuard(&TextTable_Class);
    TextTable_cctor(nullptr, nullptr);
}

void DefineTextTableClasses(ManagedImage* image)
{
    s_TextMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::String_Class}.data(), 2);
    ManagedClassBuilder(image, s_Unchanged_Class, "", "TextTable/<Unchanged>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_UnchangedInvoke);
    using S = TextTable_Statics;
    ManagedClassBuilder builder(image, TextTable_Class, "", "TextTable", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance));
    builder.StaticField("baseTable", offsetof(S, baseTable), kTypeClass, s_TextMapClass, kFieldAttrPrivate)
        .StaticField("language", offsetof(S, language), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("TextsChanged", offsetof(S, textsChanged), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticField("resolved", offsetof(S, resolved), kTypeClass, s_TextMapClass, kFieldAttrPrivate)
        .StaticField("tokens", offsetof(S, tokens), kTypeClass, s_TextMapClass, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    ManagedClassBuilder(image, RandomTextPicker_Class, "", "RandomTextPicker", &MonoBehaviour_Class, sizeof(RandomTextPicker_Instance))
        .Field("keys", offsetof(RandomTextPicker_Instance, keys), kTypeSzArray, ArrayClassOf(&::String_Class))
        .Method(s_PickText);
}
