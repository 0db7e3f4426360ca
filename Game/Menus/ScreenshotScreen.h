// ScreenshotScreen: the menu hub's screenshot screen, a plain screen. Its class-wide busy flag
// is what the cloud adoption waits on (nothing sets it in this build); Begin, which would rebuild
// the screen's display from the adopted progress, only logs.
#pragma once
#include "Game/Menus/MenuScreen.h"

constexpr const char* kScreenshotBeginMessage = "ScreenshotScreen: Begin has nothing to rebuild in this build.";

struct ScreenshotScreen_Statics
{
    ManagedBool busy;
};

extern ManagedClassRecord ScreenshotScreen_Class;

ScreenshotScreen_Statics* ScreenshotScreenStatics();
void ScreenshotScreen_Begin(MenuScreen_Instance* self, const MethodRecord* method);

void ResetScreenshotScreenStatics();
void DefineScreenshotScreenClass(ManagedImage* image);
