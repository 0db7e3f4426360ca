// TextTable: every display text of the game by key, read from the per-language text asset among
// the resources (the game's XML dialect, read with XmlNodeParser), with tokens substituted into
// the texts (the controls' current bindings) and the TextsChanged event for labels on screen. All
// state is static, one table per process; main thread only.
#pragma once
#include "Game/GameScript.h"

// The asset of a language: kTextTablePathPrefix + the language's name + kTextTablePathSuffix.
constexpr const char* kTextTablePathPrefix = "Texts/Texts_";
constexpr const char* kTextTablePathSuffix = "";
// The document: <texts language="English"><text key="...">display text</text>...</texts>.
constexpr const char* kTextTableElement = "texts";
constexpr const char* kTextTableEntryTag = "text";
constexpr const char* kTextTableKeyAttribute = "key";
// Every token contains it, so a text without it skips the token pass.
constexpr char kTextTableTokenMarker = '[';
constexpr int32_t kTextTableLanguageEnglish = 10;
constexpr const char* kTextTableLoadedMessage = "TextTable: texts loaded: ";

struct TextTable_Statics
{
    ManagedDictionary* baseTable;  // Dictionary<string, string>, null before the first load
    int32_t language;
    ManagedDelegate* textsChanged;   // UiCallback
    ManagedDictionary* resolved;     // Dictionary<string, string>
    ManagedDictionary* tokens;       // Dictionary<string, string>, in the order tokens were first set
};

struct RandomTextPicker_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedArray* keys;  // string[]
};

extern ManagedClassRecord TextTable_Class;
extern ManagedClassRecord RandomTextPicker_Class;

TextTable_Statics* TextTableStatics();

// The name of a language number in the asset path ("English" for 10; the decimal number for the
// languages the game has no name for).
inline std::string TextTableLanguageName(int32_t language)
{
    return language == kTextTableLanguageEnglish ? std::string("English") : std::to_string(language);
}
inline std::string TextTableAssetPath(int32_t language) { return kTextTablePathPrefix + TextTableLanguageName(language) + kTextTablePathSuffix; }

void TextTable_Load(void*, int32_t language, const MethodRecord* method);
ManagedString* TextTable_Get(void*, ManagedString* key, ManagedBool warnIfMissing, const MethodRecord* method);
void TextTable_SetToken(void*, ManagedString* token, ManagedString* replacement, const MethodRecord* method);
void TextTable_RefreshTexts(void*, const MethodRecord* method);
int32_t TextTable_GetLanguage(void*, const MethodRecord* method);
ManagedBool TextTable_IsLanguageSupported(void*, int32_t language, const MethodRecord* method);
ManagedString* TextTable_ApplyTokens(void*, ManagedString* text, const MethodRecord* method);
ManagedString* TextTable_ReplaceTokens(void*, ManagedString* text, const MethodRecord* method);
void TextTable_add_TextsChanged(void*, ManagedDelegate* handler, const MethodRecord* method);
void TextTable_remove_TextsChanged(void*, ManagedDelegate* handler, const MethodRecord* method);

// The text of one key of the list picked at random; an empty list raises IndexOutOfRangeException.
ManagedString* RandomTextPicker_PickText(RandomTextPicker_Instance* self, const MethodRecord* method);

void ResetTextTableStatics();

void DefineTextTableClasses(ManagedImage* image);
