#include "Classes/UI/VexelADBanner.h"
#include <algorithm>
#include <cstdio>
#include <vector>
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

namespace
{
    // The view notifications carry no observer context: each handler walks the ads observing.
    std::vector<VexelADBanner*> s_ObservingBanners;
    std::vector<VexelInterstitialAd*> s_ObservingInterstitials;

    template<class T> void Remove(std::vector<T*>& list, T* item) { list.erase(std::remove(list.begin(), list.end(), item), list.end()); }
    template<class T> void AddOnce(std::vector<T*>& list, T* item)
    {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.push_back(item);
    }
    template<class T, class F> void ForEach(const std::vector<T*>& list, F f)
    {
        const std::vector<T*> copy = list;
        for (T* item : copy)
            if (std::find(list.begin(), list.end(), item) != list.end())
                f(item);
    }

    void BannersWillRotate(const void*) { ForEach(s_ObservingBanners, [](VexelADBanner* b) { b->InterfaceWillChangeOrientation(); }); }
    void BannersDidRotate(const void*) { ForEach(s_ObservingBanners, [](VexelADBanner* b) { b->InterfaceDidChangeOrientation(); }); }
    void InterstitialsDidDisappear(const void*) { ForEach(s_ObservingInterstitials, [](VexelInterstitialAd* a) { a->ViewDidDisappear(); }); }
    void InterstitialsWillAppear(const void*) { ForEach(s_ObservingInterstitials, [](VexelInterstitialAd* a) { a->ViewWillAppear(); }); }
}

// ---- Banner ------------------------------------------------------------------------------------

VexelADBanner::VexelADBanner(UIView* parent, int layout, ADAdType type) : m_BannerLayout(layout)
{
    m_Observer.interfaceWillChangeOrientation = &BannersWillRotate;
    m_Observer.interfaceDidChangeOrientation = &BannersDidRotate;
    ShellRegisterViewObserver(&m_Observer);
    s_ObservingBanners.push_back(this);

    m_View = new ADBannerView(type);
    m_View->SetContentScaleFactor(UIScreen::MainScreen()->GetScale());
    if (parent != nullptr)
        m_View->SetBounds(parent->GetBounds());
    m_View->SetAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    m_View->SetDelegate(this);
    if (parent != nullptr)
        parent->AddSubview(m_View);
    LayoutBannerImpl();
    EngineSetViewTouchMode(m_View, 1);
}

VexelADBanner::~VexelADBanner()
{
    ShellUnregisterViewObserver(&m_Observer);
    Remove(s_ObservingBanners, this);
    EngineClearViewTouchMode(m_View);
    m_View->SetDelegate(nullptr);
    // The platform removes the view on the main thread's next turn, without waiting.
    ADBannerView* view = m_View;
    m_View = nullptr;
    RunLoop::Main().DispatchAsync([view]() {
        view->RemoveFromSuperview();
        delete view;
    });
}

float VexelADBanner::LayoutX(UIView* parent) const
{
    const double W = parent->GetBounds().size.width;
    const double w = m_View->GetBounds().size.width;
    const bool rectangle = m_View->GetAdType() == ADAdTypeMediumRectangle;
    if (!rectangle)
        return float(W * 0.5);
    if (m_BannerLayout == -1)
        return float(m_UserLayoutCenter.x);
    switch ((m_BannerLayout >> 2) & 3)
    {
        case 0: return float(w * 0.5);
        case 1: return float(W - w * 0.5);
        case 2: return float(W * 0.5);
        default: return float(m_UserLayoutCenter.x);
    }
}

float VexelADBanner::LayoutY(UIView* parent) const
{
    const double H = parent->GetBounds().size.height;
    const double h = m_View->GetBounds().size.height;
    if (!m_ShowingBanner)
        return float(H + h);
    if (m_BannerLayout == -1)
        return float(m_UserLayoutCenter.y);
    const int code = m_View->GetAdType() == ADAdTypeMediumRectangle ? (m_BannerLayout & 3) : (m_BannerLayout & 1);
    switch (code)
    {
        case 0: return float(h * 0.5);
        case 1: return float(H - h * 0.5);
        case 2: return float(H * 0.5);
        default: return float(m_UserLayoutCenter.y);
    }
}

void VexelADBanner::LayoutBannerImpl()
{
    UIView* parent = m_View->GetSuperview();
    if (parent == nullptr)
        return;
    // The centre comes from the banner's current size; the new size keeps that centre.
    const double x = LayoutX(parent), y = LayoutY(parent);
    const CGSize size = m_View->SizeThatFits(parent->GetBounds().size);
    const CGRect old = m_View->GetBounds();
    const CGRect frame = m_View->GetFrame();
    m_View->SetFrame(CGRectMake(x - frame.size.width * 0.5, y - frame.size.height * 0.5, frame.size.width, frame.size.height));
    m_View->SetBounds(CGRectMake(old.origin.x, old.origin.y, size.width, size.height));
    parent->LayoutIfNeeded();
}

