#include "Runtime/IMGUI/GUIManager.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Misc/UserAuthorizationDialog.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    GUIManager* s_GUIManager = nullptr;  // main thread only

    enum { kDisplayStackSize = 128 };
    int s_DisplayStack[kDisplayStackSize];
    int s_DisplayTop = -1;

    void ClearQueuedGUIEvents() { GetGUIEventManager().Clear(); }

    bool CallGUI(MonoBehaviour& behaviour, int layoutType, int displayIndex) { return behaviour.DoGUI(layoutType, 0, displayIndex); }
}

GUIKeyboardState::~GUIKeyboardState()
{
    VEXEL_DELETE(windows, kMemInput);
    VEXEL_DELETE(namedControls, kMemInput);
}

void GUIKeyboardState::MoveInto(GUIState& state)
{
    state.m_KeyboardControl = keyboardControl;
    state.m_FocusVisible = focusVisible;
    state.m_Windows = windows;
    state.m_NamedControls = namedControls;
    windows = nullptr;
    namedControls = nullptr;
}

void GUIKeyboardState::TakeFrom(GUIState& state)
{
    keyboardControl = state.m_KeyboardControl;
    focusVisible = state.m_FocusVisible;
    windows = state.m_Windows;
    namedControls = state.m_NamedControls;
    state.m_Windows = nullptr;
    state.m_NamedControls = nullptr;
}

GUIManager::GUIManager() : m_CallbackList(kMemInput)
{
    m_Behaviours.previous = m_Behaviours.next = &m_Behaviours;
}

GUIManager::~GUIManager()
{
    // Behaviours still linked keep a node that must not point at a manager that is gone.
    while (m_Behaviours.next != &m_Behaviours)
        m_Behaviours.next->Unlink();
}

void GUIManager::AddGUIBehaviour(GUIBehaviourListNode& node)
{
    if (&node == &m_Behaviours)
        return;
    node.InsertBefore(m_Behaviours);
}

size_t GUIManager::GetBehaviourCount() const
{
    size_t count = 0;
    for (const GUIBehaviourListNode* node = m_Behaviours.next; node != &m_Behaviours; node = node->next)
        ++count;
    return count;
}

void GUIManager::RecordInputTime(const InputEvent& event)
{
    if (event.type != InputEvent::kMouseDown && event.type != InputEvent::kMouseUp && event.type != InputEvent::kKeyDown)
        return;
    if (event.displayIndex < 0 || event.displayIndex >= kGUIDisplayCount)
        return;
    if (const TimeManager* time = GetTimeManagerPtr())
        m_LastInputTime[event.displayIndex] = float(time->GetRealtimeSinceStartup());
}

float GUIManager::GetLastInputTime(int displayIndex) const
{
    return displayIndex >= 0 && displayIndex < kGUIDisplayCount ? m_LastInputTime[displayIndex] : 0.0f;
}

void GUIManager::ProcessQueuedEvents()
{
    GUIManager* manager = s_GUIManager;
    if (manager == nullptr)
        return;
    GUIEventManager& queue = GetGUIEventManager();
    for (int d = 0; d < kGUIDisplayCount; ++d)
        if (const InputEvent* last = queue.FindLastEventForDisplay(d))
            manager->m_LastEvent[d] = *last;
    dynamic_array<size_t> used(kMemTempAlloc);
    for (size_t i = 0; i < queue.GetEventCount(); ++i)
    {
        InputEvent event = queue.GetEventAt(i);
        if (event.type == InputEvent::kMouseMove)
            continue;
        manager->RecordInputTime(event);
        manager->DoGUIEvent(event, true);
        if (event.type == InputEvent::kUsed)
            used.push_back(i);
    }
    // Highest first, so that the lower indices stay valid.
    for (size_t i = used.size(); i-- > 0;)
        if (used[i] < queue.GetEventCount())
            queue.RemoveEventAt(used[i]);
}

void GUIManager::RepaintDisplay(int displayIndex)
{
    GUIManager* manager = s_GUIManager;
    if (manager == nullptr || displayIndex < 0 || displayIndex >= kGUIDisplayCount)
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    InputEvent event = manager->m_LastEvent[displayIndex];
    event.type = InputEvent::kRepaint;
    event.displayIndex = displayIndex;
    manager->DoGUIEvent(event, false);
}

