#include "Game/Menus/MainMenuScreen.h"
#include <cctype>
#include <cstring>
#include <utility>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/Input/ControlsManager.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Core/WebRequestRunner.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/Plugins/GameCenterOverlay.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Social/Social.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord MainMenuScreen_Class;

namespace
{
    using Screen = MainMenuScreen_Instance;

    ManagedClassRecord s_Loading_Class;
    ManagedClassRecord s_LoadingText_Class;
    ManagedClassRecord s_InfoLabel_Class;
    ManagedClassRecord s_UpdateNotice_Class;
    ManagedClassRecord s_SaveReset_Class;
    ManagedClassRecord s_Quit_Class;
    ManagedClassRecord s_News_Class;

    // Every routine of the screen: the screen, its step and what it yields; the loading text's
    // builder and counter, the info line's delay.
    struct ScreenRoutine : ManagedObjectHeader
    {
        Screen* screen;
        ManagedObjectHeader* current;
        ManagedStringBuilder* text;
        int32_t step;
        int32_t counter;
        float delay;
    };

    GameSession_Instance* Session()
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(session) ? session : nullptr;
    }

    MenuHub_Instance* Hub()
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        return WidgetKit::Alive(hub) ? hub : nullptr;
    }

    void SetInputBlocked(bool blocked)
    {
        StaticConstructorGuard(&UICamera_Class);
        UICameraStatics()->inputBlocked = blocked ? 1 : 0;
    }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    ManagedString* Table(const char* key) { return TextTable_Get(nullptr, Game::Text(key), 1, nullptr); }

    void ShowBox(ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* first)
    {
        if (MenuHub_Instance* hub = Hub())
            MenuHub_ShowMessageBox(hub, title, text, kind, first, nullptr, nullptr, nullptr);
    }

    ScreenRoutine* NewRoutine(ManagedClassRecord& klass, Screen* screen)
    {
        auto* routine = static_cast<ScreenRoutine*>(NewManagedObject(&klass));
        routine->screen = screen;
        return routine;
    }

    // Loading state: the content hidden and the kit's navigation blocked, a frame, then the
    // loading panel with its text, whose dots then run.
    ManagedBool Loading_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        if (!WidgetKit::Alive(screen))
            return 0;
        if (self->step++ == 0)
        {
            MenuSetActive(screen->contentPanel, false);
            SetInputBlocked(true);
            return 1;
        }
        if (self->step == 2)
        {
            if (WidgetKit::Alive(screen->loadingPanel))
            {
                GameObject_SetActive(screen->loadingPanel, 1, nullptr);
                if (WidgetKit::Alive(screen->loadingLabel))
                    UILabel_set_text(screen->loadingLabel, Game::Text(kMainMenuLoadingText), nullptr);
            }
            // The screen itself starts the dots (EnterMainMenu stops them by this name).
            if (MenuObjectActive(WidgetKit::GameObjectOf(screen)))
                MonoBehaviour_StartCoroutine_Name(screen, Game::Text(kMainMenuLoadingTextRoutine), nullptr);
        }
        return 0;
    }

    // The base text and one to five dots, one step a second: the counter read greater than 3
    // starts the builder over before the dot goes on.
    ManagedBool LoadingText_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        if (!WidgetKit::Alive(screen))
            return 0;
        if (self->text == nullptr)
        {
            self->text = static_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
            StringBuilder_ctor(self->text, nullptr);
            StringBuilder_Append(self->text, Game::Text(kMainMenuLoadingBase), nullptr);
        }
        else if (self->counter++ > 3)
        {
            StringBuilder_Clear(self->text, nullptr);
            StringBuilder_Append(self->text, Game::Text(kMainMenuLoadingBase), nullptr);
            self->counter = 0;
        }
        StringBuilder_Append(self->text, Game::Text(kMainMenuLoadingDot), nullptr);
        if (WidgetKit::Alive(screen->loadingLabel))
            UILabel_set_text(screen->loadingLabel, StringBuilder_ToString(self->text, nullptr), nullptr);
        self->current = Seconds(kMainMenuLoadingStep);
        return 1;
    }

    // The info line after the delay: the player's name and a separator when the services give
    // one, then the version.
    ManagedBool InfoLabel_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->step++ == 0)
        {
            self->current = Seconds(self->delay);
            return 1;
        }
        self->current = nullptr;
        Screen* screen = self->screen;
        std::string name;
        if (Session() != nullptr && PlatformServices_IsAvailable(nullptr, nullptr) != 0)
        {
            name = Game::Utf8(PlatformServices_GetPlayerName(nullptr, nullptr));
            if (!name.empty())
                name += kMainMenuNameSeparator;
        }
        else
            Game::LogWarning(kMainMenuNoServices);
        StaticConstructorGuard(&GameSession_Class);
        const std::string line = name + kMainMenuVersionPrefix + Game::Utf8(GameSessionStatics()->versionText);
        if (WidgetKit::Alive(screen) && WidgetKit::Alive(screen->infoLabel))
            UILabel_set_text(screen->infoLabel, Game::Text(line), nullptr);
        return 0;
    }

    bool MessageBoxUp()
    {
        MenuHub_Instance* hub = Hub();
        return hub != nullptr && MenuHub_IsMessageBoxShown(hub, nullptr) != 0;
    }

    MethodRecord s_OpenUpdateLink = MakeMethod<&MainMenuScreen_OpenUpdateLink>("OpenUpdateLink", kMethodStatic);

    ManagedBool UpdateNotice_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (self->step++ > 0)
            return MenuHub_IsPromptActive(nullptr, nullptr) != 0 ? 1 : 0;
        GameSession_Instance* session = Session();
        if (session == nullptr || !WidgetKit::Alive(self->screen) || self->screen->skipUpdateNotice != 0)
            return 0;
        ShowBox(Table(kTextNoticeCheckTitle), Table(kTextNoticeCheckText), 6, nullptr);
        if (MenuHub_Instance* hub = Hub())
            MenuHub_HideMessageBoxes(hub, nullptr);
        if (session->updateAvailable != 0)
        {
            MainMenuScreen_Statics* statics = MainMenuScreenStatics();
            if (statics->openUpdateLink == nullptr)
                statics->openUpdateLink = NewDelegate(&UiCallback_Class, nullptr, &s_OpenUpdateLink);
            ShowBox(Table(kTextNoticeUpdateTitle), Table(kTextNoticeUpdateText), 1, statics->openUpdateLink);
        }
        return MenuHub_IsPromptActive(nullptr, nullptr) != 0 ? 1 : 0;
    }

    ManagedBool SaveReset_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        if (self->step++ > 0)
            return MessageBoxUp() ? 1 : 0;
        StaticConstructorGuard(&SaveData_Class);
        if (SaveDataStatics()->dataWiped == 0)
            return 0;
        ShowBox(Table(kTextDataWipedTitle), Table(kTextDataWiped), 0, nullptr);
        return MessageBoxUp() ? 1 : 0;
    }

    ManagedBool Quit_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->step++ == 0)
        {
            self->current = Seconds(kMainMenuQuitDelay);
            return 1;
        }
        self->current = nullptr;
        Application_Quit(nullptr, nullptr);
        return 0;
    }

    ManagedString* NewsAddress(GameSession_Instance* session) { return session->settings != nullptr ? session->settings->newsAddress : nullptr; }

    // Nothing is asked for again once news arrived, nor when the platform refuses the feed (with no
    // platform services registered nobody can answer) or the session names no address.
    bool NewsRefused(Screen* screen)
    {
        if (screen->newsLoaded != 0 || PlatformServicesStatics()->implementation == nullptr || PlatformServices_Operation09(nullptr, nullptr) == 0)
            return true;
        GameSession_Instance* session = Session();
        return session != nullptr && String_IsNullOrEmpty(nullptr, NewsAddress(session), nullptr) != 0;
    }

    ManagedBool News_MoveNext(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Screen* screen = self->screen;
        self->current = nullptr;
        if (self->step++ > 0 || !WidgetKit::Alive(screen))
            return 0;
        if (NewsRefused(screen))
        {
            Game::Log(kMainMenuNewsSkippedLog);
            MenuSetActive(screen->newsPanel, false);
        }
        else
            MainMenuScreen_LoadNews(screen, nullptr);
        Game::Log(kMainMenuNewsStepLog);
        self->current = MonoBehaviour_StartCoroutine(screen, MainMenuScreen_SaveResetNoticeRoutine(screen, nullptr), nullptr);
        return 1;
    }

    // A news row's values: the answer's texts under their list keys (a missing one shows empty).
    ListItem_Instance* NewsItem(ManagedString* title, ManagedString* summary, ManagedString* date)
    {
        auto* item = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
        ListItem_ctor(item, nullptr);
        const std::pair<const char*, ManagedString*> values[] = {{kMainMenuNewsTitleKey, title}, {kMainMenuNewsSummaryKey, summary}, {kMainMenuNewsDateKey, date}};
        for (const auto& [key, value] : values)
            ListItem_Set(item, Game::Text(key), value != nullptr ? value : Game::Text(""), nullptr);
        return item;
    }

    void ShowNewsStatus(Screen* self, bool on, const char* text)
    {
        if (!WidgetKit::Alive(self->newsStatusLabel))
            return;
        GameObject_SetActive(WidgetKit::GameObjectOf(self->newsStatusLabel), on ? 1 : 0, nullptr);
        if (text != nullptr)
            UILabel_set_text(self->newsStatusLabel, Game::Text(text), nullptr);
    }

    // Only web addresses leave the game: another scheme ("javascript:", "file:", an app's own) could
    // make the system run or open something the news service should not reach.
    bool IsWebLink(const std::string& link)
    {
        std::string lower = link;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* scheme : {"http://", "https://"})
            if (lower.size() > std::strlen(scheme) && lower.compare(0, std::strlen(scheme), scheme) == 0)
                return true;
        return false;
    }

    // A row's index from its name: decimal digits only, else -1.
    int32_t RowIndex(const std::string& name)
    {
        if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return int32_t(std::stol(name));
    }

    ManagedObjectHeader* Routine_get_Current(ScreenRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    GameObject_Instance* GetDefaultControlVirtual(Screen* self, const MethodRecord*) { return MainMenuScreen_GetDefaultControl(self, nullptr); }

    void ExtraButtonNavigation(Screen* self, ManagedDelegate* click);

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_EntryParams[] = {&::Object_Class, &::String_Class, &KitClickDelegate_Class};
    MethodRecord s_Ctor = MakeMethod<&MainMenuScreen_ctor>(".ctor");
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControlVirtual>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    // The click actions, by the order BuildMenuList and the extra button use them.
    MethodRecord s_Clicks[] = {
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenBuiltInWorlds>("OpenBuiltInWorlds"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenOwnWorlds>("OpenOwnWorlds"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenSettings>("OpenSettings"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_ShowAchievements>("ShowAchievements"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenSharedWorlds>("OpenSharedWorlds"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenSecondaryScreen>("OpenSecondaryScreen"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_CloseModalPanels>("CloseModalPanels"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_Quit>("Quit"), s_Sender),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OnExtraButton>("OnExtraButton", kMethodStatic), s_Sender),
    };
    constexpr int kEntryClicks = 4;
    constexpr int kExtraClick = 8;
    constexpr int kSecondaryClick = 5;
    // The four entries' text-table keys, in the list's order.
    const char* const kEntryKeys[kEntryClicks] = {kTextMenuPlay, kTextMenuOwnWorlds, kTextMenuOptions, kTextMenuAchievements};
    MethodRecord s_Methods[] = {
        MakeMethod<&MainMenuScreen_Open>("Open"),
        MakeMethod<&MainMenuScreen_OnEnable>("OnEnable"),
        MakeMethod<&MainMenuScreen_Update>("Update"),
        MakeMethod<&MainMenuScreen_PollResetKey>("PollResetKey"),
        WithParameterClasses(MakeMethod<&MainMenuScreen_RefreshInfoLabel>("RefreshInfoLabel", kMethodStatic), s_Float),
        WithParameterClasses(MakeMethod<&MainMenuScreen_InfoLabelRoutine>("InfoLabelRoutine", 0, &IEnumerator_Class), s_Float),
        MakeMethod<&MainMenuScreen_StartRoutine>("StartRoutine"),
        MakeMethod<&MainMenuScreen_EnterMainMenu>("EnterMainMenu"),
        MakeMethod<&MainMenuScreen_BuildMenuList>("BuildMenuList"),
        WithParameterClasses(MakeMethod<&MainMenuScreen_AddMenuEntry>("AddMenuEntry", kMethodStatic), s_EntryParams),
        MakeMethod<&MainMenuScreen_LoadingRoutine>("LoadingRoutine", 0, &IEnumerator_Class),
        MakeMethod<&MainMenuScreen_LoadingTextRoutine>(kMainMenuLoadingTextRoutine, 0, &IEnumerator_Class),
        MakeMethod<&MainMenuScreen_DiscardLoadingPanel>("DiscardLoadingPanel"),
        MakeMethod<&MainMenuScreen_UpdateNoticeRoutine>("UpdateNoticeRoutine", 0, &IEnumerator_Class),
        MakeMethod<&MainMenuScreen_SaveResetNoticeRoutine>("SaveResetNoticeRoutine", 0, &IEnumerator_Class),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OpenWorldSelect>("OpenWorldSelect"), s_Int),
        MakeMethod<&MainMenuScreen_QuitRoutine>("QuitRoutine", 0, &IEnumerator_Class),
    };
    ManagedClassRecord* const s_ImageParams[] = {&::Int32_Class, &Texture2D_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    MethodRecord s_NewsClicked = WithParameterClasses(MakeMethod<&MainMenuScreen_OnNewsItemClicked>("OnNewsItemClicked"), s_Sender);
    MethodRecord s_NewsMethods[] = {
        MakeMethod<&MainMenuScreen_NewsRoutine>("NewsRoutine", 0, &IEnumerator_Class),
        MakeMethod<&MainMenuScreen_LoadNews>("LoadNews"),
        MakeMethod<&MainMenuScreen_ShowNewsUnavailable>("ShowNewsUnavailable"),
    };
    // IWebListListener's three, in its order.
    MethodRecord s_Listener[] = {
        MakeMethod<&MainMenuScreen_OnNewsLoaded>("OnNewsLoaded", kMethodVirtual),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OnNewsImage>("OnNewsImage", kMethodVirtual), s_ImageParams),
        WithParameterClasses(MakeMethod<&MainMenuScreen_OnNewsFailed>("OnNewsFailed", kMethodVirtual), s_Text),
    };
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_MoveNexts[] = {
        MakeMethod<&Loading_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&LoadingText_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&InfoLabel_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&UpdateNotice_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&SaveReset_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&Quit_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
        MakeMethod<&News_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class),
    };

    // The extra button under the list: reached down from the list's last entry and back up, and
    // its click added to its listener.
    void ExtraButtonNavigation(Screen* self, ManagedDelegate* click)
    {
        if (!WidgetKit::Alive(self->extraButton))
            return;
        GameObject_Instance* extra = WidgetKit::GameObjectOf(self->extraButton);
        if (!MenuObjectActive(extra))
            return;
        Transform_Instance* list = WidgetKit::Alive(self->menuList) ? WidgetKit::TransformOf(self->menuList) : nullptr;
        const int32_t count = list != nullptr ? Transform_get_childCount(list, nullptr) : 0;
        if (count > 0)
        {
            GameObject_Instance* last = WidgetKit::GameObjectOf(Transform_GetChild(list, count - 1, nullptr));
            if (auto* navigation = WidgetKit::FindComponent<KitKeyNavigation_Instance>(last, &KitKeyNavigation_Class))
                navigation->onDown = extra;
            self->extraButton->onUp = last;
        }
        KitEventListener_Instance* listener = KitEventListener_Get(nullptr, extra, nullptr);
        listener->onClick = DelegateCombine(listener->onClick, click);
    }
}

MainMenuScreen_Statics* MainMenuScreenStatics() { return WidgetKit::StaticsOf<MainMenuScreen_Statics>(MainMenuScreen_Class); }

void ResetMainMenuScreenStatics()
{
    if (MainMenuScreen_Class.staticFields != nullptr)
        *MainMenuScreenStatics() = MainMenuScreen_Statics{};
}

void MainMenuScreen_ctor(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MenuScreen_ctor(self, nullptr);
    self->newsLinks = NewManagedArray(ArrayClassOf(&::String_Class), 0);
}

void MainMenuScreen_Open(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 1, nullptr);
    if (MenuHub_GetTopScreen(nullptr, nullptr) != self)
        MenuScreen_Push(self, nullptr);
    MonoBehaviour_StartCoroutine(self, MainMenuScreen_LoadingRoutine(self, nullptr), nullptr);
}

void MainMenuScreen_OnEnable(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ManagedArray* joysticks = Input_GetJoystickNames(nullptr, nullptr);
    if (joysticks == nullptr || joysticks->GetLength() == 0)
    {
        // No controller: nothing is highlighted for controller navigation.
        StaticConstructorGuard(&UICamera_Class);
        UICameraStatics()->controlScheme = kKitSchemeTouch;
    }
    MainMenuScreen_RefreshInfoLabel(nullptr, 0.0f, nullptr);
    self->opened = 1;
    if (self->startPending != 0)
        MainMenuScreen_StartRoutine(self, nullptr);
}

void MainMenuScreen_Update(Screen* self, const MethodRecord*) { MainMenuScreen_PollResetKey(self, nullptr); }

GameObject_Instance* MainMenuScreen_GetDefaultControl(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    Transform_Instance* holder = WidgetKit::Alive(self->listHolder) ? WidgetKit::TransformOf(self->listHolder) : nullptr;
    if (holder == nullptr || Transform_get_childCount(holder, nullptr) == 0)
    {
        Game::Log(kMainMenuNoEntry);
        return nullptr;
    }
    return WidgetKit::GameObjectOf(Transform_GetChild(holder, 0, nullptr));
}

void MainMenuScreen_PollResetKey(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (Input_GetKeyInt(nullptr, kMainMenuResetKey, nullptr) == 0 || MessageBoxUp())
    {
        self->resetHoldTime = 0.0f;
        return;
    }
    self->resetHoldTime += VEXEL_ICALL(Time_get_deltaTime)();
    if (self->resetHoldTime > kMainMenuResetSeconds)
    {
        ControlsManager_ApplyBindings(nullptr, 1, nullptr);
        ShowBox(Game::Text(kMainMenuResetTitle), Game::Text(kMainMenuResetText), 0, nullptr);
    }
}

void MainMenuScreen_RefreshInfoLabel(void*, float delay, const MethodRecord*)
{
    MenuHub_Instance* hub = Hub();
    auto* screen = hub != nullptr ? static_cast<Screen*>(IsInst(hub->mainMenuScreen, &MainMenuScreen_Class)) : nullptr;
    if (!WidgetKit::Alive(screen))
        return;
    // On the session, so that the line is written while the menu is hidden; the menu scene alone
    // runs it on the screen.
    MonoBehaviour_Instance* host = Session();
    if (host == nullptr)
        host = MenuObjectActive(WidgetKit::GameObjectOf(screen)) ? screen : nullptr;
    if (host != nullptr)
        MonoBehaviour_StartCoroutine(host, MainMenuScreen_InfoLabelRoutine(screen, delay, nullptr), nullptr);
}

ManagedObjectHeader* MainMenuScreen_InfoLabelRoutine(Screen* self, float delay, const MethodRecord*)
{
    NullCheck(self);
    ScreenRoutine* routine = NewRoutine(s_InfoLabel_Class, self);
    routine->delay = delay;
    return routine;
}

void MainMenuScreen_StartRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // Hidden under a screen that replaced it, the menu fills its list when it comes back.
    if (self->covered != 0)
    {
        self->startPending = 1;
        return;
    }
    self->startPending = 0;
    MainMenuScreen_BuildMenuList(self, nullptr);
    if (MenuObjectActive(WidgetKit::GameObjectOf(self)))
        MonoBehaviour_StartCoroutine(self, MainMenuScreen_NewsRoutine(self, nullptr), nullptr);
}

void MainMenuScreen_EnterMainMenu(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    MainMenuScreen_RefreshInfoLabel(nullptr, 0.0f, nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kMainMenuLoadingTextRoutine), nullptr);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(kMainMenuEnteredLog);
    SetInputBlocked(false);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kMainMenuEnteredObject), nullptr);
    MenuHub_RestoreTopScreenFocus(nullptr, nullptr);
}

