// WebPageBridgeTestPanel: a small automatic-layout panel that shows the page bridge's values and
// calls its operations (a counter sent with a call text, the page's list, a log line).
#pragma once
#include "Game/GameScript.h"

constexpr const char* kWebPanelCallText = "levelUp";
constexpr const char* kWebPanelLogText = "hello from the game";

struct WebPageBridgeTestPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* callText;
    ManagedString* logText;
    ManagedString* listDisplay;
    int32_t counter;
};

extern ManagedClassRecord WebPageBridgeTestPanel_Class;

void WebPageBridgeTestPanel_OnGUI(WebPageBridgeTestPanel_Instance* self, const MethodRecord* method);

void DefineWebPageBridgeTestPanelClass(ManagedImage* image);