void GUIManager::CollectReceivers(int d, dynamic_array<MonoBehaviour*>& receivers, bool& used)
{
    // The nodes move to a temporary list and back one by one as they are visited, so a behaviour
    // unlinked during the walk is not visited afterwards and one linked during it waits.
    GUIBehaviourListNode pending;
    pending.previous = pending.next = &pending;
    if (m_Behaviours.next != &m_Behaviours)
    {
        pending.next = m_Behaviours.next;
        pending.previous = m_Behaviours.previous;
        pending.next->previous = &pending;
        pending.previous->next = &pending;
        m_Behaviours.previous = m_Behaviours.next = &m_Behaviours;
    }
    while (pending.next != &pending)
    {
        GUIBehaviourListNode* node = pending.next;
        node->InsertBefore(m_Behaviours);
        MonoBehaviour* behaviour = node->owner;
        if (behaviour == nullptr || (behaviour->GetGUIDisplayMask() & (1 << d)) == 0)
            continue;
        if (behaviour->GetUseGUILayout())
            receivers.push_back(behaviour);
        else if (!used)
            used = CallGUI(*behaviour, 0, d);
    }
}

void GUIManager::DoGUIEvent(InputEvent& e, bool isInput)
{
    const int d = e.displayIndex;
    GUIState* statePointer = GetGUIState(d);
    if (statePointer == nullptr)
        return;
    GUIState& S = *statePointer;
    S.SetEvent(e);
    InputEvent& event = S.GetEvent();
    PushCurrentDisplay(d);
    GUIKeyboardState& keyboard = m_KeyboardState[d];
    keyboard.MoveInto(S);
    S.m_PixelsPerPoint = 1.0f;

    Component* exclusive = UserAuthorizationDialog::GetGUIReceiver(GetUserAuthorizationDialog());
    MonoBehaviour* exclusiveBehaviour = exclusive != nullptr && exclusive->IsScriptBehaviour() ? static_cast<MonoBehaviour*>(exclusive) : nullptr;
    if (exclusiveBehaviour == nullptr && m_Behaviours.next == &m_Behaviours)
    {
        keyboard.TakeFrom(S);
        if (keyboard.windows != nullptr)
            keyboard.windows->ReleaseScriptReferences();
        m_MouseUsed = false;
        PopCurrentDisplay();
        return;
    }
    if (const ScreenManager* screen = GetScreenManager())
        if (screen->GetCursorLockMode() == kCursorLocked)
            event.mousePosition = Vector2f(-10000, -10000);

    const int64_t T = event.type;
    int tabDirection = 0;
    if (T == InputEvent::kKeyDown && (event.character == 9 || event.character == 25))
        tabDirection = (event.modifiers & InputEvent::kShift) != 0 ? -1 : 1;

    bool used = false;
    dynamic_array<MonoBehaviour*> receivers(kMemTempAlloc);
    receivers.reserve(GetBehaviourCount() + 1);
    if (exclusiveBehaviour != nullptr)
        receivers.push_back(exclusiveBehaviour);
    else
        CollectReceivers(d, receivers, used);

    m_CallbackList.clear();
    if (!receivers.empty())
    {
        event.type = InputEvent::kLayout;
        GUIWindows::BeginWindows(S, true);
        for (MonoBehaviour* behaviour : receivers)
        {
            CallGUI(*behaviour, 1, d);
            GUICallbackEntry entry = {S.m_Depth, behaviour};
            m_CallbackList.push_back(entry);
        }
        S.m_ClipState.Begin(S, event);
        GUIWindows::EndWindows(S);
        S.m_ClipState.End(S, event);
        std::stable_sort(m_CallbackList.begin(), m_CallbackList.end(),
                         [](const GUICallbackEntry& a, const GUICallbackEntry& b) { return a.depth < b.depth; });
        event.type = T;
    }

    const size_t count = m_CallbackList.size();
    if (isInput)
    {
        S.m_MouseUsed = m_MouseUsed;
        if (event.type != InputEvent::kUsed && count != 0)
        {
            bool windowsRun = false;
            for (size_t i = 1; i <= count; ++i)
            {
                const GUICallbackEntry& entry = m_CallbackList[i - 1];
                const bool runWindows = !windowsRun && (i == count || entry.depth >= 1);
                if (runWindows)
                {
                    windowsRun = true;
                    GUIWindows::BeginWindows(S, true);
                }
                used = CallGUI(*entry.behaviour, 1, d);
                if (runWindows)
                    GUIWindows::EndWindows(S);
                if (used)
                    break;
            }
        }
        if (T == InputEvent::kMouseDown && !used)
            S.m_KeyboardControl = 0;
        if (T == InputEvent::kMouseDown || T == InputEvent::kMouseUp)
            S.m_MouseUsed = S.m_MouseUsed != 0 || used;
    }
    else
    {
        S.m_MouseUsed = 0;
        m_MouseUsed = false;
        GUIWindows::BeginWindows(S, true);
        bool windowsDrawn = false;
        for (size_t i = 1; i <= count; ++i)
        {
            const GUICallbackEntry& entry = m_CallbackList[count - i];
            CallGUI(*entry.behaviour, 1, d);
            const bool nextBelow = i < count && m_CallbackList[count - i - 1].depth < 1;
            if (!windowsDrawn && (i == count || nextBelow))
            {
                windowsDrawn = true;
                S.m_ClipState.Begin(S, event);
                GUIWindows::EndWindows(S);
                S.m_ClipState.End(S, event);
            }
        }
    }

    if (tabDirection != 0 && event.type != InputEvent::kUsed && count != 0)
    {
        dynamic_array<IDList*> lists(kMemTempAlloc);
        GUIWindow* focused = S.m_Windows != nullptr ? S.m_Windows->FindFocusedWindow() : nullptr;
        if (focused != nullptr)
            lists.push_back(&focused->objectGUIState.idList);
        else
            for (const GUICallbackEntry& entry : m_CallbackList)
                lists.push_back(&entry.behaviour->GetObjectGUIState().idList);
        S.CycleKeyboardFocus(lists.data(), int(lists.size()), tabDirection > 0);
    }

    keyboard.TakeFrom(S);
    if (keyboard.windows != nullptr)
        keyboard.windows->ReleaseScriptReferences();
    m_MouseUsed = S.m_MouseUsed != 0;
    if (m_MouseUsed)
        if (ScriptingMethodPtr moved = GetCommonScriptingClasses().sendMouseEvents_SetMouseMoved)
        {
            ScriptingInvocation invocation(moved);
            invocation.Invoke();
        }
    e.type = event.type;
    PopCurrentDisplay();
}