void MainMenuScreen_BuildMenuList(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    // A scene without its list is reported, not raised: the start-up that asks goes on.
    if (!WidgetKit::Alive(self->menuList))
    {
        Game::LogError(kMainMenuNoList);
        return;
    }
    ManagedList* entries = WidgetKit::NewList(&ListItem_Class);
    for (int i = 0; i < kEntryClicks; ++i)
        MainMenuScreen_AddMenuEntry(nullptr, entries, Game::Text(kEntryKeys[i]), NewKitClickDelegate(self, &s_Clicks[i]), nullptr);
    UiListBuilder_Populate(self->menuList, entries, nullptr);
    ExtraButtonNavigation(self, NewKitClickDelegate(nullptr, &s_Clicks[kExtraClick]));
    if (GameObject_Instance* further = GameObject_Find(nullptr, Game::Text(kMainMenuFurtherButton), nullptr); WidgetKit::Alive(further))
        MenuScreen_SetClick(further, self, &s_Clicks[kSecondaryClick]);
}

void MainMenuScreen_AddMenuEntry(void*, ManagedList* list, ManagedString* textKey, ManagedDelegate* action, const MethodRecord*)
{
    NullCheck(list);
    auto* entry = static_cast<ListItem_Instance*>(NewManagedObject(&ListItem_Class));
    ListItem_ctor(entry, nullptr);
    ListItem_Set(entry, Game::Text(kMainMenuEntryTextKey), TextTable_Get(nullptr, textKey, 1, nullptr), nullptr);
    ListItem_Set(entry, Game::Text(kListClickKey), action, nullptr);
    List_Add<ListItem_Instance*>(list, entry);
}

