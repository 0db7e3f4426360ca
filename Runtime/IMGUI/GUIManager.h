// GUIManager: the list of script behaviours that have an OnGUI method and the dispatch of every
// GUI event to them: a layout pass, then input front to back or repaint back to front, with the
// windows interleaved, keyboard focus moved on Tab, and the keyboard state of each display kept
// between events. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"

class MonoBehaviour;
typedef ListNode<MonoBehaviour> GUIBehaviourListNode;

// Keyboard state of one display between events; it moves into the display's GUI state while an
// event runs and back afterwards.
struct GUIKeyboardState
{
    GUIKeyboardState() = default;
    ~GUIKeyboardState();
    GUIKeyboardState(const GUIKeyboardState&) = delete;
    GUIKeyboardState& operator=(const GUIKeyboardState&) = delete;

    void MoveInto(GUIState& state);
    void TakeFrom(GUIState& state);

    int32_t keyboardControl = 0;
    int32_t focusVisible = 1;
    GUIWindowState* windows = nullptr;        // owned
    NamedControlMap* namedControls = nullptr;  // owned
};

struct GUICallbackEntry
{
    int32_t depth;
    MonoBehaviour* behaviour;
};

class GUIManager
{
public:
    GUIManager();
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // Links the node at the end of the list (unlinking it from any list first).
    void AddGUIBehaviour(GUIBehaviourListNode& node);
    // The GUI-input hook: every queued event but MouseMove goes to the GUI; used ones are removed.
    static void ProcessQueuedEvents();
    // The GUI-repaint hook: a Repaint of the display's newest event.
    static void RepaintDisplay(int displayIndex);
    // Sends one event; on return its type is the one the GUI left it with.
    void DoGUIEvent(InputEvent& event, bool isInput);
    void RecordInputTime(const InputEvent& event);
    float GetLastInputTime(int displayIndex) const;

    bool GetMouseUsed() const { return m_MouseUsed; }
    GUIKeyboardState& GetKeyboardState(int displayIndex) { return m_KeyboardState[displayIndex]; }
    const InputEvent& GetLastEvent(int displayIndex) const { return m_LastEvent[displayIndex]; }
    size_t GetBehaviourCount() const;

private:
    void CollectReceivers(int displayIndex, dynamic_array<MonoBehaviour*>& receivers, bool& used);

    GUIBehaviourListNode m_Behaviours;  // list head
    bool m_MouseUsed = false;
    dynamic_array<GUICallbackEntry> m_CallbackList;
    float m_LastInputTime[kGUIDisplayCount] = {};
    InputEvent m_LastEvent[kGUIDisplayCount];
    GUIKeyboardState m_KeyboardState[kGUIDisplayCount];
};

// Sets the player loop's two GUI hooks and the end-of-frame clear, makes the manager and the
// eight GUI states; CleanupGUIManager undoes it all.
void InitGUIManager();
void CleanupGUIManager();
GUIManager* GetGUIManager();

// The stack of displays whose events are running; 0 when empty.
void PushCurrentDisplay(int displayIndex);
int PopCurrentDisplay();
int GetCurrentDisplayIndex();
GUIState& GetCurrentGUIState();
