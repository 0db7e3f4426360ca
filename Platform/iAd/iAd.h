// The advertising kit (iAd): banner views and full-screen interstitial ads. Ads come from local
// test content, never from a network: an XML property list whose root dictionary may hold a
// "banner" and an "interstitial" dictionary, each with an optional boolean "leavesApplication"
// (a tap on the ad leaves the application). A banner view or an interstitial starts loading when
// it is made and tells its delegate half a second later on the main run loop's clock; content that is absent or
// cannot be read fails the load with a description. Tests tap ads and finish their actions.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewController.h"

enum ADAdType
{
    ADAdTypeBanner = 0,
    ADAdTypeMediumRectangle = 1
};

class ADBannerView;
class ADInterstitialAd;

class ADBannerViewDelegate
{
public:
    virtual ~ADBannerViewDelegate() = default;
    virtual void BannerViewDidLoadAd(ADBannerView*) {}
    virtual void BannerViewDidFailToReceiveAd(ADBannerView*, const std::string& /*localizedDescription*/) {}
    virtual bool BannerViewActionShouldBegin(ADBannerView*, bool /*willLeaveApplication*/) { return true; }
    virtual void BannerViewActionDidFinish(ADBannerView*) {}
};

class ADBannerView : public UIView
{
public:
    explicit ADBannerView(ADAdType type);
    ~ADBannerView() override;
    ADAdType GetAdType() const { return m_Type; }
    // Setting a delegate starts a load when none has been made.
    void SetDelegate(ADBannerViewDelegate* delegate);
    ADBannerViewDelegate* GetDelegate() const { return m_Delegate; }
    bool IsBannerLoaded() const { return m_Loaded; }
    bool IsActionInProgress() const { return m_ActionInProgress; }
    // sizeThatFits: a standard banner spans the width at 50 points (66 on a tablet-wide parent of
    // 768 or more); a medium rectangle is 300 by 250.
    CGSize SizeThatFits(const CGSize& size) const;

private:
    friend bool ADBannerInjectTap(ADBannerView*);
    friend bool ADBannerInjectActionFinished(ADBannerView*);
    void Load();
    ADAdType m_Type;
    ADBannerViewDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    bool m_LoadQueued = false;
    bool m_ActionInProgress = false;
    bool m_LeavesApplication = false;
    std::shared_ptr<ADBannerView*> m_Alive;
};

class ADInterstitialAdDelegate
{
public:
    virtual ~ADInterstitialAdDelegate() = default;
    virtual void InterstitialAdDidLoad(ADInterstitialAd*) {}
    virtual void InterstitialAdDidUnload(ADInterstitialAd*) {}
    virtual void InterstitialAdDidFail(ADInterstitialAd*, const std::string& /*localizedDescription*/) {}
    virtual bool InterstitialAdActionShouldBegin(ADInterstitialAd*, bool /*willLeaveApplication*/) { return true; }
    virtual void InterstitialAdActionDidFinish(ADInterstitialAd*) {}
};

class ADInterstitialAd
{
public:
    // Starts loading at once.
    ADInterstitialAd();
    ~ADInterstitialAd();
    ADInterstitialAd(const ADInterstitialAd&) = delete;
    ADInterstitialAd& operator=(const ADInterstitialAd&) = delete;
    void SetDelegate(ADInterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    ADInterstitialAdDelegate* GetDelegate() const { return m_Delegate; }
    bool IsLoaded() const { return m_Loaded; }
    bool IsPresented() const { return m_Presenter != nullptr; }
    // presentFromViewController: a loaded ad covers the controller's view, which disappears;
    // false when not loaded or already shown.
    bool PresentFromViewController(UIViewController* controller);

private:
    friend bool ADInterstitialInjectTap(ADInterstitialAd*);
    friend bool ADInterstitialInjectDismiss(ADInterstitialAd*);
    friend bool ADInterstitialInjectUnload(ADInterstitialAd*);
    ADInterstitialAdDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    bool m_LeavesApplication = false;
    UIViewController* m_Presenter = nullptr;
    std::shared_ptr<ADInterstitialAd*> m_Alive;
};

// The test content file (empty: no ads).
void ADKitSetContentPath(const std::string& path);
// Banner views and interstitial ads alive right now.
int ADKitLiveObjectCount();

// A tap on a loaded banner: asks the delegate whether the action may begin (with whether it leaves
// the application); false when nothing is loaded or the delegate refused.
bool ADBannerInjectTap(ADBannerView* banner);
// The banner's action ends (the user closes the ad): the delegate hears of it.
bool ADBannerInjectActionFinished(ADBannerView* banner);
// The same for a presented interstitial; dismissing brings the presenter's view back and ends
// the action.
bool ADInterstitialInjectTap(ADInterstitialAd* ad);
bool ADInterstitialInjectDismiss(ADInterstitialAd* ad);
// The service withdraws a loaded ad.
bool ADInterstitialInjectUnload(ADInterstitialAd* ad);
