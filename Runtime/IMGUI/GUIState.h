// GUIState: what an OnGUI call works against on one display: the current event, colours and the
// enabled flag, control ids and keyboard focus, the clip stack; plus the GlobalGUIState that the
// eight displays share (next control id, hot control, can-hover). The managed GUI reads these
// layouts, so they stay as they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/IMGUI/GUIClipState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Objects/Modules/ObjectGUIState.h"

class GUIWindowState;

enum { kGUIDisplayCount = 8 };
enum GUIFocusType : int32_t { kFocusNative = 0, kFocusKeyboard = 1, kFocusPassive = 2 };

struct GlobalGUIState
{
    int32_t nextControlID = 1;
    int32_t hotControl = 0;
    bool canHover = true;
};

struct NamedControl
{
    int32_t controlID = 0;
    int32_t windowID = -1;
};
typedef std::map<EngineString, NamedControl, std::less<EngineString>,
                 StlLabelAllocator<std::pair<const EngineString, NamedControl>, kMemInput>>
    NamedControlMap;

struct GUIState
{
    GUIState(int32_t display, GlobalGUIState& global);
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // Makes the managed master event current, then copies the event into the current one.
    void SetEvent(const InputEvent& event);
    // Uses the record as the current event (the managed Event points the state at its own).
    void ReplaceEvent(InputEvent* record);
    // Before a record given to ReplaceEvent is freed: when it is the current event, the state
    // goes on with a copy it owns.
    void ReleaseEvent(const InputEvent* record);
    void BeginOnGUI(ObjectGUIState& objectState);
    void EndOnGUI();

    int32_t GetControlID(int32_t hint, int32_t focusType);
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf& rect);
    void SetNameOfNextControl(const char* name);
    void SetNamedControl(const char* name, int32_t controlID, int32_t windowID);
    void FocusKeyboardControl(const char* name);
    // Moves keyboard control to the next (forward) or previous focusable control across the lists.
    void CycleKeyboardFocus(IDList* const* lists, int count, bool forward);
    // The event type as scripts read it: filtered by the enabled flag and the pointer's clip.
    int64_t GetEventType() const;
    int64_t GetEventTypeForControl(int32_t controlID) const;
    // The same filters for another event record (a managed Event's own).
    int64_t GetEventType(const InputEvent& event) const;
    int64_t GetEventTypeForControl(const InputEvent& event, int32_t controlID) const;

    InputEvent& GetEvent() { return *m_CurrentEvent; }
    GlobalGUIState& GetGlobal() { return *m_GlobalState; }
    int32_t GetHotControl() const { return m_GlobalState->hotControl; }
    void SetHotControl(int32_t id) { m_GlobalState->hotControl = id; }

    int32_t m_KeyboardControl = 0;
    NamedControlMap* m_NamedControls = nullptr;  // borrowed from the display between events
    GUIWindowState* m_Windows = nullptr;          // likewise
    ColorRGBA m_Color{1, 1, 1, 1};
    ColorRGBA m_BackgroundColor{1, 1, 1, 1};
    ColorRGBA m_ContentColor{1, 1, 1, 1};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_FocusVisible = 1;
    EngineString* m_PendingControlName = nullptr;
    ObjectGUIState* m_ObjectGUIState = nullptr;
    GUIClipState m_ClipState;
    int32_t m_MouseUsed = 0;
    GlobalGUIState* m_GlobalState;
    InputEvent* m_CurrentEvent;
    bool m_OwnsEvent = true;
    int32_t m_DisplayIndex;
    int32_t m_OnGUINesting = 0;
    float m_PixelsPerPoint = 1.0f;

private:
    // Gives a pending control name to the id (not to passive controls).
    int32_t NameControl(int32_t id, int32_t focusType);
};

static_assert(offsetof(GUIState, m_NamedControls) == 8 && offsetof(GUIState, m_Color) == 24 && offsetof(GUIState, m_Enabled) == 72 &&
                  offsetof(GUIState, m_FocusVisible) == 84 && offsetof(GUIState, m_ObjectGUIState) == 96 &&
                  offsetof(GUIState, m_ClipState) == 104,
              "GUIState layout is shared with the managed GUI");

// The eight states and the global state live from the GUI manager's start to its clean-up.
void CreateGUIState(int32_t display);
void DestroyGUIState(int32_t display);
// Null outside that span or for a display outside 0..7.
GUIState* GetGUIState(int32_t display);
GlobalGUIState* GetGlobalGUIState();
void DestroyGlobalGUIState();
