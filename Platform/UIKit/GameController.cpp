#include "Platform/UIKit/GameController.h"
#include <algorithm>
#include <memory>

namespace
{
    bool s_FrameworkAvailable = true;
    std::vector<std::unique_ptr<GCController>> s_Controllers;
}

bool GCControllerFrameworkAvailable() { return s_FrameworkAvailable; }
void GCControllerSetFrameworkAvailable(bool available) { s_FrameworkAvailable = available; }

std::vector<GCController*> GCControllerControllers()
{
    std::vector<GCController*> result;
    if (s_FrameworkAvailable)
        for (const std::unique_ptr<GCController>& controller : s_Controllers)
            result.push_back(controller.get());
    return result;
}

GCController* GCControllerInjectConnect(const std::string& vendorName, bool extended, bool attached)
{
    std::unique_ptr<GCController> controller(new GCController());
    controller->vendorName = vendorName;
    controller->hasExtendedGamepad = extended;
    controller->hasGamepad = true;
    controller->attachedToDevice = attached;
    s_Controllers.push_back(std::move(controller));
    return s_Controllers.back().get();
}

void GCControllerInjectDisconnect(GCController* controller)
{
    s_Controllers.erase(std::remove_if(s_Controllers.begin(), s_Controllers.end(),
                                       [controller](const std::unique_ptr<GCController>& c) { return c.get() == controller; }),
                        s_Controllers.end());
}

void GCControllerInjectPausePress(GCController* controller)
{
    if (controller != nullptr && controller->controllerPausedHandler)
        controller->controllerPausedHandler(controller);
}

void GCControllerResetForTests()
{
    s_Controllers.clear();
    s_FrameworkAvailable = true;
}
