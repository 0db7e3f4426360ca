#include "Game/Services/IosPlatformServices.h"
#include "Game/Core/GameSession.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Social/GameCenterPlatform.h"
#include "ScriptApi/Social/Social.h"

using namespace VexelEngine;
using namespace VexelEngine::SocialPlatforms;

ManagedClassRecord IosPlatformServices_Class;

namespace
{
    constexpr const char* kSignInStartMessage = "IosPlatformServices: signing in.";
    constexpr const char* kSignedInAlreadyMessage = "IosPlatformServices: the player is signed in already.";
    constexpr const char* kSignInSucceededMessage = "IosPlatformServices: the player signed in.";
    constexpr const char* kSignInRefusedMessage = "IosPlatformServices: the sign-in was refused.";
    constexpr const char* kSignInTimedOutMessage = "IosPlatformServices: no sign-in answer in time.";
    constexpr const char* kReadyStateMessage = "IosPlatformServices: ready state ";
    constexpr const char* kOperation19Text = "platform services build ";
    constexpr const char* kOperation20Text = "platform services";

    ManagedClassRecord s_Ended_Class;
    ManagedClassRecord s_SignIn_Class;
    ManagedClassRecord s_ShareHandlers_Class;

    // ---- the routine that ends at once ----
    ManagedBool Ended_MoveNext(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        return 0;
    }
    ManagedObjectHeader* Ended_get_Current(ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_EndedMoveNext = MakeMethod<&Ended_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_EndedCurrent = MakeMethod<&Ended_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_EndedReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // ---- the sign-in routine ----
    struct SignInRoutine : ManagedObjectHeader
    {
        IosPlatformServices_Instance* owner;
        ManagedDelegate* completion;  // Action<bool> bound to this routine
        NullableBool result;          // the platform's answer, unset until it comes
        float elapsed;                // real seconds waited
        int32_t state;                // 0 first step, 1 waiting, 2 finished
    };

    void SignIn_OnAnswer(SignInRoutine* self, ManagedBool success, const MethodRecord*)
    {
        NullCheck(self);
        Game::Log(success != 0 ? kSignInSucceededMessage : kSignInRefusedMessage);
        self->result = NullableBool{1, ManagedBool(success != 0 ? 1 : 0)};
    }
    ManagedClassRecord* const s_BoolParameter[] = {&::Boolean_Class};
    MethodRecord s_SignInAnswer = WithParameterClasses(MakeMethod<&SignIn_OnAnswer>("OnAnswer"), s_BoolParameter);

    void FinishSignIn(SignInRoutine* self, ManagedBool ready)
    {
        IosPlatformServices_Instance* owner = self->owner;
        owner->readyState = NullableBool{1, ready};
        Game::Log(std::string(kReadyStateMessage) + (ready != 0 ? "True" : "False"));
        IosPlatformServices_BuildAchievementTable(owner, nullptr);
    }

    ManagedBool SignIn_MoveNext(SignInRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->state)
        {
            case 0:
            {
                Game::Log(kSignInStartMessage);
                ManagedObjectHeader* user = Social_get_localUser(nullptr, nullptr);
                if (InterfaceCall<ManagedBool>(&ILocalUser_Class, kLocalUserAuthenticated, user) != 0)
                {
                    Game::Log(kSignedInAlreadyMessage);
                    self->owner->readyState = NullableBool{1, 1};
                    self->state = 2;
                    return 0;
                }
                self->result = NullableBool{};
                GameCenter::GameCenterPlatform_ShowDefaultAchievementCompletionBanner(nullptr, 1, nullptr);
                self->completion = NewDelegate(&Action1_Class, self, &s_SignInAnswer);
                self->elapsed = 0.0f;
                self->state = 1;
                InterfaceCall<void, ManagedDelegate*>(&ILocalUser_Class, kLocalUserAuthenticate, user, self->completion);
                return 1;
            }
            case 1:
            {
                ManagedBool taken = 0;
                if (self->result.hasValue != 0)
                    taken = self->result.value;
                else
                {
                    // Real time: a paused game (time scale 0) must not hold start-up past the limit.
                    self->elapsed += WidgetKit::RealDeltaTime();
                    if (self->elapsed <= kIosSignInTimeLimit)
                        return 1;
                    Game::Log(kSignInTimedOutMessage);
                }
                self->state = 2;
                FinishSignIn(self, taken);
                return 0;
            }
            default:
                return 0;
        }
    }
    ManagedObjectHeader* SignIn_get_Current(SignInRoutine*, const MethodRecord*) { return nullptr; }
    MethodRecord s_SignInMoveNext = MakeMethod<&SignIn_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SignInCurrent = MakeMethod<&SignIn_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_SignInReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    // ---- the share sheet's two handlers (the activity bit is ignored) ----
    void ShareHandlers_OnCompleted(ManagedObjectHeader*, int32_t, const MethodRecord*) { IosPlatformServices_ResumeUiInput(nullptr, nullptr); }
    void ShareHandlers_OnCancelled(ManagedObjectHeader*, const MethodRecord*) { IosPlatformServices_ResumeUiInput(nullptr, nullptr); }
    ManagedClassRecord* const s_IntParameter[] = {&::Int32_Class};
    MethodRecord s_ShareCompleted = WithParameterClasses(MakeMethod<&ShareHandlers_OnCompleted>("OnShareCompleted"), s_IntParameter);
    MethodRecord s_ShareCancelled = MakeMethod<&ShareHandlers_OnCancelled>("OnShareCancelled");

