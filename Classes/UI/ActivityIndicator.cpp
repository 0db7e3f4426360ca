#include "Classes/UI/ActivityIndicator.h"
#include <string>
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace
{
    ActivityIndicator* s_Indicator = nullptr;
}

ActivityIndicator* ActivityIndicator::Instance() { return s_Indicator; }

void ActivityIndicator::Show(UIView* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    StartAnimating();
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent == nullptr)
        return;
    const CGRect bounds = m_Parent->GetBounds();
    const CGRect frame = GetFrame();
    SetFrame(CGRectMake(bounds.size.width * 0.5 - frame.size.width * 0.5, bounds.size.height * 0.5 - frame.size.height * 0.5, frame.size.width,
                        frame.size.height));
}

void ShellShowActivityIndicator(UIView* parent, int style)
{
    if (s_Indicator != nullptr || style < 0)
        return;
    s_Indicator = new ActivityIndicator(style);
    s_Indicator->SetContentScaleFactor(UIScreen::MainScreen()->GetScale());
    s_Indicator->Show(parent);
}

void ShellHideActivityIndicator()
{
    if (s_Indicator == nullptr)
        return;
    s_Indicator->StopAnimating();
    s_Indicator->RemoveFromSuperview();
    delete s_Indicator;
    s_Indicator = nullptr;
}

void OpenURL(const char* url)
{
    UIApplicationOpenURL(url != nullptr ? url : "");
}
