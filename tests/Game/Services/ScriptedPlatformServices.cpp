#include "tests/Game/Services/ScriptedPlatformServices.h"
#include <tuple>
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Core/SaveData.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/WorldEntry.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

ManagedClassRecord ScriptedPlatformServices_Class;
ManagedClassRecord PlainPlatformServices_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    struct ScriptedRoutine : ManagedObjectHeader
    {
        ScriptedPlatformServices_Instance* services;
        ManagedArray* arguments;  // object[], as the facade's wrappers store them
        int32_t slot;
        int32_t framesLeft;
        int32_t done;
    };

    template<class T>
    T Argument(ScriptedRoutine* routine, int32_t index)
    {
        return PlatformServiceForms::Unstore<T>(ArrayElement<ManagedObjectHeader*>(routine->arguments, index));
    }

    // What a routine does when its frames are over.
    void Act(ScriptedRoutine* self)
    {
        ScriptedPlatformServices_Instance* services = self->services;
        switch (self->slot)
        {
            case kPlatformService_PersistSave:
                if (services->failPersist != 0)
                    return;
                services->savedBytes = SaveData_ToXml(nullptr, Argument<ManagedDictionary*>(self, 0), nullptr);
                ++services->persistCount;
                UiCallback_Invoke(Argument<ManagedDelegate*>(self, 1), nullptr);
                return;
            case kPlatformService_SyncCloudSave:
                ++services->cloudSyncCount;
                UiCallback_Invoke(Argument<ManagedDelegate*>(self, 2), nullptr);
                return;
            case kPlatformService_LoadLocalSave:
                InvokeDelegate<void, ManagedArray*>(Argument<ManagedDelegate*>(self, 0), services->localSave);
                return;
            case kPlatformService_LoadCloudSave:
                InvokeDelegate<void, ManagedArray*>(Argument<ManagedDelegate*>(self, 0), services->cloudSave);
                return;
            case kPlatformService_LoadPlayerRank:
                if (services->answersRank != 0)
                    InvokeDelegate<void, int32_t, int64_t>(Argument<ManagedDelegate*>(self, 2), services->playerRank, 0);
                return;
            case kPlatformService_LoadWorldPreview:
                if (auto* entry = Argument<WorldEntry_Instance*>(self, 0))
                {
                    entry->state = kWorldEntryLoaded;
                    entry->picture = services != nullptr ? services->previewPicture : nullptr;
                }
                InvokeDelegate<void, ManagedObjectHeader*>(Argument<ManagedDelegate*>(self, 1), Argument<ManagedObjectHeader*>(self, 0));
                return;
            case kPlatformService_LoadDailyChallenge:
                PlatformResultCallback_Invoke(Argument<ManagedDelegate*>(self, 0), services->challenge, 0, nullptr);
                return;
            default:
                return;
        }
    }

    ManagedBool Routine_MoveNext(ScriptedRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->done != 0)
            return 0;
        const std::string name = kPlatformServiceOperationNames[self->slot];
        if (self->framesLeft > 0)
        {
            --self->framesLeft;
            AddGameTestEvent(name + " step");
            return 1;
        }
        self->done = 1;
        Act(self);
        AddGameTestEvent(name + " ends");
        return 0;
    }
    ManagedObjectHeader* Routine_get_Current(ScriptedRoutine*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ScriptedRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    template<class... A>
    ManagedObjectHeader* NewRoutine(ManagedObjectHeader* self, int32_t slot, A... arguments)
    {
        auto* routine = static_cast<ScriptedRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->services = static_cast<ScriptedPlatformServices_Instance*>(IsInst(self, &ScriptedPlatformServices_Class));
        routine->slot = slot;
        routine->framesLeft = routine->services != nullptr ? routine->services->routineFrames : 0;
        routine->arguments = PlatformServiceForms::NewArgumentArray(int32_t(sizeof...(A)));
        int32_t index = 0;
        ((ArrayStoreReference(routine->arguments, index++, PlatformServiceForms::Store<A>(arguments))), ...);
        (void)index;
        return routine;
    }

    // "stat <key> <value> <flag>".
    template<class... A>
    std::string ReportStatArguments(A... arguments)
    {
        const auto values = std::make_tuple(arguments...);
        char* key = StringToUtf8(std::get<0>(values));
        std::string line = std::string("stat ") + key + " " + std::to_string(std::get<1>(values)) + " " + std::to_string(int(std::get<2>(values)));
        FreeNative(key);
        return line;
    }

    // "scores <kind> <first> <last> <scope>" (LoadScores).
    template<class... A>
    std::string PageArguments(A... arguments)
    {
        const auto values = std::make_tuple(arguments...);
        return "scores " + std::to_string(std::get<1>(values)) + " " + std::to_string(std::get<2>(values)) + " " + std::to_string(std::get<3>(values)) + " " +
               std::to_string(std::get<4>(values));
    }

    // Every operation: logged, then the answer this build's stand-in gives, or the script's.
    template<int32_t Slot, class R, class... A>
    R Operation(ManagedObjectHeader* self, A... arguments, const MethodRecord*)
    {
        NullCheck(self);
        AddGameTestEvent(std::string("platform ") + kPlatformServiceOperationNames[Slot]);
        if constexpr (Slot == kPlatformService_ReportStat)
            AddGameTestEvent(ReportStatArguments(arguments...));
        auto* scripted = static_cast<ScriptedPlatformServices_Instance*>(IsInst(self, &ScriptedPlatformServices_Class));
        if constexpr (Slot == kPlatformService_ListPlatformWorlds)
            if (scripted != nullptr && scripted->worlds != nullptr)
                for (int32_t i = 0; i < List_get_Count(scripted->worlds); ++i)
                    InvokeDelegate<void, ManagedObjectHeader*>(std::get<1>(std::make_tuple(arguments...)),
                                                               List_get_Item<ManagedObjectHeader*>(scripted->worlds, i));
        if constexpr (Slot == kPlatformService_LoadWorldPreview)
            if (auto* entry = static_cast<WorldEntry_Instance*>(IsInst(std::get<0>(std::make_tuple(arguments...)), &WorldEntry_Class)))
                entry->state = kWorldEntryPlaceholder;
        if constexpr (Slot == kPlatformService_LoadScores)
            AddGameTestEvent(PageArguments(arguments...));
        if constexpr (Slot == kPlatformService_LoadScores)
            if (scripted != nullptr && scripted->scoreRows != nullptr)
                InvokeDelegate<void, ManagedObjectHeader*>(std::get<5>(std::make_tuple(arguments...)), scripted->scoreRows);
        if constexpr (std::is_same_v<R, void>)
            return;
        else if constexpr (std::is_same_v<R, NullableBool>)
            return scripted != nullptr ? scripted->readyState : NullableBool{};
        else if constexpr (std::is_same_v<R, ManagedBool>)
        {
            switch (Slot)
            {
                case kPlatformService_IsAvailable: return scripted != nullptr ? scripted->available : 1;
                case kPlatformService_IsCloudAvailable: return scripted != nullptr ? scripted->cloudAvailable : 0;
                case kPlatformService_IsAuthenticated: return scripted != nullptr ? scripted->signedIn : 0;
                case kPlatformService_HasLeaderboards: return scripted == nullptr || scripted->noFriendBoards == 0 ? 1 : 0;
                case kPlatformService_Operation09:
                case kPlatformService_Operation57: return 1;
                default: return 0;
            }
        }
        else if constexpr (std::is_same_v<R, int32_t>)
            return Slot == kPlatformService_GetItemCount ? (scripted != nullptr && scripted->itemCount > 0 ? scripted->itemCount : 1) : 7;
        else if constexpr (std::is_same_v<R, ManagedString*>)
        {
            if constexpr (Slot == kPlatformService_GetPlayerName || Slot == kPlatformService_GetLocalUserName)
                if (scripted != nullptr && scripted->playerName != nullptr)
                    return scripted->playerName;
            if constexpr (Slot == kPlatformService_GetWorldId)
                if (auto* entry = static_cast<WorldEntry_Instance*>(IsInst(arguments..., &WorldEntry_Class)); entry != nullptr && entry->location != nullptr)
                    return entry->location->fileName;
            return StringFromUtf8("");
        }
        else
        {
            static_assert(std::is_same_v<R, ManagedObjectHeader*>);
            constexpr bool routine = Slot == kPlatformService_Authenticate || Slot == kPlatformService_ReportActivity ||
                                     Slot == kPlatformService_LoadPlayerRank || Slot == kPlatformService_SubmitWorldScore ||
                                     Slot == kPlatformService_LoadDailyChallenge || (Slot >= kPlatformService_PersistSave && Slot <= kPlatformService_LoadCloudSave) ||
                                     Slot == kPlatformService_Operation39 || Slot == kPlatformService_Operation42 || Slot == kPlatformService_Operation43 ||
                                     Slot == kPlatformService_Operation46 || Slot == kPlatformService_Operation47 || Slot == kPlatformService_Operation48 ||
                                     Slot == kPlatformService_LoadWorldPreview || Slot == kPlatformService_Operation53 || Slot == kPlatformService_Operation61;
            if constexpr (routine)
                return NewRoutine(self, Slot, arguments...);
            else
                return nullptr;
        }
    }

#define VEXEL_SCRIPTED_OPERATION(slot, name, form, member, R, ...) \
    MakeMethod<&Operation<slot, R __VA_OPT__(, ) __VA_ARGS__>>(#name, kMethodVirtual),
    MethodRecord s_Operations[kPlatformServiceOperationCount] = {VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_SCRIPTED_OPERATION)};
    MethodRecord s_PlainOperations[kPlatformServiceOperationCount] = {VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_SCRIPTED_OPERATION)};