    MethodRecord s_ResumeUiInput = MakeMethod<&IosPlatformServices_ResumeUiInput>("ResumeUiInput");

    GameSession_Instance* RequiredSession()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session == nullptr)
            RaiseNullReference();
        return session;
    }

    // ---- the class ----
#define VEXEL_IOS_OPERATION_RECORD(slot, name, form, member, R, ...) MakeMethod<&IosPlatformServices_##name>(#name, kMethodVirtual),
    MethodRecord s_Operations[kPlatformServiceOperationCount] = {VEXEL_PLATFORM_SERVICE_OPERATIONS(VEXEL_IOS_OPERATION_RECORD)};
#undef VEXEL_IOS_OPERATION_RECORD

    MethodRecord s_Ctor = MakeMethod<&IosPlatformServices_ctor>(".ctor");
    MethodRecord s_Awake = MakeMethod<&IosPlatformServices_Awake>("Awake");
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&IosPlatformServices_OnApplicationFocus>("OnApplicationFocus"), s_BoolParameter),
        WithParameterClasses(MakeMethod<&IosPlatformServices_OnApplicationPause>("OnApplicationPause"), s_BoolParameter),
        MakeMethod<&IosPlatformServices_RestartResumeSync>("RestartResumeSync"),
        MakeMethod<&IosPlatformServices_BuildAchievementTable>("BuildAchievementTable"),
        MakeMethod<&IosPlatformServices_ResumeSyncRoutine>(kIosResumeSyncRoutineName, 0, &IEnumerator_Class),
        MakeMethod<&IosPlatformServices_AdoptCloudSaveRoutine>("AdoptCloudSaveRoutine", 0, &IEnumerator_Class),
    };
}

void IosPlatformServices_ctor(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->achievementTable = static_cast<ManagedDictionary*>(CreateInstanceOfClass(AchievementTableClass()));
}

IosPlatformServices_Statics* IosPlatformServicesStatics() { return WidgetKit::StaticsOf<IosPlatformServices_Statics>(IosPlatformServices_Class); }

ManagedObjectHeader* NewIosEndedRoutine() { return NewManagedObject(&s_Ended_Class); }

// ---- wake-up, sign-in, focus and pause ----

