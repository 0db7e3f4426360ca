#include "Runtime/Platform/iOS/TouchInput.h"
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "Runtime/Platform/iOS/MotionInput.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellState.h"

std::atomic<uint32_t> g_TouchFrame{0};

namespace
{
    // Key codes of mouse buttons 0..2.
    const int kMouseButton0Key = 323;

    TouchTable s_Table;
    TouchSnapshot s_Snapshot;
    // Views compared by identity, in the order they were added.
    std::vector<UIView*> s_IgnoredTouchViews;
    std::vector<UIView*> s_MainViewTouchViews;

    // -1 not computed yet.
    int s_ForceTouchAvailable = -1;
    int s_StylusSupported = -1;

    // Mouse emulation memory from the previous frame.
    int s_PrevActiveCount = 0;
    float s_PrevMean[2] = {0, 0};
    bool s_MouseButtonState[2] = {false, false};

    bool Contains(const std::vector<UIView*>& views, const UIView* view) { return std::find(views.begin(), views.end(), view) != views.end(); }

    void RemoveView(std::vector<UIView*>& views, const UIView* view) { views.erase(std::remove(views.begin(), views.end(), view), views.end()); }

    bool IsFinished(int32_t phase) { return phase == kTouchEnded || phase == kTouchCanceled; }

    bool ForceTouchAvailable()
    {
        if (s_ForceTouchAvailable < 0)
        {
            const UIView* mainView = static_cast<const UIView*>(ShellGetMainView());
            s_ForceTouchAvailable = gShellState.osAtLeast90 && mainView != nullptr && mainView->GetForceTouchCapability() == 2;
        }
        return s_ForceTouchAvailable != 0;
    }

    bool StylusSupported()
    {
        if (s_StylusSupported < 0)
            s_StylusSupported = gShellState.osAtLeast91 && ShellIsSpecialGeneration();
        return s_StylusSupported != 0;
    }

    void ReleaseSnapshot()
    {
        for (uint32_t i = 0; i < s_Snapshot.count; ++i)
        {
            if (s_Snapshot.entries[i].uiTouch != nullptr)
                s_Snapshot.entries[i].uiTouch->Release();
            s_Snapshot.entries[i].uiTouch = nullptr;
        }
        s_Snapshot.count = 0;
    }

    void ResetTouches()
    {
        for (int i = 0; i < kMaxTouchCount; ++i)
        {
            TouchSlot& slot = s_Table.slots[i];
            if (slot.uiTouch != nullptr)
                slot.uiTouch->Release();
            std::memset(&slot, 0, sizeof(slot));
            slot.record.slotId = i;
            slot.record.force = slot.record.maxForce = 1.0f;
        }
        s_Table.usedCount = 0;
        ReleaseSnapshot();
    }

    void ResetSlotForFrame(TouchSlot& slot, int32_t phase)
    {
        TouchRecord& r = slot.record;
        r.moveDelta[0] = r.moveDelta[1] = 0;
        r.timeDelta = 0;
        r.tapCount = 0;
        r.phase = phase;
        slot.pendingEndPhase = 0;
        r.force = r.maxForce = 1.0f;
        r.altitudeAngle = r.azimuthAngle = 0;
    }

    TouchSlot* FindSlot(UITouch* touch, uint32_t frame)
    {
        for (uint32_t i = 0; i < s_Table.usedCount; ++i)
        {
            TouchSlot& slot = s_Table.slots[i];
            if (slot.uiTouch == touch && !IsFinished(slot.pendingEndPhase) && (slot.frameStamp < frame || !IsFinished(slot.record.phase)))
                return &slot;
        }
        for (uint32_t i = 0; i < kMaxTouchCount; ++i)
        {
            TouchSlot& slot = s_Table.slots[i];
            if (slot.uiTouch == nullptr)
            {
                touch->Retain();
                slot.uiTouch = touch;
                s_Table.usedCount = std::max(s_Table.usedCount, i + 1);
                return &slot;
            }
        }
        return nullptr;
    }

