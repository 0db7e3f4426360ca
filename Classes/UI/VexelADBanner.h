// The shell's advertising: a banner or medium-rectangle ad over the game, kept in place through
// rotations, and full-screen interstitial ads presented from a view controller and reloaded. Both
// pause the engine while the user is in an ad and report ad events to the engine, which raises
// them in scripts on the next frame. Main thread only.
#pragma once
#include "Classes/UI/VexelAppController+ViewHandling.h"
#include "Platform/iAd/iAd.h"

class VexelADBanner : public ADBannerViewDelegate
{
public:
    // Layout codes: -1 manual (the centre set by PositionForUserLayout); otherwise bits 0-1 the
    // vertical code (0 top, 1 bottom, 2 centre, 3 the user's centre; a standard banner uses bit 0
    // only) and, for a medium rectangle, bits 2-3 the horizontal code (0 left, 1 right, 2 centre,
    // 3 the user's centre). The banner starts hidden below the parent's bottom edge.
    VexelADBanner(UIView* parent, int layout, ADAdType type = ADAdTypeBanner);
    ~VexelADBanner() override;
    VexelADBanner(const VexelADBanner&) = delete;
    VexelADBanner& operator=(const VexelADBanner&) = delete;

    ADBannerView* GetView() const { return m_View; }
    bool IsAdVisible() const { return m_ShowingBanner; }
    float LayoutX(UIView* parent) const;
    float LayoutY(UIView* parent) const;
    void LayoutBannerImpl();
    void LayoutBanner(int layout);
    void PositionForUserLayout(const CGPoint& center);
    void ShowBanner(bool show);
    void InterfaceWillChangeOrientation();
    void InterfaceDidChangeOrientation();

    void BannerViewDidLoadAd(ADBannerView*) override;
    void BannerViewDidFailToReceiveAd(ADBannerView*, const std::string& localizedDescription) override;
    bool BannerViewActionShouldBegin(ADBannerView*, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(ADBannerView*) override;

private:
    ADBannerView* m_View;
    CGPoint m_UserLayoutCenter;
    int m_BannerLayout;
    bool m_ShowingBanner = false;
    VexelViewControllerListener m_Observer;
};

class VexelInterstitialAd : public ADInterstitialAdDelegate
{
public:
    VexelInterstitialAd(UIViewController* presentController, bool autoReload);
    ~VexelInterstitialAd() override;
    VexelInterstitialAd(const VexelInterstitialAd&) = delete;
    VexelInterstitialAd& operator=(const VexelInterstitialAd&) = delete;

    ADInterstitialAd* GetInterstitial() const { return m_Interstitial; }
    void Show();
    void ReloadAD();
    void ViewDidDisappear();
    void ViewWillAppear();

    void InterstitialAdDidLoad(ADInterstitialAd*) override;
    void InterstitialAdDidUnload(ADInterstitialAd*) override;
    void InterstitialAdDidFail(ADInterstitialAd*, const std::string& localizedDescription) override;
    bool InterstitialAdActionShouldBegin(ADInterstitialAd*, bool willLeaveApplication) override;
    void InterstitialAdActionDidFinish(ADInterstitialAd*) override;

private:
    void LoadAD();
    void UnloadAD();
    void HandleReloadAD();

    ADInterstitialAd* m_Interstitial = nullptr;
    UIViewController* m_PresentController;
    bool m_AutoReload;
    bool m_DidShowAd = false;
    VexelViewControllerListener m_Observer;
    std::shared_ptr<VexelInterstitialAd*> m_Alive;
};