void IosPlatformServices_Awake(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    PlatformServices_SetImplementation(nullptr, self, nullptr);
    Application_set_targetFrameRate(nullptr, 60, nullptr);
    self->savePath = Game::Text(Game::Utf8(Application_get_persistentDataPath(nullptr, nullptr)) + kIosSaveFileName);
    ShareSheet_Instance* sheet = RequiredSession()->shareSheet;
    if (!WidgetKit::Alive(sheet))
        RaiseNullReference();
    IosPlatformServices_Statics* statics = IosPlatformServicesStatics();
    if (statics->shareCompleted == nullptr)
    {
        ManagedObjectHeader* holder = NewManagedObject(&s_ShareHandlers_Class);
        statics->shareCompleted = NewDelegate(&ShareSheetActivityHandler_Class, holder, &s_ShareCompleted);
        statics->shareCancelled = NewDelegate(&ShareSheetCancelHandler_Class, holder, &s_ShareCancelled);
    }
    sheet->onShareCompleted = DelegateCombine(sheet->onShareCompleted, statics->shareCompleted);
    sheet->onShareCancelled = DelegateCombine(sheet->onShareCancelled, statics->shareCancelled);
    MonoBehaviour_StartCoroutine(self, IosPlatformServices_Authenticate(self, nullptr), nullptr);
    GameCenterOverlay_add_Finished(nullptr, NewDelegate(&GameCenterOverlayFinishedHandler_Class, self, &s_ResumeUiInput), nullptr);
    GameCenterOverlay_Initialise(nullptr, nullptr);
    self->initialised = 1;
}

ManagedObjectHeader* IosPlatformServices_Authenticate(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<SignInRoutine*>(NewManagedObject(&s_SignIn_Class));
    routine->owner = self;
    return routine;
}

void IosPlatformServices_ResumeUiInput(IosPlatformServices_Instance*, const MethodRecord*) { UICameraStatics()->inputBlocked = 0; }

void IosPlatformServices_OnApplicationFocus(IosPlatformServices_Instance* self, ManagedBool hasFocus, const MethodRecord*)
{
    NullCheck(self);
    if (hasFocus != 0)
    {
        if (GameSessionStatics()->isReady != 0)
            IosPlatformServices_ResumeUiInput(self, nullptr);
    }
    else if (Application_get_platform(nullptr, nullptr) == kIosIPhonePlayerPlatform)
        GameCenterOverlay_Dismiss(nullptr, nullptr);
}

void IosPlatformServices_RestartResumeSync(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (GameSessionStatics()->isReady == 0)
        return;
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kIosResumeSyncRoutineName), nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kIosResumeSyncRoutineName), nullptr);
}

void IosPlatformServices_OnApplicationPause(IosPlatformServices_Instance* self, ManagedBool paused, const MethodRecord*)
{
    NullCheck(self);
    if (paused == 0)
        IosPlatformServices_RestartResumeSync(self, nullptr);
    if (Input_get_touchPressureSupported(nullptr, nullptr) == 0)
        RequiredSession()->pressureTouchOption = 0;
}

// ---- the state operations of the component ----

ManagedBool IosPlatformServices_IsAvailable(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return Behaviour_get_enabled(self, nullptr);
}

NullableBool IosPlatformServices_GetReadyState(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->readyState;
}

ManagedBool IosPlatformServices_IsAuthenticated(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->readyState.hasValue == 0 || self->readyState.value == 0)
        return 0;
    return RequiredSession()->challenge != nullptr ? 1 : 0;
}

ManagedBool IosPlatformServices_Shutdown(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->initialised;
}

// ---- the operations with no meaning on this platform: constants ----

void IosPlatformServices_Sync(IosPlatformServices_Instance*, const MethodRecord*) {}
void IosPlatformServices_Operation07(IosPlatformServices_Instance*, const MethodRecord*) {}
ManagedBool IosPlatformServices_Operation08(IosPlatformServices_Instance*, const MethodRecord*) { return 0; }
ManagedBool IosPlatformServices_Operation09(IosPlatformServices_Instance*, const MethodRecord*) { return 1; }
ManagedBool IosPlatformServices_IsActivityReportEnabled(IosPlatformServices_Instance*, const MethodRecord*) { return 0; }
ManagedObjectHeader* IosPlatformServices_ReportActivity(IosPlatformServices_Instance*, ManagedString*, const MethodRecord*) { return NewIosEndedRoutine(); }
int32_t IosPlatformServices_GetItemCount(IosPlatformServices_Instance*, const MethodRecord*) { return 1; }
void IosPlatformServices_SelectItem(IosPlatformServices_Instance*, int32_t, const MethodRecord*) {}
void IosPlatformServices_Operation15(IosPlatformServices_Instance*, const MethodRecord*) {}
int32_t IosPlatformServices_Operation16(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) { return 7; }

