#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/Services/Plugins/NativePlugin.h"

ManagedClassRecord GameCenterOverlay_Class;
ManagedClassRecord GameCenterOverlayFinishedHandler_Class;

namespace
{
    using NativeCallback = void (*)();
    using SetCallbackEntry = void (*)(NativeCallback);
    using PlainEntry = void (*)();
    using TextEntry = void (*)(const char*);

    ManagedClassRecord s_Empty_Class;  // the holder of the handler that does nothing

    void Empty_Invoke(ManagedObjectHeader*, const MethodRecord*) {}
    MethodRecord s_EmptyInvoke = MakeMethod<&Empty_Invoke>("Nothing");

    GameCenterOverlay_Statics* Guarded()
    {
        StaticConstructorGuard(&GameCenterOverlay_Class);
        return GameCenterOverlayStatics();
    }

    void GameCenterOverlay_cctor(void*, const MethodRecord*)
    {
        GameCenterOverlay_Statics* statics = GameCenterOverlayStatics();
        statics->finished = NewDelegate(&GameCenterOverlayFinishedHandler_Class, NewManagedObject(&s_Empty_Class), &s_EmptyInvoke);
        statics->nativeHandler = nullptr;
    }

    // The script side of the handler that SetFinishedCallback handed over.
    void GameCenterOverlay_InvokeNativeHandler(void*, const MethodRecord*)
    {
        if (ManagedDelegate* handler = Guarded()->nativeHandler)
            GameCenterOverlayFinishedHandler_Invoke(handler, nullptr);
    }

    bool OnDevice(const char* operation)
    {
        if (GamePlugins::OnIPhonePlayer())
            return true;
        Game::Log(std::string(kGameCenterOverlayOffDeviceMessage) + operation);
        return false;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Handler[] = {&GameCenterOverlayFinishedHandler_Class};
    MethodRecord s_Cctor = MakeMethod<&GameCenterOverlay_cctor>(".cctor", kStatic);
    MethodRecord s_OnNativeFinished = MakeMethod<&GameCenterOverlay_OnNativeFinished>("OnNativeFinished", kStatic);
    MethodRecord s_InvokeNativeHandler = MakeMethod<&GameCenterOverlay_InvokeNativeHandler>("InvokeNativeHandler", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&GameCenterOverlay_ShowAchievements>("ShowAchievements", kStatic),
        WithParameterClasses(MakeMethod<&GameCenterOverlay_ShowLeaderboard>("ShowLeaderboard", kStatic), s_Text),
        MakeMethod<&GameCenterOverlay_Dismiss>("Dismiss", kStatic),
        WithParameterClasses(MakeMethod<&GameCenterOverlay_SetFinishedCallback>("SetFinishedCallback", kStatic), s_Handler),
        MakeMethod<&GameCenterOverlay_Initialise>("Initialise", kStatic),
        WithParameterClasses(MakeMethod<&GameCenterOverlay_add_Finished>("add_Finished", kStatic), s_Handler),
        WithParameterClasses(MakeMethod<&GameCenterOverlay_remove_Finished>("remove_Finished", kStatic), s_Handler),
    };
    MethodRecord s_HandlerInvoke = MakeMethod<&GameCenterOverlayFinishedHandler_Invoke>("Invoke", kMethodVirtual);

    // Native-to-managed: the calling thread is attached for the call when it is not yet, and an
    // exception of a handler goes to the domain's unhandled-exception event, never into the
    // native caller.
    void EnterManaged(const MethodRecord* method)
    {
        ManagedThread* attached = ManagedThreadCurrent() == nullptr ? ManagedThreadAttach() : nullptr;
        InvokeMethod(method, nullptr, nullptr, nullptr);
        if (attached != nullptr)
            ManagedThreadDetach(attached);
    }

    extern "C" void GameCenterOverlayNativeHandlerEntry() { EnterManaged(&s_InvokeNativeHandler); }
}

extern "C" void GameCenterOverlayNativeFinishedEntry() { EnterManaged(&s_OnNativeFinished); }

GameCenterOverlay_Statics* GameCenterOverlayStatics() { return WidgetKit::StaticsOf<GameCenterOverlay_Statics>(GameCenterOverlay_Class); }

void GameCenterOverlayFinishedHandler_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }

