#include "Game/Core/OnlineScoreService.h"
#include <array>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Services/IosPlatformServices.h"
#include "Platform/ManagedRuntime/ClassLibrary/Cryptography.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/TextEncoding.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"

using namespace VexelEngine;

ManagedClassRecord OnlineScoreService_Class;
ManagedClassRecord OnlineScoreEntry_Class;
ManagedClassRecord OnlineScoreStateChangedHandler_Class;


namespace
{
    constexpr const char* kSubmittedMessage = "OnlineScoreService: best score now ";
    constexpr const char* kRowLogPrefix = "OnlineScoreService: row ";
    constexpr const char* kRowLogScore = ", score ";
    constexpr const char* kDebugNoteMessage = "OnlineScoreService: no online service in this build.";
    constexpr const char* kRequestPart1 = "player=";
    constexpr const char* kRequestPart2 = "&mode=";
    constexpr const char* kRequestPart3 = "&score=";

    ManagedClassRecord s_Routine_Class;
    ManagedClassRecord* s_BestScoresClass = nullptr;
    ManagedClassRecord* s_NumbersClass = nullptr;
    ManagedClassRecord* s_EntriesClass = nullptr;

    // The two routines: `frames` yields of null, then the end.
    struct ServiceRoutine : ManagedObjectHeader
    {
        int32_t frames;
    };

    ManagedBool Routine_MoveNext(ServiceRoutine* self, const MethodRecord*)
    {
        if (self->frames <= 0)
            return 0;
        --self->frames;
        return 1;
    }
    ManagedObjectHeader* Routine_get_Current(ServiceRoutine*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ServiceRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedObjectHeader* NewRoutine(int32_t frames)
    {
        auto* routine = static_cast<ServiceRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->frames = frames;
        return routine;
    }

    void OnlineScoreService_ctor(OnlineScoreService_Instance* self, const MethodRecord*)
    {
        self->bestScores = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_BestScoresClass));
        self->numbers = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_NumbersClass));
        self->entries = static_cast<ManagedList*>(CreateInstanceOfClass(s_EntriesClass));
        self->state = 0;
    }

    void OnlineScoreService_DebugNote(OnlineScoreService_Instance*, const MethodRecord*)
    {
        if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
            Game::Log(kDebugNoteMessage);
    }

    void OnlineScoreStateChangedHandler_Invoke(ManagedDelegate* self, OnlineScoreService_Instance* service, const MethodRecord*)
    {
        InvokeDelegate<void, OnlineScoreService_Instance*>(self, service);
    }

    OnlineScoreEntry_Instance* NewEntry(ManagedString* name, int64_t score)
    {
        auto* entry = static_cast<OnlineScoreEntry_Instance*>(NewManagedObject(&OnlineScoreEntry_Class));
        entry->name = name;
        entry->score = score;
        return entry;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_Submit[] = {&::String_Class, &::Int64_Class};
    ManagedClassRecord* const s_Request[] = {&::Int64_Class, &::Int64_Class, &::Int64_Class, &::String_Class, &::String_Class, &::String_Class};
    ManagedClassRecord* const s_Handler[] = {&OnlineScoreStateChangedHandler_Class};
    ManagedClassRecord* const s_Service[] = {&OnlineScoreService_Class};

    MethodRecord s_Methods[] = {
        MakeMethod<&OnlineScoreService_ctor>(".ctor"),
        MakeMethod<&OnlineScoreService_GetInstance>("GetInstance", kStatic, &OnlineScoreService_Class),
        MakeMethod<&OnlineScoreService_IsReady>("IsReady", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&OnlineScoreService_GetBest>("GetBest", 0, &::Int64_Class), s_Text),
        WithParameterClasses(MakeMethod<&OnlineScoreService_GetNumber>("GetNumber", 0, &::Int32_Class), s_Text),
        MakeMethod<&OnlineScoreService_ClearTables>("ClearTables"),
        WithParameterClasses(MakeMethod<&OnlineScoreService_SetState>("SetState"), s_Int),
        WithParameterClasses(MakeMethod<&OnlineScoreService_SignOut>("SignOut"), s_Bool),
        WithParameterClasses(MakeMethod<&OnlineScoreService_SubmitScore>("SubmitScore", 0, &::Boolean_Class), s_Submit),
        WithParameterClasses(MakeMethod<&OnlineScoreService_BuildRows>("BuildRows", 0, &::ArrayList_Class), s_Int),
        WithParameterClasses(MakeMethod<&OnlineScoreService_Md5Hex>("Md5Hex", kStatic, &::String_Class), s_Text),
        WithParameterClasses(MakeMethod<&OnlineScoreService_BuildRequestText>("BuildRequestText", kStatic, &OnlineScoreEntry_Class), s_Request),
        MakeMethod<&OnlineScoreService_DebugNote>("DebugNote"),
        MakeMethod<&OnlineScoreService_SyncRoutine>("SyncRoutine", 0, &::IEnumerator_Class),
        MakeMethod<&OnlineScoreService_RefreshRoutine>("RefreshRoutine", 0, &::IEnumerator_Class),
        WithParameterClasses(MakeMethod<&OnlineScoreService_add_StateChanged>("add_StateChanged"), s_Handler),
        WithParameterClasses(MakeMethod<&OnlineScoreService_remove_StateChanged>("remove_StateChanged"), s_Handler),
    };
    MethodRecord s_Invoke = WithParameterClasses(MakeMethod<&OnlineScoreStateChangedHandler_Invoke>("Invoke", kMethodVirtual), s_Service);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

OnlineScoreService_Statics* OnlineScoreServiceStatics() { return WidgetKit::StaticsOf<OnlineScoreService_Statics>(OnlineScoreService_Class); }

OnlineScoreService_Instance* OnlineScoreService_GetInstance(void*, const MethodRecord*)
{
    OnlineScoreService_Statics* statics = OnlineScoreServiceStatics();
    if (WidgetKit::Alive(statics->instance))
        return statics->instance;
    auto* holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor(holder, nullptr);
    statics->instance = static_cast<OnlineScoreService_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&OnlineScoreService_Class), nullptr));
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (WidgetKit::Alive(session) && WidgetKit::Alive(session->rootTransform))
        Transform_set_parent(WidgetKit::TransformOf(statics->instance), session->rootTransform, nullptr);
    return statics->instance;
}