    // Points of the coordinate view to screen pixels, origin bottom-left. A view without area
    // gives the origin rather than a division by zero.
    void ToScreen(const CGPoint& point, const CGRect& bounds, float* out)
    {
        const ScreenStateIPhone& screen = GetScreenStateIPhone();
        const double width = screen.screenWidth, height = screen.screenHeight;
        out[0] = bounds.size.width > 0 ? float(width * point.x / bounds.size.width) : 0.0f;
        out[1] = bounds.size.height > 0 ? float(height * (1.0 - point.y / bounds.size.height)) : 0.0f;
    }

    void LocateTouch(TouchSlot& slot, UITouch* touch)
    {
        UIView* view = touch->GetView();
        UIView* mainView = static_cast<UIView*>(ShellGetMainView());
        const UIView* coordinateView = mainView != nullptr && Contains(s_MainViewTouchViews, view) ? mainView : view;
        CGPoint location, previous;
        TouchRecord& r = slot.record;
        if (gShellFeatures.preciseStylusInput && StylusSupported() && r.kind == kTouchStylus)
        {
            location = touch->PreciseLocationInView(coordinateView);
            previous = touch->PrecisePreviousLocationInView(coordinateView);
            r.azimuthAngle = float(touch->GetAzimuthAngleInView(coordinateView));
            r.altitudeAngle = float(touch->GetAltitudeAngle());
        }
        else
        {
            location = touch->LocationInView(coordinateView);
            previous = touch->PreviousLocationInView(coordinateView);
        }
        const CGRect bounds = coordinateView != nullptr ? coordinateView->GetBounds() : CGRect();
        float now[2], before[2];
        ToScreen(location, bounds, now);
        ToScreen(previous, bounds, before);
        r.screenPosition[0] = now[0];
        r.screenPosition[1] = now[1];
        r.viewPosition[0] = float(location.x);
        r.viewPosition[1] = float(location.y);
        r.moveDelta[0] += now[0] - before[0];
        r.moveDelta[1] += now[1] - before[1];
    }

    void FillMouseEventFromTouches(int display, InputEvent& event)
    {
        event = InputEvent(display);
        const InputManager& input = GetInputManager();
        const float* position = input.GetMousePosition();
        const float* delta = input.GetMouseDelta();
        event.mousePosition = Vector2f(position[0], float(GetScreenStateIPhone().screenHeight) - position[1]);
        event.delta = Vector2f(delta[0], delta[1]);
        event.pressure = 1.0f;
        event.clickCount = 1;
        const int active = std::min<int>(GetActiveTouchCount(), int(s_Snapshot.count));
        for (int i = 0; i < active; ++i)
            event.clickCount = std::max(event.clickCount, s_Snapshot.entries[i].record.tapCount);
    }

    void SendMouseButtonEvent(int display, int button, bool down)
    {
        InputEvent event;
        FillMouseEventFromTouches(display, event);
        event.button = button;
        event.type = down ? InputEvent::kMouseDown : InputEvent::kMouseUp;
        GetGUIEventManager().QueueEvent(event);
        if (!down)
        {
            // Moves the GUI's idea of the pointer off every control.
            InputEvent away(display);
            away.type = InputEvent::kMouseUp;
            away.mousePosition = Vector2f(FLT_MAX, FLT_MAX);
            GetGUIEventManager().QueueEvent(away);
        }
    }

    void SendMouseEvents(int display, const bool held[3])
    {
        const float* d = GetInputManager().GetMouseDelta();
        if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3] > 1e-6f)
        {
            InputEvent event;
            FillMouseEventFromTouches(display, event);
            event.type = InputEvent::kMouseMove;
            event.button = 0;
            if (s_MouseButtonState[0] && held[0])
                event.type = InputEvent::kMouseDrag;
            if (s_MouseButtonState[1] && held[1])
            {
                event.type = InputEvent::kMouseDrag;
                event.button = 1;
            }
            GetGUIEventManager().QueueEvent(event);
        }
        for (int button = 0; button < 2; ++button)
        {
            if (held[button] != s_MouseButtonState[button])
            {
                SendMouseButtonEvent(display, button, held[button]);
                s_MouseButtonState[button] = held[button];
            }
        }
    }
}

