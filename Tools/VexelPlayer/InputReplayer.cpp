#include "Tools/VexelPlayer/InputReplayer.h"
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include "Platform/GameKit/GameKit.h"
#include "Platform/Social/SLComposeViewController.h"
#include "Platform/UIKit/GameController.h"
#include "Platform/UIKit/UIActivity.h"
#include "Platform/UIKit/UITextInput.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

namespace
{
    // What an activity receives, for the run's output: texts quoted, URLs, images by size.
    std::string DescribeActivityItems(const std::vector<UIActivityItem>& items)
    {
        std::string text;
        for (const UIActivityItem& item : items)
        {
            if (!text.empty())
                text += ", ";
            if (item.kind == UIActivityItem::kURL)
                text += "url " + EscapeForLog(item.url.AbsoluteString());
            else if (item.kind == UIActivityItem::kImage && item.image != nullptr)
                text += FormatString("image %gx%g", item.image->GetSize().width, item.image->GetSize().height);
            else
                text += "text \"" + EscapeForLog(item.text) + "\"";
        }
        return text;
    }

    GCControllerButtonInput ButtonValue(float value) { return GCControllerButtonInput{value > 0.0f, value}; }

    // The profile's button for the element; null for none.
    template<class Pad>
    GCControllerButtonInput* CommonButton(Pad& pad, ControllerElement element)
    {
        switch (element)
        {
            case ControllerElement::kButtonA: return &pad.buttonA;
            case ControllerElement::kButtonB: return &pad.buttonB;
            case ControllerElement::kButtonX: return &pad.buttonX;
            case ControllerElement::kButtonY: return &pad.buttonY;
            case ControllerElement::kLeftShoulder: return &pad.leftShoulder;
            case ControllerElement::kRightShoulder: return &pad.rightShoulder;
            default: return nullptr;
        }
    }

    GCControllerButtonInput* Button(GCController& controller, ControllerElement element)
    {
        if (!controller.hasExtendedGamepad)
            return CommonButton(controller.gamepad, element);
        if (element == ControllerElement::kLeftTrigger)
            return &controller.extendedGamepad.leftTrigger;
        if (element == ControllerElement::kRightTrigger)
            return &controller.extendedGamepad.rightTrigger;
        return CommonButton(controller.extendedGamepad, element);
    }

    GCControllerDirectionPad* Stick(GCController& controller, ControllerElement element)
    {
        if (!controller.hasExtendedGamepad)
            return element == ControllerElement::kDpad ? &controller.gamepad.dpad : nullptr;
        switch (element)
        {
            case ControllerElement::kDpad: return &controller.extendedGamepad.dpad;
            case ControllerElement::kLeftThumbstick: return &controller.extendedGamepad.leftThumbstick;
            case ControllerElement::kRightThumbstick: return &controller.extendedGamepad.rightThumbstick;
            default: return nullptr;
        }
    }

    // A direction pad's axes with its direction buttons pressed by their signs.
    void SetStick(GCControllerDirectionPad& pad, float x, float y)
    {
        pad.x = x;
        pad.y = y;
        pad.up = ButtonValue(y > 0.0f ? y : 0.0f);
        pad.down = ButtonValue(y < 0.0f ? -y : 0.0f);
        pad.right = ButtonValue(x > 0.0f ? x : 0.0f);
        pad.left = ButtonValue(x < 0.0f ? -x : 0.0f);
    }
}

InputReplayer::InputReplayer(InputScript script, UIView* view) : m_Script(std::move(script)), m_View(view), m_Injector(new UITouchInjector()) {}

InputReplayer::~InputReplayer()
{
    for (const auto& entry : m_Controllers)
        GCControllerInjectDisconnect(entry.second);
}

long InputReplayer::NextFrame() const { return m_Next < m_Script.events.size() ? m_Script.events[m_Next].frame : LONG_MAX; }

size_t InputReplayer::DeliverThrough(long frame, double timestamp)
{
    const size_t first = m_Next;
    while (m_Next < m_Script.events.size() && m_Script.events[m_Next].frame <= frame)
        Deliver(m_Script.events[m_Next++], timestamp);
    return m_Next - first;
}

