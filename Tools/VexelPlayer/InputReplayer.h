// Replays an input script (InputScript.h) through the paths the device fills: touches through the
// UIKit stand-in's UITouchInjector on the given view, controllers through GCControllerInjectConnect
// and their elements (which the shell's ShellProcessJoystickInput reads each frame), keys through
// EngineSetJoystickButton. Main thread only.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include "Platform/UIKit/UITouch.h"
#include "Tools/VexelPlayer/InputScript.h"

class GCController;

class InputReplayer
{
public:
    // The script must be one ParseInputScript accepted; touches go to view (in its points).
    InputReplayer(InputScript script, UIView* view);
    // Disconnects the controllers it connected; its touches are dropped without an event.
    ~InputReplayer();
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    // Delivers, in file order, every event not delivered yet whose frame is at most `frame`, with
    // the timestamp for touches; returns how many.
    size_t DeliverThrough(long frame, double timestamp);
    // The frame of the next event to deliver; LONG_MAX when all are delivered.
    long NextFrame() const;
    size_t DeliveredCount() const { return m_Next; }

private:
    void Deliver(const InputScriptEvent& event, double timestamp);

    InputScript m_Script;
    UIView* m_View;
    std::unique_ptr<UITouchInjector> m_Injector;
    size_t m_Next = 0;
    // By the file's ids; a touch the platform would not deliver is null.
    std::map<int32_t, UITouch*> m_Touches;
    std::map<int32_t, GCController*> m_Controllers;
};