void VexelADBanner::LayoutBanner(int layout)
{
    m_BannerLayout = layout;
    LayoutBannerImpl();
}

void VexelADBanner::PositionForUserLayout(const CGPoint& center)
{
    m_UserLayoutCenter = center;
    LayoutBannerImpl();
}

void VexelADBanner::ShowBanner(bool show)
{
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

void VexelADBanner::InterfaceWillChangeOrientation() { m_View->SetHidden(true); }

void VexelADBanner::InterfaceDidChangeOrientation()
{
    if (m_ShowingBanner)
        m_View->SetHidden(false);
    LayoutBannerImpl();
}

void VexelADBanner::BannerViewDidLoadAd(ADBannerView*) { EngineAdBannerLoaded(); }

void VexelADBanner::BannerViewDidFailToReceiveAd(ADBannerView*, const std::string& localizedDescription)
{
    std::printf("ADBannerView error: %s\n", localizedDescription.c_str());
    m_ShowingBanner = false;
    EngineAdBannerFailed();
    LayoutBannerImpl();
}

bool VexelADBanner::BannerViewActionShouldBegin(ADBannerView*, bool willLeaveApplication)
{
    // Leaving the application pauses the engine through the application's own deactivation.
    if (!willLeaveApplication)
        EngineSetPaused(true);
    return true;
}

void VexelADBanner::BannerViewActionDidFinish(ADBannerView*)
{
    EngineSetPaused(false);
    EngineAdBannerActionFinished();
}

// ---- Interstitial ------------------------------------------------------------------------------

VexelInterstitialAd::VexelInterstitialAd(UIViewController* presentController, bool autoReload)
    : m_PresentController(presentController), m_AutoReload(autoReload), m_Alive(std::make_shared<VexelInterstitialAd*>(this))
{
    m_Observer.viewDidDisappear = &InterstitialsDidDisappear;
    m_Observer.viewWillAppear = &InterstitialsWillAppear;
    LoadAD();
}

VexelInterstitialAd::~VexelInterstitialAd()
{
    *m_Alive = nullptr;
    ShellUnregisterViewObserver(&m_Observer);
    Remove(s_ObservingInterstitials, this);
    UnloadAD();
}

void VexelInterstitialAd::LoadAD()
{
    m_Interstitial = new ADInterstitialAd();
    m_Interstitial->SetDelegate(this);
}

void VexelInterstitialAd::UnloadAD()
{
    if (m_Interstitial == nullptr)
        return;
    m_Interstitial->SetDelegate(nullptr);
    delete m_Interstitial;
    m_Interstitial = nullptr;
}

void VexelInterstitialAd::ReloadAD()
{
    UnloadAD();
    LoadAD();
}

void VexelInterstitialAd::HandleReloadAD()
{
    UnloadAD();
    if (m_AutoReload)
        LoadAD();
}

void VexelInterstitialAd::Show()
{
    if (std::find(s_ObservingInterstitials.begin(), s_ObservingInterstitials.end(), this) == s_ObservingInterstitials.end())
        ShellRegisterViewObserver(&m_Observer);
    AddOnce(s_ObservingInterstitials, this);
    m_DidShowAd = true;
    if (m_Interstitial != nullptr)
        m_Interstitial->PresentFromViewController(m_PresentController);
}

void VexelInterstitialAd::ViewDidDisappear() { EngineSetPaused(true); }

void VexelInterstitialAd::ViewWillAppear()
{
    EngineSetPaused(false);
    ShellUnregisterViewObserver(&m_Observer);
    Remove(s_ObservingInterstitials, this);
}

void VexelInterstitialAd::InterstitialAdDidLoad(ADInterstitialAd*) { EngineInterstitialLoaded(); }
void VexelInterstitialAd::InterstitialAdDidUnload(ADInterstitialAd*) { HandleReloadAD(); }

void VexelInterstitialAd::InterstitialAdDidFail(ADInterstitialAd*, const std::string& localizedDescription)
{
    std::printf("ADInterstitialAd error: %s\n", localizedDescription.c_str());
    ReloadAD();
}

bool VexelInterstitialAd::InterstitialAdActionShouldBegin(ADInterstitialAd*, bool)
{
    EngineInterstitialActionBegan();
    return true;
}

void VexelInterstitialAd::InterstitialAdActionDidFinish(ADInterstitialAd*)
{
    if (!m_DidShowAd)
        return;
    m_DidShowAd = false;
    // Reloading deletes the ad that is calling: it runs on the main thread's next turn.
    std::weak_ptr<VexelInterstitialAd*> alive = m_Alive;
    RunLoop::Main().DispatchAsync([alive]() {
        std::shared_ptr<VexelInterstitialAd*> self = alive.lock();
        if (self != nullptr && *self != nullptr)
            (*self)->HandleReloadAD();
    });
}