void InputReplayer::Deliver(const InputScriptEvent& event, double timestamp)
{
    const CGPoint at{event.x, event.y};
    switch (event.kind)
    {
        case InputEventKind::kTouchBegan:
            // Null when the application ignores interaction: the touch's later events go nowhere.
            m_Touches[event.id] = m_Injector->Begin(m_View, at, timestamp, event.taps);
            if (m_Touches[event.id] == nullptr)
                WarningString(FormatString("%s:%d: touch %d began while no touch can be delivered", PathForLog(m_Script.fileName).c_str(), event.line, event.id).c_str());
            return;
        case InputEventKind::kTouchMoved:
            if (UITouch* touch = m_Touches[event.id])
                m_Injector->Move(touch, at, timestamp);
            return;
        case InputEventKind::kTouchStationary:
            m_Injector->Stationary(m_Touches[event.id], timestamp);
            return;
        case InputEventKind::kTouchEnded:
        case InputEventKind::kTouchCancelled:
        {
            UITouch* touch = m_Touches[event.id];
            m_Touches.erase(event.id);
            if (event.kind == InputEventKind::kTouchEnded)
                m_Injector->End(touch, timestamp);
            else
                m_Injector->Cancel(touch, timestamp);
            return;
        }
        case InputEventKind::kControllerConnect:
            m_Controllers[event.id] = GCControllerInjectConnect(event.vendor, event.extended, event.attached);
            return;
        case InputEventKind::kControllerDisconnect:
            GCControllerInjectDisconnect(m_Controllers[event.id]);
            m_Controllers.erase(event.id);
            return;
        case InputEventKind::kControllerPause:
            GCControllerInjectPausePress(m_Controllers[event.id]);
            return;
        case InputEventKind::kControllerButton:
            if (GCControllerButtonInput* button = Button(*m_Controllers[event.id], event.element))
                *button = ButtonValue(event.x);
            return;
        case InputEventKind::kControllerStick:
            if (GCControllerDirectionPad* stick = Stick(*m_Controllers[event.id], event.element))
                SetStick(*stick, event.x, event.y);
            return;
        case InputEventKind::kKeyDown:
        case InputEventKind::kKeyUp:
            EngineSetJoystickButton(event.id, event.kind == InputEventKind::kKeyDown);
            return;
        case InputEventKind::kSheetFinish:
        case InputEventKind::kSheetCancel:
        {
            const bool finish = event.kind == InputEventKind::kSheetFinish;
            bool answered = false;
            if (UIActivityViewController* sheet = UIActivityPresentedSheetForTests())
            {
                if (finish)
                    std::printf("player: activity sheet gives %s: %s\n", EscapeForLog(event.activityType).c_str(),
                                DescribeActivityItems(sheet->ItemsForActivityType(event.activityType)).c_str());
                answered = finish ? UIActivityFinishPresentedSheetForTests(event.activityType) : UIActivityCancelPresentedSheetForTests();
            }
            else if (SocialPresentedComposeSheetForTests() != nullptr)
                answered = SocialFinishPresentedComposeSheetForTests(finish ? SLComposeViewControllerResultDone : SLComposeViewControllerResultCancelled);
            if (!answered)
                WarningString(FormatString("%s:%d: no sheet is shown that %s", PathForLog(m_Script.fileName).c_str(), event.line,
                                           finish ? ("offers " + EscapeForLog(event.activityType)).c_str() : "can be cancelled")
                                  .c_str());
            return;
        }
        case InputEventKind::kGameCenterClose:
            if (!GameKitCloseGameCenterViewForTests())
                WarningString(FormatString("%s:%d: no Game Center view is shown", PathForLog(m_Script.fileName).c_str(), event.line).c_str());
            return;
        // The keyboard types into whatever editor it serves; with none shown it is refused, and
        // the player says so.
        case InputEventKind::kKeyboardType:
            if (!UIKeyboardInjectText(event.text))
                WarningString(FormatString("%s:%d: no on-screen keyboard takes the text", PathForLog(m_Script.fileName).c_str(), event.line).c_str());
            return;
        case InputEventKind::kKeyboardReturn:
            UIKeyboardInjectReturn();
            return;
    }
}
