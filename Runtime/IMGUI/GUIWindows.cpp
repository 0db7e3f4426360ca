#include "Runtime/IMGUI/GUIWindows.h"
#include <algorithm>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    uint32_t NewHandle(ScriptingObject object) { return object != nullptr ? ScriptingGCHandleNew(object) : 0; }
    ScriptingObject Target(uint32_t handle) { return handle != 0 ? ScriptingGCHandleGetTarget(handle) : nullptr; }

    bool Contains(const Rectf& r, const Vector2f& p) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

    // What a window pass changes on the state and puts back.
    struct SavedGUIState
    {
        explicit SavedGUIState(GUIState& state)
            : matrix(state.m_ClipState.GetMatrix()), color(state.m_Color), backgroundColor(state.m_BackgroundColor),
              contentColor(state.m_ContentColor), enabled(state.m_Enabled)
        {
        }
        void Restore(GUIState& state) const
        {
            state.m_ClipState.SetMatrix(state, state.GetEvent(), matrix);
            state.m_Color = color;
            state.m_BackgroundColor = backgroundColor;
            state.m_ContentColor = contentColor;
            state.m_Enabled = enabled;
        }
        Matrix4x4f matrix;
        ColorRGBA color, backgroundColor, contentColor;
        int32_t enabled;
    };
}

GUIWindow::GUIWindow() : color(1, 1, 1, 1), backgroundColor(1, 1, 1, 1), contentColor(1, 1, 1, 1) {}

GUIWindow::~GUIWindow() { ReleaseScriptReferences(); }

void GUIWindow::ReleaseScriptReferences()
{
    for (uint32_t* handle : {&function, &skin, &style})
    {
        if (*handle != 0)
            ScriptingGCHandleFree(*handle);
        *handle = 0;
    }
}

GUIWindowState::~GUIWindowState()
{
    for (GUIWindow* window : m_Windows)
        VEXEL_DELETE(window, kMemInput);
}

GUIWindow* GUIWindowState::FindWindow(int32_t id) const
{
    for (GUIWindow* window : m_Windows)
        if (window->id == id)
            return window;
    return nullptr;
}

void GUIWindowState::BringWindowToFront(int32_t id)
{
    GUIWindow* window = FindWindow(id);
    if (window == nullptr)
        return;
    int32_t smallest = 0;
    for (const GUIWindow* other : m_Windows)
        smallest = std::min(smallest, other->depth);
    window->depth = smallest - 1;
    m_NeedsSort = true;
}

Rectf GUIWindowState::GetWindowRect(int32_t id) const
{
    const GUIWindow* window = FindWindow(id);
    return window != nullptr ? window->rect : Rectf();
}

void GUIWindowState::MoveWindow(int32_t id, const Rectf& rect)
{
    GUIWindow* window = FindWindow(id);
    if (window == nullptr)
        return;
    const Rectf& r = window->rect;
    if (r.x != rect.x || r.y != rect.y || r.width != rect.width || r.height != rect.height)
    {
        window->rect = rect;
        window->moved = true;
    }
}

void GUIWindowState::ReleaseScriptReferences()
{
    for (GUIWindow* window : m_Windows)
        window->ReleaseScriptReferences();
}

