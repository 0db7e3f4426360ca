// Windows (UIWindow): a root view placed on a screen, shown or hidden, the key window, and the
// root view controller whose interface orientation the window's size follows. Main thread only.
#pragma once
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

class UIScreen;

class UIWindow : public UIView
{
public:
    explicit UIWindow(const CGRect& frame = CGRect()) : UIView(frame) {}
    ~UIWindow() override;

    UIScreen* GetScreen() const { return m_Screen; }
    void SetScreen(UIScreen* screen) { m_Screen = screen; }

    UIViewController* GetRootViewController() const { return m_Root; }
    // The controller's view is added to the window and laid out; appearance callbacks are sent.
    // The interface keeps its orientation when the new root allows it, else it takes the first
    // one the root allows (and the window's size turns with it).
    void SetRootViewController(UIViewController* controller);
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }
    // The interface turns to `orientation`: the window's size swaps for a quarter turn and the
    // root's view takes the window's bounds.
    void ApplyInterfaceOrientation(int orientation);

    // Shows the window and makes it the key window. A window on the main screen (or on none) also
    // becomes the interface window, whose root controller receives the interface rotations.
    void MakeKeyAndVisible();
    bool IsKeyWindow() const;
    static UIWindow* KeyWindow();
    static UIWindow* InterfaceWindow();

private:
    UIScreen* m_Screen = nullptr;
    UIViewController* m_Root = nullptr;
    int m_InterfaceOrientation = UIInterfaceOrientationPortrait;
};