ManagedString* IosPlatformServices_Operation19(IosPlatformServices_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return Game::Text(kOperation19Text + std::to_string(self->spareNumber));
}

ManagedString* IosPlatformServices_Operation20(IosPlatformServices_Instance*, const MethodRecord*) { return Game::Text(kOperation20Text); }
ManagedBool IosPlatformServices_HasLeaderboards(IosPlatformServices_Instance*, const MethodRecord*) { return 1; }

ManagedBool IosPlatformServices_Operation23(IosPlatformServices_Instance*, ManagedObjectHeader*, int32_t* value, const MethodRecord*)
{
    if (value != nullptr)
        *value = 0;
    return 0;
}

void IosPlatformServices_MarkRunBoundary(IosPlatformServices_Instance*, const MethodRecord*) {}
ManagedBool IosPlatformServices_Operation27(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) { return 0; }
ManagedBool IosPlatformServices_PlatformFileExists(IosPlatformServices_Instance*, ManagedString*, const MethodRecord*) { return 0; }

ManagedBool IosPlatformServices_Operation33(IosPlatformServices_Instance*, ManagedObjectHeader*, int64_t* value, const MethodRecord*)
{
    if (value != nullptr)
        *value = 0;
    return 0;
}

ManagedBool IosPlatformServices_IsCloudAvailable(IosPlatformServices_Instance*, const MethodRecord*) { return 1; }
ManagedObjectHeader* IosPlatformServices_PublishWorld(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*) { return nullptr; }
ManagedBool IosPlatformServices_Operation36(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*) { return 0; }
ManagedBool IosPlatformServices_Operation37(IosPlatformServices_Instance*, const MethodRecord*) { return 0; }
void IosPlatformServices_Operation38(IosPlatformServices_Instance*, const MethodRecord*) {}
ManagedObjectHeader* IosPlatformServices_Operation39(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*) { return NewIosEndedRoutine(); }
void IosPlatformServices_DeletePlatformFile(IosPlatformServices_Instance*, ManagedString*, const MethodRecord*) {}
ManagedString* IosPlatformServices_GetPlatformStorageRoot(IosPlatformServices_Instance*, const MethodRecord*) { return Game::Text(""); }
ManagedObjectHeader* IosPlatformServices_Operation42(IosPlatformServices_Instance*, int32_t, const MethodRecord*) { return NewIosEndedRoutine(); }
ManagedObjectHeader* IosPlatformServices_Operation43(IosPlatformServices_Instance*, ManagedObjectHeader*, float, const MethodRecord*) { return NewIosEndedRoutine(); }
ManagedBool IosPlatformServices_Operation44(IosPlatformServices_Instance*, const MethodRecord*) { return 0; }
ManagedBool IosPlatformServices_Operation45(IosPlatformServices_Instance*, const MethodRecord*) { return 0; }
// Neither callback is called.
ManagedObjectHeader* IosPlatformServices_Operation46(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedDelegate*, ManagedDelegate*, const MethodRecord*)
{
    return NewIosEndedRoutine();
}
ManagedObjectHeader* IosPlatformServices_Operation48(IosPlatformServices_Instance*, ManagedObjectHeader*, ManagedObjectHeader*, ManagedObjectHeader*, ManagedObjectHeader*,
                                                     const MethodRecord*)
{
    return NewIosEndedRoutine();
}
ManagedObjectHeader* IosPlatformServices_Operation53(IosPlatformServices_Instance*, const MethodRecord*) { return NewIosEndedRoutine(); }
ManagedObjectHeader* IosPlatformServices_Operation54(IosPlatformServices_Instance*, const MethodRecord*) { return nullptr; }
ManagedString* IosPlatformServices_GetPlayerName(IosPlatformServices_Instance*, const MethodRecord*) { return Game::Text(""); }
ManagedBool IosPlatformServices_Operation57(IosPlatformServices_Instance*, const MethodRecord*) { return 1; }
ManagedString* IosPlatformServices_Operation60(IosPlatformServices_Instance*, ManagedString*, const MethodRecord*) { return Game::Text(""); }
ManagedObjectHeader* IosPlatformServices_Operation61(IosPlatformServices_Instance*, const MethodRecord*) { return NewIosEndedRoutine(); }
ManagedBool IosPlatformServices_Operation62(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) { return 0; }
void IosPlatformServices_Operation63(IosPlatformServices_Instance*, ManagedObjectHeader*, const MethodRecord*) {}