ManagedBool OnlineScoreService_IsReady(void*, const MethodRecord*)
{
    OnlineScoreService_Instance* service = OnlineScoreService_GetInstance(nullptr, nullptr);
    return WidgetKit::Alive(service) && service->state == kOnlineScoreReady ? 1 : 0;
}

int64_t OnlineScoreService_GetBest(OnlineScoreService_Instance* self, ManagedString* board, const MethodRecord*)
{
    NullCheck(self);
    int64_t best = -1;
    return Dictionary_TryGetValue<ManagedString*, int64_t>(self->bestScores, board, &best) != 0 ? best : -1;
}

int32_t OnlineScoreService_GetNumber(OnlineScoreService_Instance* self, ManagedString* key, const MethodRecord*)
{
    NullCheck(self);
    int32_t number = -1;
    return Dictionary_TryGetValue<ManagedString*, int32_t>(self->numbers, key, &number) != 0 ? number : -1;
}

void OnlineScoreService_ClearTables(OnlineScoreService_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->bestScores = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_BestScoresClass));
    self->numbers = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_NumbersClass));
}

void OnlineScoreService_SetState(OnlineScoreService_Instance* self, int32_t state, const MethodRecord*)
{
    NullCheck(self);
    self->state = state;
    if (self->stateChanged != nullptr)
        OnlineScoreStateChangedHandler_Invoke(self->stateChanged, self, nullptr);
    MenuHub_Instance* menus = MenuHub_GetInstance(nullptr, nullptr);
    if (WidgetKit::Alive(menus))
        GameObject_BroadcastMessage(WidgetKit::GameObjectOf(menus), Game::Text(kOnlineScoreStateMessage), nullptr, SendMessageOptions_ReceiverOptional,
                                    nullptr);
}

void OnlineScoreService_SignOut(OnlineScoreService_Instance* self, ManagedBool keep, const MethodRecord*)
{
    NullCheck(self);
    if (keep == 0)
    {
        PlayerPrefs_DeleteKey(nullptr, Game::Text(kOnlineScoreNamePref), nullptr);
        PlayerPrefs_DeleteKey(nullptr, Game::Text(kOnlineScoreTokenPref), nullptr);
    }
    OnlineScoreService_SetState(self, kOnlineScoreSignedOut, nullptr);
}

ManagedBool OnlineScoreService_SubmitScore(OnlineScoreService_Instance* self, ManagedString* board, int64_t score, const MethodRecord*)
{
    NullCheck(self);
    if (OnlineScoreService_IsReady(nullptr, nullptr) == 0)
        return 0;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (!WidgetKit::Alive(session) || GameSession_IsLeaderboardWorldCurrent(session, nullptr) == 0)
        return 0;
    int64_t best = 0;
    if (Dictionary_TryGetValue<ManagedString*, int64_t>(self->bestScores, board, &best) != 0 && best > score)
        return 0;
    Dictionary_set_Item<ManagedString*, int64_t>(self->bestScores, board, score);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kSubmittedMessage + std::to_string(score));
    return 1;
}

