// The connected services' global managers: their part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp). Test environments register from it too.
#pragma once
#include "Runtime/Network/VexelAnalyticsManager.h"
#include "Runtime/Network/VexelConnectSettings.h"

#define VEXEL_NETWORK_CLASS_LIST(CLASS)              \
    CLASS(VexelAnalyticsManager, nullptr, nullptr, nullptr) \
    CLASS(VexelConnectSettings, nullptr, nullptr, nullptr)