ManagedObjectHeader* MainMenuScreen_LoadingRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_Loading_Class, self);
}

ManagedObjectHeader* MainMenuScreen_LoadingTextRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_LoadingText_Class, self);
}

void MainMenuScreen_DiscardLoadingPanel(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->loadingPanel))
        Object_Destroy(nullptr, self->loadingPanel, nullptr);
    self->loadingPanel = nullptr;
}

ManagedObjectHeader* MainMenuScreen_UpdateNoticeRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_UpdateNotice_Class, self);
}

ManagedObjectHeader* MainMenuScreen_SaveResetNoticeRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_SaveReset_Class, self);
}

void MainMenuScreen_OpenUpdateLink(void*, const MethodRecord*) { ScreenController_OpenExternalLink(nullptr, Game::Text(kMainMenuUpdateLink), nullptr); }

void MainMenuScreen_ShowAchievements(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    ManagedObjectHeader* user = Social_get_localUser(nullptr, nullptr);
    if (user != nullptr && InterfaceCall<ManagedBool>(&SocialPlatforms::ILocalUser_Class, SocialPlatforms::kLocalUserAuthenticated, user) != 0)
    {
        GameCenterOverlay_ShowAchievements(nullptr, nullptr);
        SetInputBlocked(true);
        return;
    }
    ShowBox(Game::Text(kMainMenuAchievementsTitle), Table(kTextAchievementsSignedOut), 0, nullptr);
}