ManagedList* OnlineScoreService_BuildRows(OnlineScoreService_Instance* self, int32_t first, const MethodRecord*)
{
    NullCheck(self);
    auto* rows = static_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
    ArrayList_ctor(rows, nullptr);
    const int32_t count = List_get_Count(self->entries);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* entry = List_get_Item<OnlineScoreEntry_Instance*>(self->entries, i);
        NullCheck(entry);
        auto* row = static_cast<ManagedDictionary*>(NewManagedObject(&::Hashtable_Class));
        Hashtable_ctor(row, nullptr);
        int64_t score = entry->score;
        ManagedString* scoreText = Int64_ToString_Format(&score, Game::Text(kScoreRowFormat), nullptr);
        const int64_t rank = int64_t(i) + first + 1;
        Hashtable_set_Item(row, Game::Text(kScoreRowNameKey), entry->name, nullptr);
        Hashtable_set_Item(row, Game::Text(kScoreRowScoreKey), scoreText, nullptr);
        Hashtable_set_Item(row, Game::Text(kScoreRowRankKey), Game::Text(kOnlineScoreRankPrefix + std::to_string(rank)), nullptr);
        ArrayList_Add(rows, row, nullptr);
        Game::Log(kRowLogPrefix + Game::LogText(entry->name) + kRowLogScore + Game::Utf8(scoreText));
    }
    return rows;
}

ManagedString* OnlineScoreService_Md5Hex(void*, ManagedString* text, const MethodRecord*)
{
    NullCheck(text);
    ManagedArray* bytes = Encoding_GetBytes(Encoding_get_UTF8(nullptr, nullptr), text, nullptr);
    ManagedArray* digest = HashAlgorithm_ComputeHash(MD5_Create(nullptr, nullptr), bytes, nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int32_t i = 0; i < int32_t(digest->GetLength()); ++i)
    {
        const uint8_t value = ArrayElement<uint8_t>(digest, i);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 15];
    }
    if (hex.size() < 32)
        hex.insert(0, 32 - hex.size(), '0');
    return Game::Text(hex);
}

OnlineScoreEntry_Instance* OnlineScoreService_BuildRequestText(void*, int64_t a, int64_t b, int64_t c, ManagedString* t, ManagedString* u,
                                                               ManagedString** requestText, const MethodRecord*)
{
    NullCheck(requestText);
    *requestText = Game::Text(kRequestPart1 + Game::Utf8(u) + kRequestPart2 + std::to_string(c) + kRequestPart3 + std::to_string(b));
    return NewEntry(t, a);
}

ManagedObjectHeader* OnlineScoreService_SyncRoutine(OnlineScoreService_Instance*, const MethodRecord*) { return NewRoutine(0); }
ManagedObjectHeader* OnlineScoreService_RefreshRoutine(OnlineScoreService_Instance*, const MethodRecord*) { return NewRoutine(1); }

void OnlineScoreService_add_StateChanged(OnlineScoreService_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->stateChanged = DelegateCombine(self->stateChanged, handler);
}

void OnlineScoreService_remove_StateChanged(OnlineScoreService_Instance* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->stateChanged = DelegateRemove(self->stateChanged, handler);
}

void ResetOnlineScoreServiceStatics() { OnlineScoreServiceStatics()->instance = nullptr; }

void DefineOnlineScoreServiceClasses(ManagedImage* image)
{
    s_BestScoresClass = MakeGenericClass(&::Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int64_Class}.data(), 2);
    s_NumbersClass = MakeGenericClass(&::Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::Int32_Class}.data(), 2);
    ManagedClassBuilder(image, OnlineScoreEntry_Class, "", "OnlineScoreEntry", &::Object_Class, sizeof(OnlineScoreEntry_Instance))
        .Field("name", offsetof(OnlineScoreEntry_Instance, name), kTypeString, &::String_Class)
        .Field("score", offsetof(OnlineScoreEntry_Instance, score), kTypeI8, &::Int64_Class);
    std::array<ManagedClassRecord*, 1> entryArgument{&OnlineScoreEntry_Class};
    s_EntriesClass = MakeGenericClass(&::List_Class, entryArgument.data(), 1);
    ManagedClassBuilder(image, OnlineScoreStateChangedHandler_Class, "", "OnlineScoreService/StateChangedHandler", &::MulticastDelegate_Class,
                        sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_Invoke);
    ManagedClassBuilder(image, s_Routine_Class, "", "OnlineScoreService/<Routine>", &::Object_Class, sizeof(ServiceRoutine))
        .Sealed()
        .Field("frames", offsetof(ServiceRoutine, frames), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = OnlineScoreService_Instance;
    ManagedClassBuilder builder(image, OnlineScoreService_Class, "", "OnlineScoreService", &MonoBehaviour_Class, sizeof(T));
    builder.Field("bestScores", offsetof(T, bestScores), kTypeGenericInst, s_BestScoresClass, kFieldAttrPrivate)
        .Field("numbers", offsetof(T, numbers), kTypeGenericInst, s_NumbersClass, kFieldAttrPrivate)
        .Field("entries", offsetof(T, entries), kTypeGenericInst, s_EntriesClass, kFieldAttrPrivate)
        .Field("state", offsetof(T, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("StateChanged", offsetof(T, stateChanged), kTypeClass, &OnlineScoreStateChangedHandler_Class, kFieldAttrPrivate)
        .StaticField("instance", offsetof(OnlineScoreService_Statics, instance), kTypeClass, &OnlineScoreService_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(OnlineScoreService_Statics));
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
