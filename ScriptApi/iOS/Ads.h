// VexelEngine.iOS.ADBannerView and ADInterstitialAd: the shell's ads as script classes. Each holds
// the native ad the engine handed over in its first field and gives it back when the collector
// finalizes the object. The shell's ad events reach scripts through the static Fire methods, which
// the engine calls in the frame after the shell reported them; each raises its static event.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::iOS
{
    extern ManagedClassRecord ADBannerView_Class;
    extern ManagedClassRecord ADInterstitialAd_Class;
    // The events' delegates: void (), one class each, as scripts name them.
    extern ManagedClassRecord BannerWasClickedDelegate_Class;
    extern ManagedClassRecord BannerWasLoadedDelegate_Class;
    extern ManagedClassRecord BannerFailedToLoadDelegate_Class;
    extern ManagedClassRecord InterstitialWasLoadedDelegate_Class;
    extern ManagedClassRecord InterstitialWasViewedDelegate_Class;

    struct ADBannerView_Instance : ManagedObjectHeader
    {
        void* _bannerView;  // the native banner, zero once released
    };
    static_assert(offsetof(ADBannerView_Instance, _bannerView) == 16);

    struct ADBannerView_Statics
    {
        ManagedDelegate* onBannerWasClicked;
        ManagedDelegate* onBannerWasLoaded;
        ManagedDelegate* onBannerFailedToLoad;
    };

    struct ADInterstitialAd_Instance : ManagedObjectHeader
    {
        void* interstitialView;  // the native interstitial, zero once released
    };
    static_assert(offsetof(ADInterstitialAd_Instance, interstitialView) == 16);

    struct ADInterstitialAd_Statics
    {
        ManagedDelegate* onInterstitialWasLoaded;
        ManagedDelegate* onInterstitialWasViewed;
    };

    // The static events' accessors (add_ and remove_ of each).
    void ADBannerView_add_onBannerWasClicked(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADBannerView_remove_onBannerWasClicked(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADBannerView_add_onBannerWasLoaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADBannerView_remove_onBannerWasLoaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADBannerView_add_onBannerFailedToLoad(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADBannerView_remove_onBannerFailedToLoad(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADInterstitialAd_add_onInterstitialWasLoaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADInterstitialAd_remove_onInterstitialWasLoaded(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADInterstitialAd_add_onInterstitialWasViewed(void*, ManagedDelegate* handler, const MethodRecord* method);
    void ADInterstitialAd_remove_onInterstitialWasViewed(void*, ManagedDelegate* handler, const MethodRecord* method);

    // Raise the event when it has handlers; the engine calls them.
    void ADBannerView_FireBannerWasClicked(void*, const MethodRecord* method);
    void ADBannerView_FireBannerWasLoaded(void*, const MethodRecord* method);
    void ADBannerView_FireBannerFailedToLoad(void*, const MethodRecord* method);
    void ADInterstitialAd_FireInterstitialWasLoaded(void*, const MethodRecord* method);
    void ADInterstitialAd_FireInterstitialWasViewed(void*, const MethodRecord* method);

    // Native_DestroyBanner / Native_DestroyInterstitial of the held ad, then always the base
    // finalizer (an exception of the release is raised again after it).
    void ADBannerView_Finalize(ADBannerView_Instance* self, const MethodRecord* method);
    void ADInterstitialAd_Finalize(ADInterstitialAd_Instance* self, const MethodRecord* method);
    // The internal calls.
    void ADBannerView_Native_DestroyBanner(void*, void* banner, const MethodRecord* method);
    void ADInterstitialAd_Native_DestroyInterstitial(void*, void* interstitial, const MethodRecord* method);

    void DefineAdClasses(ManagedImage* image);
}