void ProcessTouches(const void* touchSet, const void* allTouchSet)
{
    if (touchSet == nullptr)
        return;
    const UITouchSet& touches = *static_cast<const UITouchSet*>(touchSet);
    const uint32_t frame = g_TouchFrame.load(std::memory_order_relaxed);
    for (UITouch* touch : touches)
    {
        if (touch == nullptr || Contains(s_IgnoredTouchViews, touch->GetView()))
            continue;
        TouchSlot* found = FindSlot(touch, frame);
        if (found == nullptr)
        {
            ErrorString("Out of free touches!");
            continue;
        }
        TouchSlot& slot = *found;
        TouchRecord& r = slot.record;
        const int32_t p = touch->GetPhase();
        if (p == kTouchBegan)
        {
            slot.lastTimestamp = float(touch->GetTimestamp());
            ResetSlotForFrame(slot, p);
        }
        else if (slot.frameStamp < frame)
            ResetSlotForFrame(slot, p);
        else if (p == kTouchMoved)
        {
            if (r.phase == kTouchStationary)
                r.phase = kTouchMoved;
        }
        else if (IsFinished(p))
        {
            if (r.phase == kTouchBegan)
                slot.pendingEndPhase = p;
            else
                r.phase = p;
        }
        if (gShellState.osAtLeast90)
            r.kind = touch->GetType();
        LocateTouch(slot, touch);
        if (gShellState.osAtLeast80)
        {
            r.majorRadius = float(touch->GetMajorRadius());
            r.radiusTolerance = float(touch->GetMajorRadiusTolerance());
        }
        r.tapCount = touch->GetTapCount();
        const float timestamp = float(touch->GetTimestamp());
        if (timestamp - slot.lastTimestamp > 0)
            r.timeDelta += timestamp - slot.lastTimestamp;
        slot.lastTimestamp = timestamp;
        slot.frameStamp = frame;
        if (r.kind == kTouchStylus || ForceTouchAvailable())
        {
            r.force = float(touch->GetForce());
            r.maxForce = float(touch->GetMaximumPossibleForce());
        }
        r.timeDelta = std::max(r.timeDelta, 0.0f);
        slot.lastTimestamp = std::max(slot.lastTimestamp, 0.0f);
    }

    if (allTouchSet == nullptr)
        return;
    const UITouchSet& all = *static_cast<const UITouchSet*>(allTouchSet);
    for (uint32_t i = 0; i < s_Table.usedCount; ++i)
    {
        TouchSlot& slot = s_Table.slots[i];
        if (slot.uiTouch == nullptr || IsFinished(slot.record.phase) || IsFinished(slot.pendingEndPhase))
            continue;
        if (std::find(all.begin(), all.end(), slot.uiTouch) == all.end())
        {
            slot.record.phase = kTouchCanceled;
            ErrorString("Stale touch detected!");
        }
    }
}

void StartTouchInput()
{
    g_TouchFrame.store(1, std::memory_order_release);
    ResetTouches();
    ClearAccelerationQueue();
}

void StopTouchInput()
{
    ResetTouches();
    ClearAccelerationQueue();
    if (UIDeviceIsGeneratingDeviceOrientationNotifications())
        UIDeviceEndGeneratingDeviceOrientationNotifications();
}

void UpdateTouches()
{
    const uint32_t frame = g_TouchFrame.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < s_Table.usedCount; ++i)
    {
        TouchSlot& slot = s_Table.slots[i];
        if (slot.uiTouch == nullptr || slot.frameStamp >= frame || IsFinished(slot.record.phase))
            continue;
        if (IsFinished(slot.pendingEndPhase))
        {
            slot.record.phase = slot.pendingEndPhase;
            slot.pendingEndPhase = 0;
        }
        else
            slot.record.phase = kTouchStationary;
        slot.record.moveDelta[0] = slot.record.moveDelta[1] = 0;
        slot.frameStamp = frame;
    }

    ReleaseSnapshot();
    for (uint32_t i = 0; i < s_Table.usedCount; ++i)
    {
        const TouchSlot& slot = s_Table.slots[i];
        if (slot.uiTouch == nullptr)
            continue;
        TouchSlot& entry = s_Snapshot.entries[s_Snapshot.count++];
        entry = slot;
        entry.uiTouch->Retain();
    }

    g_TouchFrame.store(frame + 1, std::memory_order_release);

    uint32_t used = 0;
    for (uint32_t i = 0; i < s_Table.usedCount; ++i)
    {
        TouchSlot& slot = s_Table.slots[i];
        if (slot.uiTouch != nullptr && IsFinished(slot.record.phase))
        {
            slot.uiTouch->Release();
            slot.uiTouch = nullptr;
        }
        if (slot.uiTouch != nullptr)
            used = i + 1;
    }
    s_Table.usedCount = used;

    UpdateMouseFromTouches(0);
    ShellProcessJoystickInput();
}

