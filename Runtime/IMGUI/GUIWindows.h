// GUI windows: the per-display list of the windows that scripts declare in OnGUI, their depth
// order and focus, the routing of each event to the right window and the call of each window's
// managed function, which the GUI manager runs at fixed points of every event.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Modules/ObjectGUIState.h"

struct GUIState;

struct GUIWindow
{
    GUIWindow();
    ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    void ReleaseScriptReferences();

    int32_t id = 0;
    ObjectGUIState objectGUIState;
    Rectf rect;
    int32_t depth = -1;
    GUIContent title;
    bool used = false;
    bool moved = false;
    bool forceRect = false;
    // Collector handles, valid from the declaration to the end of the event; 0 = none.
    uint32_t function = 0;
    uint32_t skin = 0;
    uint32_t style = 0;
    ColorRGBA color;
    ColorRGBA backgroundColor;
    ColorRGBA contentColor;
    Matrix4x4f matrix;
    bool enabled = true;
};

class GUIWindowState
{
public:
    GUIWindowState() : m_Windows(kMemInput) {}
    ~GUIWindowState();
    GUIWindowState(const GUIWindowState&) = delete;
    GUIWindowState& operator=(const GUIWindowState&) = delete;

    GUIWindow* FindWindow(int32_t id) const;
    GUIWindow* FindFocusedWindow() const { return FindWindow(m_FocusedWindow); }
    GUIWindow* GetCurrentWindow() const { return m_CurrentWindow; }
    size_t GetWindowCount() const { return m_Windows.size(); }
    GUIWindow* GetWindowAt(size_t index) const { return m_Windows[index]; }
    int32_t GetFocusedWindowID() const { return m_FocusedWindow; }
    void FocusWindow(int32_t id) { m_FocusedWindow = id; }
    void BringWindowToFront(int32_t id);
    Rectf GetWindowRect(int32_t id) const;
    void MoveWindow(int32_t id, const Rectf& rect);
    void ReleaseScriptReferences();
    // By depth, then each window's depth becomes its index.
    void SortWindows();

private:
    friend struct GUIWindows;
    dynamic_array<GUIWindow*> m_Windows;  // owned; index 0 is the front after sorting
    int32_t m_FocusedWindow = -1;
    bool m_NeedsSort = false;
    GUIWindow* m_CurrentWindow = nullptr;
};

struct GUIWindows
{
    // Records a declaration and answers the window's rect; (0, 0, 0, 0) inside a window function.
    static Rectf DoWindow(GUIState& state, int32_t id, const Rectf& clientRect, ScriptingObject function, const GUIContent& title,
                          ScriptingObject style, ScriptingObject skin, bool forceRect);
    // Around the behaviours of an event: Begin routes input to its window, End draws (Repaint)
    // or lays out (Layout) every window.
    static void BeginWindows(GUIState& state, bool runOwnClip);
    static void EndWindows(GUIState& state);
    static GUIWindow* FindWindowUnderPointer(GUIState& state);
    static void CallWindow(GUIState& state, GUIWindow& window);
};