void InitGUIManager()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.IMGUIProcessInput = &GUIManager::ProcessQueuedEvents;
    hooks.IMGUIRenderDisplay = &GUIManager::RepaintDisplay;
    GetPlayerLoopSteps().ClearGUIEvents = &ClearQueuedGUIEvents;
    if (s_GUIManager == nullptr)
        s_GUIManager = VEXEL_NEW(GUIManager, kMemInput);
    for (int d = 0; d < kGUIDisplayCount; ++d)
        CreateGUIState(d);
}

void CleanupGUIManager()
{
    for (int d = 0; d < kGUIDisplayCount; ++d)
        DestroyGUIState(d);
    VEXEL_DELETE(s_GUIManager, kMemInput);
    s_GUIManager = nullptr;
    DestroyGlobalGUIState();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.IMGUIProcessInput == &GUIManager::ProcessQueuedEvents)
        hooks.IMGUIProcessInput = nullptr;
    if (hooks.IMGUIRenderDisplay == &GUIManager::RepaintDisplay)
        hooks.IMGUIRenderDisplay = nullptr;
    if (GetPlayerLoopSteps().ClearGUIEvents == &ClearQueuedGUIEvents)
        GetPlayerLoopSteps().ClearGUIEvents = nullptr;
}

GUIManager* GetGUIManager() { return s_GUIManager; }

void PushCurrentDisplay(int displayIndex)
{
    VEXEL_ASSERT(s_DisplayTop + 1 < kDisplayStackSize);
    if (s_DisplayTop + 1 < kDisplayStackSize)
        s_DisplayStack[++s_DisplayTop] = displayIndex;
}

int PopCurrentDisplay()
{
    VEXEL_ASSERT(s_DisplayTop >= 0);
    return s_DisplayTop >= 0 ? s_DisplayStack[s_DisplayTop--] : 0;
}

int GetCurrentDisplayIndex() { return s_DisplayTop >= 0 ? s_DisplayStack[s_DisplayTop] : 0; }

GUIState& GetCurrentGUIState()
{
    GUIState* state = GetGUIState(GetCurrentDisplayIndex());
    VEXEL_ASSERT(state != nullptr);
    return *state;
}
