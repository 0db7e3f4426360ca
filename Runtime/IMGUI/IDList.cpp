#include "Runtime/IMGUI/GUIState.h"

void IDList::BeginOnGUI()
{
    m_ReadPosition = 0;
    m_ScanState = 1;
    m_FirstKeyboardControl = m_LastKeyboardControl = m_PreviousKeyboardControl = m_NextKeyboardControl = -1;
    m_HasKeyboardControl = false;
}

int32_t IDList::CalculateNextFromHintList(GUIState& state, int32_t hint, bool focusable)
{
    // Never wraps: a control inserted in the middle only renumbers the controls after it whose
    // hints no longer line up.
    for (size_t i = size_t(m_ReadPosition); i < m_Entries.size(); ++i)
        if (m_Entries[i].hint == hint)
        {
            m_ReadPosition = int32_t(i + 1);
            return m_Entries[i].id;
        }
    Entry entry;
    entry.hint = hint;
    entry.id = state.GetGlobal().nextControlID++;
    entry.focusable = focusable;
    entry.rect = Rectf(-1, -1, -1, -1);
    m_Entries.push_back(entry);
    m_ReadPosition = int32_t(m_Entries.size());
    return entry.id;
}

int32_t IDList::Scan(GUIState& state, int32_t id, bool focusable)
{
    if (state.GetEvent().type != InputEvent::kKeyDown || state.m_Enabled == 0 || !focusable)
        return id;
    if (m_ScanState == 2)
    {
        m_NextKeyboardControl = id;
        m_ScanState = 3;
    }
    else if (m_ScanState == 1)
    {
        if (m_FirstKeyboardControl == -1)
            m_FirstKeyboardControl = id;
        if (id == state.m_KeyboardControl)
        {
            m_ScanState = 2;
            m_HasKeyboardControl = true;
        }
        else
            m_PreviousKeyboardControl = id;
    }
    m_LastKeyboardControl = id;
    return id;
}

int32_t IDList::GetNext(GUIState& state, int32_t hint, int32_t focusType)
{
    if (state.GetEvent().type == InputEvent::kUsed)
        return -1;
    const bool focusable = focusType == kFocusKeyboard || focusType >= 3;
    return Scan(state, CalculateNextFromHintList(state, hint, focusable), focusable);
}

int32_t IDList::GetNextWithRect(GUIState& state, int32_t hint, int32_t focusType, const Rectf& rect)
{
    if (state.GetEvent().type == InputEvent::kUsed)
        return -1;
    const bool focusable = focusType == kFocusKeyboard || focusType >= 3;
    const int32_t id = Scan(state, CalculateNextFromHintList(state, hint, focusable), focusable);
    const int64_t type = state.GetEvent().type;
    if (type != InputEvent::kLayout && type != InputEvent::kUsed && focusable && m_ReadPosition > 0)
        m_Entries[size_t(m_ReadPosition - 1)].rect = rect;
    return id;
}