void GUIWindowState::SortWindows()
{
    // Equal depths (windows just created) keep their declaration order.
    std::stable_sort(m_Windows.begin(), m_Windows.end(), [](const GUIWindow* a, const GUIWindow* b) { return a->depth < b->depth; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->depth = int32_t(i);
}

Rectf GUIWindows::DoWindow(GUIState& state, int32_t id, const Rectf& clientRect, ScriptingObject function, const GUIContent& title,
                           ScriptingObject style, ScriptingObject skin, bool forceRect)
{
    if (state.m_Windows == nullptr)
        state.m_Windows = VEXEL_NEW(GUIWindowState, kMemInput);
    GUIWindowState& list = *state.m_Windows;
    if (list.m_CurrentWindow != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.");
        return Rectf();
    }
    GUIWindow* window = list.FindWindow(id);
    if (window == nullptr)
    {
        window = VEXEL_NEW(GUIWindow, kMemInput);
        window->id = id;
        list.m_Windows.push_back(window);
        list.m_NeedsSort = true;
    }
    if (window->moved)
        window->moved = false;
    else
        window->rect = clientRect;
    window->title = title;
    window->ReleaseScriptReferences();
    window->function = NewHandle(function);
    window->skin = NewHandle(skin);
    window->style = NewHandle(style);
    window->used = true;
    window->enabled = state.m_Enabled != 0;
    window->color = state.m_Color;
    window->backgroundColor = state.m_BackgroundColor;
    window->contentColor = state.m_ContentColor;
    window->matrix = state.m_ClipState.GetMatrix();
    window->forceRect = forceRect;
    return window->rect;
}

GUIWindow* GUIWindows::FindWindowUnderPointer(GUIState& state)
{
    if (state.m_Windows == nullptr)
        return nullptr;
    InputEvent probe = state.GetEvent();
    for (GUIWindow* window : state.m_Windows->m_Windows)
    {
        state.m_ClipState.SetMatrix(state, probe, window->matrix);
        if (Contains(window->rect, probe.mousePosition))
            return window;
    }
    return nullptr;
}

void GUIWindows::BeginWindows(GUIState& state, bool runOwnClip)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowState& list = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    const SavedGUIState saved(state);
    if (runOwnClip)
        state.m_ClipState.Begin(state, event);
    if (list.m_NeedsSort)
        list.SortWindows();

    GUIWindow* target = nullptr;
    switch (event.type)
    {
        case InputEvent::kMouseDown:
            list.m_FocusedWindow = -1;
            target = FindWindowUnderPointer(state);
            if (target != nullptr)
            {
                target->depth = -1;
                list.m_FocusedWindow = target->id;
                list.SortWindows();
            }
            break;
        case InputEvent::kMouseUp:
        case InputEvent::kMouseMove:
        case InputEvent::kMouseDrag:
            target = state.GetHotControl() != 0 ? list.FindFocusedWindow() : FindWindowUnderPointer(state);
            break;
        case InputEvent::kScrollWheel:
        case InputEvent::kDragUpdated:
        case InputEvent::kDragPerform:
        case InputEvent::kDragExited:
            target = FindWindowUnderPointer(state);
            break;
        case InputEvent::kRepaint:
            // The state is left as it is: the next clip pass resets the matrix.
            state.GetGlobal().canHover = FindWindowUnderPointer(state) == nullptr;
            return;
        case InputEvent::kLayout:
            for (GUIWindow* window : list.m_Windows)
                window->used = false;
            break;
        default:
            target = list.FindFocusedWindow();
            break;
    }
    if (target != nullptr && target->function != 0)
        CallWindow(state, *target);
    saved.Restore(state);
    if (runOwnClip)
        state.m_ClipState.End(state, event);
}

void GUIWindows::EndWindows(GUIState& state)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowState& list = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    const SavedGUIState saved(state);
    if (event.type == InputEvent::kRepaint)
    {
        GUIWindow* under = FindWindowUnderPointer(state);
        for (size_t i = list.m_Windows.size(); i-- > 0;)
        {
            GUIWindow* window = list.m_Windows[i];
            state.GetGlobal().canHover = window == under;
            CallWindow(state, *window);
        }
        state.GetGlobal().canHover = true;
    }
    else if (event.type == InputEvent::kLayout)
    {
        size_t kept = 0;
        for (size_t i = 0; i < list.m_Windows.size(); ++i)
        {
            GUIWindow* window = list.m_Windows[i];
            if (window->used)
                list.m_Windows[kept++] = window;
            else
            {
                VEXEL_DELETE(window, kMemInput);
                list.m_NeedsSort = true;
            }
        }
        list.m_Windows.resize_uninitialized(kept);
        if (list.FindFocusedWindow() == nullptr)
            list.m_FocusedWindow = -1;
        if (list.m_NeedsSort)
            list.SortWindows();
        for (size_t i = 0; i < list.m_Windows.size(); ++i)
            CallWindow(state, *list.m_Windows[i]);
    }
    saved.Restore(state);
    if (event.type != InputEvent::kLayout)
        list.ReleaseScriptReferences();
}

void GUIWindows::CallWindow(GUIState& state, GUIWindow& window)
{
    GUIWindowState& list = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    state.m_Color = window.color;
    state.m_BackgroundColor = window.backgroundColor;
    state.m_ContentColor = window.contentColor;
    state.m_Enabled = window.enabled;
    state.m_ClipState.SetMatrix(state, event, window.matrix);
    list.m_CurrentWindow = &window;
    const bool repaint = event.type == InputEvent::kRepaint;
    const bool pointerOver = Contains(window.rect, event.mousePosition);
    if (repaint && pointerOver)
        state.m_MouseUsed = 1;
    const bool focused = list.m_FocusedWindow == window.id;
    const int32_t focusVisible = state.m_FocusVisible;
    state.m_FocusVisible = focusVisible != 0 && focused;
    if (repaint)
        if (GUIStyle* style = GUIStyle::FromManaged(Target(window.style)))
            style->Draw(state, window.rect, window.title, pointerOver, false, focused, false);
    state.m_ClipState.Push(state, event, window.rect, Vector2f(0, 0), Vector2f(0, 0), false);
    ObjectGUIState* previous = state.m_ObjectGUIState;
    state.BeginOnGUI(window.objectGUIState);
    if (ScriptingMethodPtr call = GetIMGUIScriptingClasses().gui_CallWindowDelegate)
    {
        ScriptingInvocation invocation(call);
        invocation.Arguments().AddObject(Target(window.function));
        invocation.Arguments().AddInt(window.id);
        invocation.Arguments().AddObject(Target(window.skin));
        invocation.Arguments().AddInt(window.forceRect ? 1 : 0);
        invocation.Arguments().AddFloat(window.rect.width);
        invocation.Arguments().AddFloat(window.rect.height);
        invocation.Arguments().AddObject(Target(window.style));
        invocation.logException = false;
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
        {
            bool handled = false;
            if (ScriptingMethodPtr end = GetIMGUIScriptingClasses().guiUtility_EndGUIFromException)
            {
                ScriptingInvocation endInvocation(end);
                endInvocation.Arguments().AddObject(exception);
                endInvocation.logException = false;
                ScriptingExceptionPtr second = nullptr;
                handled = endInvocation.InvokeBoolean(&second) && second == nullptr;
            }
            if (!handled)
                LogScriptingException(exception, 0, nullptr);
        }
    }
    state.EndOnGUI();
    state.m_ObjectGUIState = previous;
    state.m_ClipState.Pop(state, event);
    list.m_CurrentWindow = nullptr;
    state.m_FocusVisible = focusVisible;
}