void ResetIosPlatformServicesStatics()
{
    if (IosPlatformServices_Class.staticFields == nullptr)
        return;
    *IosPlatformServicesStatics() = IosPlatformServices_Statics{};
}

void DefineIosPlatformServicesClasses(ManagedImage* image)
{
    DefineIosPlatformServicesGameCenterClasses(image);
    ManagedClassRecord* boolean = &::Boolean_Class;
    ManagedClassRecord* readyStateClass = MakeGenericClass(&Nullable_Class, &boolean, 1);
    using S = IosPlatformServices_Statics;
    using T = IosPlatformServices_Instance;
    ManagedClassBuilder builder(image, IosPlatformServices_Class, "", "IosPlatformServices", &MonoBehaviour_Class, sizeof(T));
    builder.Field("savePath", offsetof(T, savePath), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("initialised", offsetof(T, initialised), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("spareNumber", offsetof(T, spareNumber), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("readyState", offsetof(T, readyState), kTypeValueType, readyStateClass, kFieldAttrPrivate)
        .Field("achievementTable", offsetof(T, achievementTable), kTypeGenericInst, AchievementTableClass(), kFieldAttrPrivate)
        .Field("resumeSync", offsetof(T, resumeSync), kTypeClass, &Coroutine_Class, kFieldAttrPrivate)
        .StaticField("shareCompleted", offsetof(S, shareCompleted), kTypeClass, &ShareSheetActivityHandler_Class, kFieldAttrPrivate)
        .StaticField("shareCancelled", offsetof(S, shareCancelled), kTypeClass, &ShareSheetCancelHandler_Class, kFieldAttrPrivate)
        .StaticField("categoryLookup", offsetof(S, categoryLookup), kTypeClass, &::Object_Class, kFieldAttrPrivate)
        .StaticField("progressReported", offsetof(S, progressReported), kTypeClass, &Action1_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_Awake);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    for (int32_t i = 0; i < kPlatformServiceOperationCount; ++i)
        builder.Virtual(int32_t(kObjectVirtualSlotCount) + i, s_Operations[i]);
    builder.Implements(&IPlatformServices_Class, kObjectVirtualSlotCount);

    ManagedClassBuilder(image, s_Ended_Class, "", "IosPlatformServices/<Ended>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_EndedMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_EndedCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_EndedReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using R = SignInRoutine;
    ManagedClassBuilder(image, s_SignIn_Class, "", "IosPlatformServices/<SignIn>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("owner", offsetof(R, owner), kTypeClass, &IosPlatformServices_Class, kFieldAttrPrivate)
        .Field("completion", offsetof(R, completion), kTypeClass, &Action1_Class, kFieldAttrPrivate)
        .Field("result", offsetof(R, result), kTypeValueType, readyStateClass, kFieldAttrPrivate)
        .Field("elapsed", offsetof(R, elapsed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_SignInAnswer)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_SignInMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_SignInCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_SignInReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_ShareHandlers_Class, "", "IosPlatformServices/<ShareHandlers>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_ShareCompleted)
        .Method(s_ShareCancelled);

    DefineIosPlatformServicesListClasses(image);
    DefineIosPlatformServicesSaveClasses(image);
}