void MainMenuScreen_OpenWorldSelect(Screen* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    if (WorldSelectScreen_Instance* screen = WorldSelectScreen_OfHub())
        WorldSelectScreen_OpenInMode(screen, mode, nullptr);
}

void MainMenuScreen_OpenBuiltInWorlds(Screen* self, GameObject_Instance*, const MethodRecord*) { MainMenuScreen_OpenWorldSelect(self, 0, nullptr); }
void MainMenuScreen_OpenOwnWorlds(Screen* self, GameObject_Instance*, const MethodRecord*) { MainMenuScreen_OpenWorldSelect(self, 1, nullptr); }
void MainMenuScreen_OpenSharedWorlds(Screen* self, GameObject_Instance*, const MethodRecord*) { MainMenuScreen_OpenWorldSelect(self, 2, nullptr); }

void MainMenuScreen_OpenSettings(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = Hub();
    if (hub != nullptr && WidgetKit::Alive(hub->settingsScreen))
        MenuScreen_Show(hub->settingsScreen);
}

void MainMenuScreen_OpenSecondaryScreen(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_Instance* hub = Hub();
    if (hub != nullptr && WidgetKit::Alive(hub->secondaryScreen))
        MenuScreen_Show(hub->secondaryScreen);
}

void MainMenuScreen_CloseModalPanels(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (MenuHub_Instance* hub = Hub())
        MenuHub_HideMessageBoxes(hub, nullptr);
}

