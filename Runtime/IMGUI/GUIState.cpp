#include "Runtime/IMGUI/GUIState.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"

namespace
{
    // The eight display states and the record they share; main thread only.
    GUIState* s_States[kGUIDisplayCount] = {};
    GlobalGUIState* s_Global = nullptr;

    bool IsPointerEvent(int64_t type) { return type >= InputEvent::kMouseDown && type <= InputEvent::kMouseDrag; }
}

GUIState::GUIState(int32_t display, GlobalGUIState& global)
    : m_GlobalState(&global), m_CurrentEvent(VEXEL_NEW(InputEvent, kMemInput, display)), m_DisplayIndex(display)
{
}

GUIState::~GUIState()
{
    if (m_OwnsEvent)
        VEXEL_DELETE(m_CurrentEvent, kMemInput);
    VEXEL_DELETE(m_NamedControls, kMemInput);
    VEXEL_DELETE(m_Windows, kMemInput);
    VEXEL_DELETE(m_PendingControlName, kMemInput);
}

void GUIState::SetEvent(const InputEvent& event)
{
    if (ScriptingMethodPtr method = GetIMGUIScriptingClasses().event_Internal_MakeMasterEventCurrent)
    {
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddInt(event.displayIndex);
        invocation.Invoke();
    }
    *m_CurrentEvent = event;
}

void GUIState::ReplaceEvent(InputEvent* record)
{
    if (record == m_CurrentEvent || record == nullptr)
        return;
    if (m_OwnsEvent)
        VEXEL_DELETE(m_CurrentEvent, kMemInput);
    m_CurrentEvent = record;
    m_OwnsEvent = false;
}

void GUIState::ReleaseEvent(const InputEvent* record)
{
    if (record != m_CurrentEvent || m_OwnsEvent)
        return;
    m_CurrentEvent = VEXEL_NEW(InputEvent, kMemInput, *record);
    m_OwnsEvent = true;
}

void GUIState::BeginOnGUI(ObjectGUIState& objectState)
{
    m_ObjectGUIState = &objectState;
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBA(1, 1, 1, 1);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    objectState.idList.BeginOnGUI();
    ++m_OnGUINesting;
}

void GUIState::EndOnGUI()
{
    VEXEL_DELETE(m_PendingControlName, kMemInput);
    m_PendingControlName = nullptr;
    m_ObjectGUIState = nullptr;
    --m_OnGUINesting;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType)
{
    if (m_ObjectGUIState == nullptr)
        return m_GlobalState->nextControlID++;
    return NameControl(m_ObjectGUIState->idList.GetNext(*this, hint, focusType), focusType);
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType, const Rectf& rect)
{
    if (m_ObjectGUIState == nullptr)
        return m_GlobalState->nextControlID++;
    return NameControl(m_ObjectGUIState->idList.GetNextWithRect(*this, hint, focusType, rect), focusType);
}

int32_t GUIState::NameControl(int32_t id, int32_t focusType)
{
    if (focusType == kFocusPassive || m_PendingControlName == nullptr)
        return id;
    const GUIWindow* window = m_Windows != nullptr ? m_Windows->GetCurrentWindow() : nullptr;
    SetNamedControl(m_PendingControlName->c_str(), id, window != nullptr ? window->id : -1);
    VEXEL_DELETE(m_PendingControlName, kMemInput);
    m_PendingControlName = nullptr;
    return id;
}

void GUIState::SetNameOfNextControl(const char* name)
{
    VEXEL_DELETE(m_PendingControlName, kMemInput);
    m_PendingControlName = VEXEL_NEW(EngineString, kMemInput, name != nullptr ? name : "");
}

void GUIState::SetNamedControl(const char* name, int32_t controlID, int32_t windowID)
{
    if (m_NamedControls == nullptr)
        m_NamedControls = VEXEL_NEW(NamedControlMap, kMemInput);
    for (NamedControlMap::iterator it = m_NamedControls->begin(); it != m_NamedControls->end();)
        it = it->second.controlID == controlID ? m_NamedControls->erase(it) : std::next(it);
    NamedControl& entry = (*m_NamedControls)[EngineString(name)];
    entry.controlID = controlID;
    entry.windowID = windowID;
}