#undef VEXEL_SCRIPTED_OPERATION

    ManagedClassRecord s_Caller_Class;

    struct CallerRoutine : ManagedObjectHeader
    {
        ManagedObjectHeader* yielded;
        ManagedObjectHeader* current;
        int32_t state;
    };

    ManagedBool Caller_MoveNext(CallerRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
        {
            AddGameTestEvent("caller yields");
            self->current = self->yielded;
            return 1;
        }
        if (self->state == 2)
            AddGameTestEvent("caller resumed");
        self->current = nullptr;
        return 0;
    }
    ManagedObjectHeader* Caller_get_Current(CallerRoutine* self, const MethodRecord*) { return self->current; }
    MethodRecord s_CallerMoveNext = MakeMethod<&Caller_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_CallerCurrent = MakeMethod<&Caller_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_CallerReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    void AddOperations(ManagedClassBuilder& builder, MethodRecord (&operations)[kPlatformServiceOperationCount])
    {
        for (int32_t i = 0; i < kPlatformServiceOperationCount; ++i)
            builder.Virtual(int32_t(kObjectVirtualSlotCount) + i, operations[i]);
        builder.Implements(&IPlatformServices_Class, kObjectVirtualSlotCount);
    }
}

ManagedObjectHeader* NewGameTestCaller(ManagedObjectHeader* yielded)
{
    auto* caller = static_cast<CallerRoutine*>(NewManagedObject(&s_Caller_Class));
    caller->yielded = yielded;
    return caller;
}