void MainMenuScreen_Quit(Screen* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, MainMenuScreen_QuitRoutine(self, nullptr), nullptr);
}

ManagedObjectHeader* MainMenuScreen_QuitRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_Quit_Class, self);
}

void MainMenuScreen_OnExtraButton(void*, GameObject_Instance* sender, const MethodRecord*)
{
    MenuHub_Instance* hub = Hub();
    auto* screen = hub != nullptr ? static_cast<Screen*>(IsInst(hub->mainMenuScreen, &MainMenuScreen_Class)) : nullptr;
    if (WidgetKit::Alive(screen))
        MainMenuScreen_Quit(screen, sender, nullptr);
}

void DefineMainMenuScreenClasses(ManagedImage* image)
{
    ManagedClassRecord* routines[] = {&s_Loading_Class, &s_LoadingText_Class, &s_InfoLabel_Class, &s_UpdateNotice_Class, &s_SaveReset_Class, &s_Quit_Class, &s_News_Class};
    const char* const names[] = {"MainMenuScreen/<LoadingRoutine>",      "MainMenuScreen/<LoadingTextRoutine>",     "MainMenuScreen/<InfoLabelRoutine>",
                                 "MainMenuScreen/<UpdateNoticeRoutine>", "MainMenuScreen/<SaveResetNoticeRoutine>", "MainMenuScreen/<QuitRoutine>",
                                 "MainMenuScreen/<NewsRoutine>"};
    for (size_t i = 0; i < std::size(routines); ++i)
    {
        using R = ScreenRoutine;
        ManagedClassBuilder(image, *routines[i], "", names[i], &::Object_Class, sizeof(R))
            .Sealed()
            .Field("screen", offsetof(R, screen), kTypeClass, &MainMenuScreen_Class, kFieldAttrPrivate)
            .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
            .Field("text", offsetof(R, text), kTypeClass, &StringBuilder_Class, kFieldAttrPrivate)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNexts[i])
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
            .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
            .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    }
    using T = MainMenuScreen_Instance;
    using S = MainMenuScreen_Statics;
    ManagedClassBuilder builder(image, MainMenuScreen_Class, "", "MainMenuScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("contentPanel", offsetof(T, contentPanel), kTypeClass, &GameObject_Class)
        .Field("newsList", offsetof(T, newsList), kTypeClass, &UiListBuilder_Class)
        .Field("menuList", offsetof(T, menuList), kTypeClass, &UiListBuilder_Class)
        .Field("listHolder", offsetof(T, listHolder), kTypeClass, &GameObject_Class)
        .Field("loadingPanel", offsetof(T, loadingPanel), kTypeClass, &GameObject_Class)
        .Field("loadingLabel", offsetof(T, loadingLabel), kTypeClass, &UILabel_Class)
        .Field("infoLabel", offsetof(T, infoLabel), kTypeClass, &UILabel_Class)
        .Field("opened", offsetof(T, opened), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("startPending", offsetof(T, startPending), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("newsLoaded", offsetof(T, newsLoaded), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Field("skipUpdateNotice", offsetof(T, skipUpdateNotice), kTypeBoolean, &::Boolean_Class)
        .Field("newsStatusLabel", offsetof(T, newsStatusLabel), kTypeClass, &UILabel_Class)
        .Field("newsLinks", offsetof(T, newsLinks), kTypeSzArray, ArrayClassOf(&::String_Class), kFieldAttrPrivate)
        .Field("newsPanel", offsetof(T, newsPanel), kTypeClass, &GameObject_Class)
        .Field("resetHoldTime", offsetof(T, resetHoldTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("extraButton", offsetof(T, extraButton), kTypeClass, &KitKeyNavigation_Class)
        .Field("menuLayout", offsetof(T, menuLayout), kTypeClass, &KitGrid_Class)
        .StaticField("openUpdateLink", offsetof(S, openUpdateLink), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .Method(s_Ctor)
        .Method(s_OpenUpdateLink)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Method(s_NewsClicked)
        .Virtual(kSlotMainMenuOnList, s_Listener[kWebListListenerOnList])
        .Virtual(kSlotMainMenuOnImage, s_Listener[kWebListListenerOnImage])
        .Virtual(kSlotMainMenuOnFailure, s_Listener[kWebListListenerOnFailure])
        .Implements(&IWebListListener_Class, kSlotMainMenuOnList);
    for (MethodRecord& method : s_NewsMethods)
        builder.Method(method);
    for (MethodRecord& method : s_Clicks)
        builder.Method(method);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}

ManagedObjectHeader* MainMenuScreen_NewsRoutine(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(s_News_Class, self);
}

void MainMenuScreen_LoadNews(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
    {
        ManagedList* items = WidgetKit::NewList(&ListItem_Class);
        List_Add<ListItem_Instance*>(
            items, NewsItem(Game::Text(kMainMenuNewsOfflineTitle), Game::Text(kMainMenuNewsOfflineSummary), Game::Text(kMainMenuNewsOfflineDate)));
        if (WidgetKit::Alive(self->newsList))
            UiListBuilder_Populate(self->newsList, items, nullptr);
        return;
    }
    ShowNewsStatus(self, true, kMainMenuNewsLoadingText);
    WebRequestRunner_PostForList(nullptr, NewsAddress(session), Game::Text(kMainMenuNewsFormValue), GameSession_GetNewsFormValue(session, nullptr), self,
                                 kMainMenuNewsTimeout, nullptr);
    // The request lives with the session, not with the menu.
    Transform_set_parent(WidgetKit::TransformOf(WebRequestRunner_GetInstance(nullptr, nullptr)), session->rootTransform, nullptr);
}

void MainMenuScreen_OnNewsLoaded(Screen* self, ManagedList* entries, const MethodRecord*)
{
    NullCheck(self);
    ShowNewsStatus(self, false, nullptr);
    self->newsLoaded = 1;
    const int32_t count = entries != nullptr ? List_get_Count(entries) : 0;
    self->newsLinks = NewManagedArray(ArrayClassOf(&::String_Class), count);
    ManagedList* items = WidgetKit::NewList(&ListItem_Class);
    for (int32_t i = 0; i < count; ++i)
    {
        auto* entry = List_get_Item<WebListEntry_Instance*>(entries, i);
        NullCheck(entry);
        List_Add<ListItem_Instance*>(items, NewsItem(entry->title, entry->summary, entry->date));
        ArrayStoreReference(self->newsLinks, i, entry->link);
        Game::Log(kMainMenuNewsArrivedLog + std::to_string(i) + ": " + Game::LogText(entry->title));
    }
    if (WidgetKit::Alive(self->newsList))
    {
        UiListBuilder_Populate(self->newsList, items, nullptr);
        // Each row's click reaches OnNewsItemClicked with the row, which the builder names by its index.
        Transform_Instance* list = WidgetKit::TransformOf(self->newsList);
        for (int32_t i = 0; i < Transform_get_childCount(list, nullptr); ++i)
        {
            KitEventListener_Instance* listener = KitEventListener_Get(nullptr, WidgetKit::GameObjectOf(Transform_GetChild(list, i, nullptr)), nullptr);
            listener->onClick = DelegateCombine(listener->onClick, NewKitClickDelegate(self, &s_NewsClicked));
        }
    }
    if (count == 0)
    {
        MenuSetActive(self->newsPanel, false);
        if (WidgetKit::Alive(self->menuLayout))
            KitGrid_Reposition(self->menuLayout, nullptr);
    }
}

void MainMenuScreen_OnNewsImage(Screen* self, int32_t, ManagedObjectHeader*, const MethodRecord*) { NullCheck(self); }

void MainMenuScreen_OnNewsFailed(Screen* self, ManagedString* text, const MethodRecord*)
{
    NullCheck(self);
    ShowBox(Table(kTextNewsFailedTitle), text != nullptr ? text : Game::Text(""), 0, nullptr);
}

void MainMenuScreen_ShowNewsUnavailable(Screen* self, const MethodRecord*)
{
    NullCheck(self);
    ShowNewsStatus(self, true, kMainMenuNewsUnavailableText);
}

void MainMenuScreen_OnNewsItemClicked(Screen* self, GameObject_Instance* item, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(item) || self->newsLinks == nullptr)
        return;
    const int32_t index = RowIndex(Game::Utf8(Object_get_name(item, nullptr)));
    if (index < 0 || index >= int32_t(self->newsLinks->GetLength()))
        return;
    ManagedString* link = ArrayElement<ManagedString*>(self->newsLinks, index);
    if (link == nullptr)
        return;
    const std::string text = Game::Utf8(link);
    if (!IsWebLink(text))
    {
        Game::LogWarning(kMainMenuNewsLinkRefusedLog + EscapeForLog(text));
        return;
    }
    ScreenController_OpenExternalLink(nullptr, link, nullptr);
    AnalyticsTracker_LogScreen(nullptr, Game::Text(kMainMenuNewsLinkPrefix + text), nullptr);
}