void UpdateMouseFromTouches(int display)
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int active = GetActiveTouchCount();
    bool held[3];
    for (int i = 0; i < 3; ++i)
    {
        held[i] = i < active;
        if (input->GetTouchesDriveMouse())
        {
            if (held[i])
                input->SetKeyState(kMouseButton0Key + i, true);
            else if (i < s_PrevActiveCount)
                input->SetKeyState(kMouseButton0Key + i, false);
        }
    }
    s_PrevActiveCount = active;

    // Indirect touches are left out of the mean, so they are left out of its divisor too.
    float sum[2] = {0, 0};
    int summed = 0;
    for (uint32_t i = 0; i < s_Snapshot.count; ++i)
    {
        const TouchRecord& r = s_Snapshot.entries[i].record;
        if (r.kind == kTouchIndirect)
            continue;
        sum[0] += r.screenPosition[0];
        sum[1] += r.screenPosition[1];
        ++summed;
    }
    if (summed > 0)
    {
        const float mean[2] = {sum[0] / float(summed), sum[1] / float(summed)};
        input->SetMousePosition(mean[0], mean[1]);
        input->SetMouseDelta(mean[0] - s_PrevMean[0], mean[1] - s_PrevMean[1], 0, 0);
        s_PrevMean[0] = mean[0];
        s_PrevMean[1] = mean[1];
    }
    SendMouseEvents(display, held);
}

int GetTouchCount() { return int(s_Snapshot.count); }

bool GetTouch(int index, TouchRecord* destination)
{
    if (index < 0 || uint32_t(index) >= s_Snapshot.count || destination == nullptr)
        return false;
    std::memcpy(destination, &s_Snapshot.entries[index].record, sizeof(TouchRecord));
    return true;
}

bool IsTouchPressureSupported() { return ForceTouchAvailable() || StylusSupported(); }

int GetActiveTouchCount()
{
    int count = 0;
    for (uint32_t i = 0; i < s_Snapshot.count; ++i)
    {
        const TouchSlot& entry = s_Snapshot.entries[i];
        if (entry.uiTouch != nullptr && !IsFinished(entry.record.phase) && entry.record.kind != kTouchIndirect)
            ++count;
    }
    return count;
}

void ResetTouchInputOnFocusLoss() {}
void ResumeTouchInput() {}

const TouchTable& GetTouchTable() { return s_Table; }
const TouchSnapshot& GetTouchSnapshot() { return s_Snapshot; }

void ResetTouchInputForTests()
{
    ResetTouches();
    s_IgnoredTouchViews.clear();
    s_MainViewTouchViews.clear();
    s_ForceTouchAvailable = s_StylusSupported = -1;
    s_PrevActiveCount = 0;
    s_PrevMean[0] = s_PrevMean[1] = 0;
    s_MouseButtonState[0] = s_MouseButtonState[1] = false;
}

void EngineTouchesBegan(void* touches, void* event)
{
    ProcessTouches(touches, event != nullptr ? &static_cast<const UIEvent*>(event)->AllTouches() : nullptr);
}

void EngineTouchesMoved(void* touches, void* event) { EngineTouchesBegan(touches, event); }
void EngineTouchesEnded(void* touches, void* event) { EngineTouchesBegan(touches, event); }
void EngineTouchesCancelled(void* touches, void* event) { EngineTouchesBegan(touches, event); }

void EngineSetViewTouchMode(void* handle, int mode)
{
    UIView* view = static_cast<UIView*>(handle);
    RemoveView(s_IgnoredTouchViews, view);
    RemoveView(s_MainViewTouchViews, view);
    if (view == nullptr)
        return;
    if (mode == kTouchModeIgnored)
        s_IgnoredTouchViews.push_back(view);
    else if (mode == kTouchModeMainView)
        s_MainViewTouchViews.push_back(view);
}

void EngineClearViewTouchMode(void* handle)
{
    RemoveView(s_IgnoredTouchViews, static_cast<UIView*>(handle));
    RemoveView(s_MainViewTouchViews, static_cast<UIView*>(handle));
}