void DefineScriptedPlatformServicesClasses(ManagedImage* image)
{
    using C = CallerRoutine;
    ManagedClassBuilder(image, s_Caller_Class, "GameTests", "FacadeCaller", &::Object_Class, sizeof(C))
        .Field("yielded", offsetof(C, yielded), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("current", offsetof(C, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_CallerMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_CallerCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_CallerReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = ScriptedPlatformServices_Instance;
    ManagedClassBuilder scripted(image, ScriptedPlatformServices_Class, "GameTests", "ScriptedPlatformServices", &MonoBehaviour_Class, sizeof(T));
    scripted.Field("savedBytes", offsetof(T, savedBytes), kTypeSzArray, ArrayClassOf(&::Byte_Class), kFieldAttrPrivate)
        .Field("localSave", offsetof(T, localSave), kTypeSzArray, ArrayClassOf(&SaveEntry_Class), kFieldAttrPrivate)
        .Field("cloudSave", offsetof(T, cloudSave), kTypeSzArray, ArrayClassOf(&SaveEntry_Class), kFieldAttrPrivate)
        .Field("challenge", offsetof(T, challenge), kTypeClass, &DailyChallengeInfo_Class, kFieldAttrPrivate)
        .Field("scoreRows", offsetof(T, scoreRows), kTypeClass, &::ArrayList_Class, kFieldAttrPrivate)
        .Field("playerName", offsetof(T, playerName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("worlds", offsetof(T, worlds), kTypeClass, &::ArrayList_Class, kFieldAttrPrivate)
        .Field("previewPicture", offsetof(T, previewPicture), kTypeClass, &VexelEngine::Object_Class, kFieldAttrPrivate);
    AddOperations(scripted, s_Operations);
    ManagedClassBuilder plain(image, PlainPlatformServices_Class, "GameTests", "PlainPlatformServices", &::Object_Class, sizeof(ManagedObjectHeader));
    AddOperations(plain, s_PlainOperations);
    using R = ScriptedRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "GameTests", "ScriptedPlatformServices/<Routine>", &::Object_Class, sizeof(R))
        .Field("services", offsetof(R, services), kTypeClass, &ScriptedPlatformServices_Class, kFieldAttrPrivate)
        .Field("arguments", offsetof(R, arguments), kTypeSzArray, ArrayClassOf(&::Object_Class), kFieldAttrPrivate)
        .Field("slot", offsetof(R, slot), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("framesLeft", offsetof(R, framesLeft), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("done", offsetof(R, done), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_GetCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
