// Windows (UIWindow): a root view placed on a screen, shown or hidden, and the key window.
#pragma once
#include "Platform/UIKit/UIView.h"

class UIScreen;

class UIWindow : public UIView
{
public:
    explicit UIWindow(const CGRect& frame = CGRect()) : UIView(frame) {}
    ~UIWindow() override;

    UIScreen* GetScreen() const { return m_Screen; }
    void SetScreen(UIScreen* screen) { m_Screen = screen; }
    // Shows the window and makes it the key window.
    void MakeKeyAndVisible();
    bool IsKeyWindow() const;
    static UIWindow* KeyWindow();

private:
    UIScreen* m_Screen = nullptr;
};
