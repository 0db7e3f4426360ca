// ObjectGUIState: the control ids of one OnGUI function (a script behaviour's or a GUI window's),
// kept across calls so that controls asking in the same order get the same ids. The behaviour
// owns it and hands it to the GUI module (IIMGUI::CallOnGUI); its operations belong to the GUI
// module (Runtime/IMGUI/IDList.cpp).
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Rect.h"

struct GUIState;

class IDList
{
public:
    struct Entry
    {
        int32_t hint;
        int32_t id;
        bool focusable;
        Rectf rect;  // (-1, -1, -1, -1) until a focusable control stores its rect
    };

    IDList() : m_Entries(kMemInput) {}

    // At the start of every OnGUI call: the read position and the Tab scan start again.
    void BeginOnGUI();
    // The id of the next control with this hint; -1 while the event is used.
    int32_t GetNext(GUIState& state, int32_t hint, int32_t focusType);
    // The same, storing the rect on the entry of a focusable control outside Layout.
    int32_t GetNextWithRect(GUIState& state, int32_t hint, int32_t focusType, const Rectf& rect);
    // The id of the first entry with the hint at or after the read position, else a new one.
    int32_t CalculateNextFromHintList(GUIState& state, int32_t hint, bool focusable);

    bool HasKeyboardControl() const { return m_HasKeyboardControl; }
    int32_t GetFirstKeyboardControl() const { return m_FirstKeyboardControl; }
    int32_t GetLastKeyboardControl() const { return m_LastKeyboardControl; }
    int32_t GetPreviousKeyboardControl() const { return m_PreviousKeyboardControl; }
    int32_t GetNextKeyboardControl() const { return m_NextKeyboardControl; }
    const dynamic_array<Entry>& GetEntries() const { return m_Entries; }

private:
    int32_t Scan(GUIState& state, int32_t id, bool focusable);

    int32_t m_ScanState = 1;  // 1 looking for the focused control, 2 found it, 3 next one recorded
    int32_t m_FirstKeyboardControl = -1;
    int32_t m_LastKeyboardControl = -1;
    int32_t m_PreviousKeyboardControl = -1;
    int32_t m_NextKeyboardControl = -1;
    bool m_HasKeyboardControl = false;
    dynamic_array<Entry> m_Entries;
    int32_t m_ReadPosition = 0;
};

struct ObjectGUIState
{
    IDList idList;
};
