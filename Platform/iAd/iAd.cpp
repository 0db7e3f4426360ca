#include "Platform/iAd/iAd.h"
#include <fstream>
#include <memory>
#include <sstream>
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/RunLoop.h"

namespace
{
    std::string s_ContentPath;
    // The service answers a load after this long on the main run loop's clock.
    const double kLoadSeconds = 0.5;
    int s_LiveObjects = 0;

    // Reads the ad of that kind from the test content: false with a description when there is none.
    bool ReadAd(const char* kind, bool& leavesApplication, std::string& error)
    {
        if (s_ContentPath.empty())
        {
            error = "No ad is available.";
            return false;
        }
        std::ifstream file(s_ContentPath, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        PlistValue root;
        std::string parseError;
        if (!file || !ParsePropertyList(text.str().data(), text.str().size(), root, &parseError) || root.type != PlistValue::kDictionary)
        {
            error = "The ad content could not be read.";
            return false;
        }
        const PlistValue* ad = root.Find(kind);
        if (ad == nullptr)
        {
            error = "No ad is available.";
            return false;
        }
        if (ad->type != PlistValue::kDictionary)
        {
            error = "The ad content could not be read.";
            return false;
        }
        const PlistValue* leaves = ad->Find("leavesApplication");
        leavesApplication = leaves != nullptr && leaves->IsTrue();
        return true;
    }
}

void ADKitSetContentPath(const std::string& path) { s_ContentPath = path; }
int ADKitLiveObjectCount() { return s_LiveObjects; }

ADBannerView::ADBannerView(ADAdType type) : m_Type(type), m_Alive(std::make_shared<ADBannerView*>(this)) { ++s_LiveObjects; }

ADBannerView::~ADBannerView()
{
    *m_Alive = nullptr;
    --s_LiveObjects;
}

void ADBannerView::SetDelegate(ADBannerViewDelegate* delegate)
{
    m_Delegate = delegate;
    if (delegate == nullptr || m_LoadQueued)
        return;
    m_LoadQueued = true;
    std::weak_ptr<ADBannerView*> alive = m_Alive;
    RunLoop::Main().PerformAfterDelay(kLoadSeconds, [alive]() {
        std::shared_ptr<ADBannerView*> banner = alive.lock();
        if (banner != nullptr && *banner != nullptr)
            (*banner)->Load();
    });
}

void ADBannerView::Load()
{
    std::string error;
    m_Loaded = ReadAd("banner", m_LeavesApplication, error);
    if (m_Delegate == nullptr)
        return;
    if (m_Loaded)
        m_Delegate->BannerViewDidLoadAd(this);
    else
        m_Delegate->BannerViewDidFailToReceiveAd(this, error);
}

CGSize ADBannerView::SizeThatFits(const CGSize& size) const
{
    if (m_Type == ADAdTypeMediumRectangle)
        return CGSize{300, 250};
    return CGSize{size.width, size.width >= 768 ? 66.0 : 50.0};
}

bool ADBannerInjectTap(ADBannerView* banner)
{
    if (banner == nullptr || !banner->m_Loaded || banner->m_ActionInProgress)
        return false;
    if (banner->m_Delegate != nullptr && !banner->m_Delegate->BannerViewActionShouldBegin(banner, banner->m_LeavesApplication))
        return false;
    // An action that leaves the application ends there; the platform reports no finish for it.
    banner->m_ActionInProgress = !banner->m_LeavesApplication;
    return true;
}

bool ADBannerInjectActionFinished(ADBannerView* banner)
{
    if (banner == nullptr || !banner->m_ActionInProgress)
        return false;
    banner->m_ActionInProgress = false;
    if (banner->m_Delegate != nullptr)
        banner->m_Delegate->BannerViewActionDidFinish(banner);
    return true;
}

ADInterstitialAd::ADInterstitialAd() : m_Alive(std::make_shared<ADInterstitialAd*>(this))
{
    ++s_LiveObjects;
    std::weak_ptr<ADInterstitialAd*> alive = m_Alive;
    RunLoop::Main().PerformAfterDelay(kLoadSeconds, [alive]() {
        std::shared_ptr<ADInterstitialAd*> ad = alive.lock();
        if (ad == nullptr || *ad == nullptr)
            return;
        ADInterstitialAd* self = *ad;
        std::string error;
        self->m_Loaded = ReadAd("interstitial", self->m_LeavesApplication, error);
        if (self->m_Delegate == nullptr)
            return;
        if (self->m_Loaded)
            self->m_Delegate->InterstitialAdDidLoad(self);
        else
            self->m_Delegate->InterstitialAdDidFail(self, error);
    });
}

ADInterstitialAd::~ADInterstitialAd()
{
    *m_Alive = nullptr;
    --s_LiveObjects;
}

bool ADInterstitialAd::PresentFromViewController(UIViewController* controller)
{
    if (controller == nullptr || !m_Loaded || m_Presenter != nullptr)
        return false;
    m_Presenter = controller;
    controller->ViewWillDisappear(true);
    controller->ViewDidDisappear(true);
    return true;
}

bool ADInterstitialInjectTap(ADInterstitialAd* ad)
{
    if (ad == nullptr || ad->m_Presenter == nullptr)
        return false;
    return ad->m_Delegate == nullptr || ad->m_Delegate->InterstitialAdActionShouldBegin(ad, ad->m_LeavesApplication);
}

bool ADInterstitialInjectDismiss(ADInterstitialAd* ad)
{
    if (ad == nullptr || ad->m_Presenter == nullptr)
        return false;
    UIViewController* presenter = ad->m_Presenter;
    ad->m_Presenter = nullptr;
    ad->m_Loaded = false;
    presenter->ViewWillAppear(true);
    presenter->ViewDidAppear(true);
    if (ad->m_Delegate != nullptr)
        ad->m_Delegate->InterstitialAdActionDidFinish(ad);
    return true;
}

bool ADInterstitialInjectUnload(ADInterstitialAd* ad)
{
    if (ad == nullptr || !ad->m_Loaded || ad->m_Presenter != nullptr)
        return false;
    ad->m_Loaded = false;
    if (ad->m_Delegate != nullptr)
        ad->m_Delegate->InterstitialAdDidUnload(ad);
    return true;
}
