// The loading activity indicator shown over the splash while the engine starts (at most one), and
// opening a URL in the platform's default handler. Main thread only.
#pragma once
#include "Platform/UIKit/UIControls.h"

class ActivityIndicator : public UIActivityIndicatorView
{
public:
    using UIActivityIndicatorView::UIActivityIndicatorView;
    // Remembers the parent, joins it and starts animating.
    void Show(UIView* parent);
    // Centred in the parent.
    void LayoutSubviews() override;
    static ActivityIndicator* Instance();

private:
    UIView* m_Parent = nullptr;
};

// Shows an indicator of that platform style in the parent unless one exists or the style is
// negative (the information dictionary names none).
void ShellShowActivityIndicator(UIView* parent, int style);
void ShellHideActivityIndicator();