void GameCenterOverlay_ShowAchievements(void*, const MethodRecord*)
{
    if (OnDevice("ShowAchievements"))
        GamePlugins::Entry<PlainEntry>("GameCenterOverlay_ShowAchievements")();
}

void GameCenterOverlay_ShowLeaderboard(void*, ManagedString* leaderboardIdentifier, const MethodRecord*)
{
    if (!OnDevice("ShowLeaderboard"))
        return;
    const GamePlugins::Utf8Copy identifier(leaderboardIdentifier);
    GamePlugins::Entry<TextEntry>("GameCenterOverlay_ShowLeaderboard")(identifier.Get());
}

void GameCenterOverlay_Dismiss(void*, const MethodRecord*)
{
    if (OnDevice("Dismiss"))
        GamePlugins::Entry<PlainEntry>("GameCenterOverlay_Dismiss")();
}

void GameCenterOverlay_SetFinishedCallback(void*, ManagedDelegate* handler, const MethodRecord*)
{
    if (!OnDevice("SetFinishedCallback"))
        return;
    Guarded()->nativeHandler = handler;
    GamePlugins::Entry<SetCallbackEntry>("GameCenterOverlay_SetFinishedCallback")(handler != nullptr ? &GameCenterOverlayNativeHandlerEntry : nullptr);
}

void GameCenterOverlay_Initialise(void*, const MethodRecord*)
{
    GameCenterOverlay_Statics* statics = Guarded();
    if (!OnDevice("Initialise"))
        return;
    statics->nativeHandler = nullptr;
    GamePlugins::Entry<SetCallbackEntry>("GameCenterOverlay_SetFinishedCallback")(&GameCenterOverlayNativeFinishedEntry);
}

void GameCenterOverlay_OnNativeFinished(void*, const MethodRecord*)
{
    if (ManagedDelegate* finished = Guarded()->finished)
        GameCenterOverlayFinishedHandler_Invoke(finished, nullptr);
}

void GameCenterOverlay_add_Finished(void*, ManagedDelegate* handler, const MethodRecord*)
{
    GameCenterOverlay_Statics* statics = Guarded();
    statics->finished = DelegateCombine(statics->finished, handler);
}

void GameCenterOverlay_remove_Finished(void*, ManagedDelegate* handler, const MethodRecord*)
{
    GameCenterOverlay_Statics* statics = Guarded();
    statics->finished = DelegateRemove(statics->finished, handler);
}

void ResetGameCenterOverlayStatics()
{
    StaticConstructorGuard(&GameCenterOverlay_Class);
    GameCenterOverlay_cctor(nullptr, nullptr);
}

void DefineGameCenterOverlayClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, GameCenterOverlayFinishedHandler_Class, "", "GameCenterOverlay/FinishedHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_HandlerInvoke);
    ManagedClassBuilder(image, s_Empty_Class, "", "GameCenterOverlay/<Empty>", &::Object_Class, sizeof(ManagedObjectHeader))
        .Sealed()
        .Method(s_EmptyInvoke);
    using S = GameCenterOverlay_Statics;
    ManagedClassBuilder builder(image, GameCenterOverlay_Class, "", "GameCenterOverlay", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.StaticField("Finished", offsetof(S, finished), kTypeClass, &GameCenterOverlayFinishedHandler_Class, kFieldAttrPrivate)
        .StaticField("nativeHandler", offsetof(S, nativeHandler), kTypeClass, &GameCenterOverlayFinishedHandler_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_OnNativeFinished)
        .Method(s_InvokeNativeHandler);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
