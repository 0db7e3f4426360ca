#include "Platform/UIKit/UIWindow.h"

namespace
{
    UIWindow* s_KeyWindow = nullptr;  // main thread only
}

UIWindow::~UIWindow()
{
    if (s_KeyWindow == this)
        s_KeyWindow = nullptr;
}

void UIWindow::MakeKeyAndVisible()
{
    SetHidden(false);
    s_KeyWindow = this;
}

bool UIWindow::IsKeyWindow() const { return s_KeyWindow == this; }
UIWindow* UIWindow::KeyWindow() { return s_KeyWindow; }