void GUIState::FocusKeyboardControl(const char* name)
{
    const NamedControl* found = nullptr;
    if (m_NamedControls != nullptr)
    {
        NamedControlMap::const_iterator it = m_NamedControls->find(EngineString(name != nullptr ? name : ""));
        if (it != m_NamedControls->end())
            found = &it->second;
    }
    m_KeyboardControl = found != nullptr ? found->controlID : 0;
    if (m_Windows != nullptr)
        m_Windows->FocusWindow(found != nullptr ? found->windowID : -1);
}

void GUIState::CycleKeyboardFocus(IDList* const* lists, int count, bool forward)
{
    int q = -1;
    for (int i = 0; i < count; ++i)
        if (lists[i]->HasKeyboardControl())
        {
            q = i;
            break;
        }
    int32_t result = 0;
    if (forward)
    {
        if (q >= 0 && lists[q]->GetNextKeyboardControl() != -1)
            result = lists[q]->GetNextKeyboardControl();
        else
            // From the list after q (the first without q), every list once, q last.
            for (int step = 0; step < count; ++step)
            {
                const int index = q >= 0 ? (q + 1 + step) % count : step;
                if (lists[index]->GetFirstKeyboardControl() != -1)
                {
                    result = lists[index]->GetFirstKeyboardControl();
                    break;
                }
            }
    }
    else
    {
        if (q >= 0 && lists[q]->GetPreviousKeyboardControl() != -1)
            result = lists[q]->GetPreviousKeyboardControl();
        else
            for (int step = 0; step < count; ++step)
            {
                const int index = q >= 0 ? ((q - 1 - step) % count + count) % count : count - 1 - step;
                if (lists[index]->GetLastKeyboardControl() != -1)
                {
                    result = lists[index]->GetLastKeyboardControl();
                    break;
                }
            }
    }
    m_KeyboardControl = result;
}

int64_t GUIState::GetEventType() const { return GetEventType(*m_CurrentEvent); }

int64_t GUIState::GetEventTypeForControl(int32_t controlID) const { return GetEventTypeForControl(*m_CurrentEvent, controlID); }

int64_t GUIState::GetEventType(const InputEvent& event) const
{
    const int64_t t = event.type;
    if (m_Enabled == 0)
        return t == InputEvent::kRepaint || t == InputEvent::kLayout || t == InputEvent::kUsed ? t : int64_t(InputEvent::kIgnore);
    if (!m_ClipState.IsPointerInside() && (t == InputEvent::kMouseDown || t == InputEvent::kMouseUp || t == InputEvent::kDragUpdated ||
                                            t == InputEvent::kDragPerform || t == InputEvent::kContextClick))
        return InputEvent::kIgnore;
    return t;
}

int64_t GUIState::GetEventTypeForControl(const InputEvent& event, int32_t controlID) const
{
    const int32_t hot = m_GlobalState->hotControl;
    if (hot == 0)
        return GetEventType(event);
    const int64_t t = event.type;
    if (t >= InputEvent::kRepaint || t < 0)
        return t;
    if (m_Enabled == 0)
        return InputEvent::kIgnore;
    if (m_ClipState.IsPointerInside())
        return t;
    if (IsPointerEvent(t))
        return controlID == hot ? t : int64_t(InputEvent::kIgnore);
    return controlID == hot || controlID == m_KeyboardControl ? t : int64_t(InputEvent::kIgnore);
}

void CreateGUIState(int32_t display)
{
    if (display < 0 || display >= kGUIDisplayCount || s_States[display] != nullptr)
        return;
    if (s_Global == nullptr)
        s_Global = VEXEL_NEW(GlobalGUIState, kMemInput);
    s_States[display] = VEXEL_NEW(GUIState, kMemInput, display, *s_Global);
}

void DestroyGUIState(int32_t display)
{
    if (display < 0 || display >= kGUIDisplayCount)
        return;
    VEXEL_DELETE(s_States[display], kMemInput);
    s_States[display] = nullptr;
}

GUIState* GetGUIState(int32_t display) { return display >= 0 && display < kGUIDisplayCount ? s_States[display] : nullptr; }

GlobalGUIState* GetGlobalGUIState() { return s_Global; }

void DestroyGlobalGUIState()
{
    VEXEL_DELETE(s_Global, kMemInput);
    s_Global = nullptr;
}
