#include "ScriptApi/iOS/Ads.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"

namespace VexelEngine::iOS
{
    ManagedClassRecord ADBannerView_Class;
    ManagedClassRecord ADInterstitialAd_Class;
    ManagedClassRecord BannerWasClickedDelegate_Class;
    ManagedClassRecord BannerWasLoadedDelegate_Class;
    ManagedClassRecord BannerFailedToLoadDelegate_Class;
    ManagedClassRecord InterstitialWasLoadedDelegate_Class;
    ManagedClassRecord InterstitialWasViewedDelegate_Class;

    namespace
    {
        ADBannerView_Statics* BannerStatics()
        {
            StaticConstructorGuard(&ADBannerView_Class);
            return static_cast<ADBannerView_Statics*>(ADBannerView_Class.staticFields);
        }
        ADInterstitialAd_Statics* InterstitialStatics()
        {
            StaticConstructorGuard(&ADInterstitialAd_Class);
            return static_cast<ADInterstitialAd_Statics*>(ADInterstitialAd_Class.staticFields);
        }

        // One event: its handler chain, combined and removed as the event's delegate class.
        void AddHandler(ManagedDelegate*& chain, ManagedDelegate* handler, ManagedClassRecord* klass)
        {
            chain = CastClass<ManagedDelegate>(DelegateCombine(chain, handler), klass);
        }
        void RemoveHandler(ManagedDelegate*& chain, ManagedDelegate* handler, ManagedClassRecord* klass)
        {
            chain = CastClass<ManagedDelegate>(DelegateRemove(chain, handler), klass);
        }
        void Raise(ManagedDelegate* chain)
        {
            if (chain != nullptr)
                InvokeDelegate<void>(chain);
        }

        // The void () delegates' three methods, shared by the five classes.
        void EventDelegate_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }
        ManagedObjectHeader* EventDelegate_BeginInvoke(ManagedDelegate* self, ManagedDelegate* callback, ManagedObjectHeader* state, const MethodRecord*)
        {
            return DelegateBeginInvoke(self, nullptr, callback, state);
        }
        void EventDelegate_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }

        MethodRecord s_DelegateInvoke = MakeMethod<&EventDelegate_Invoke>("Invoke", kMethodVirtual);
        MethodRecord s_DelegateBeginInvoke = MakeMethod<&EventDelegate_BeginInvoke>("BeginInvoke", kMethodVirtual);
        MethodRecord s_DelegateEndInvoke = MakeMethod<&EventDelegate_EndInvoke>("EndInvoke", kMethodVirtual);

        void DefineEventDelegate(ManagedImage* image, ManagedClassRecord& record, const char* name)
        {
            ManagedClassBuilder(image, record, "VexelEngine.iOS", name, &::MulticastDelegate_Class, sizeof(ManagedDelegate))
                .Delegate()
                .Sealed()
                .Method(s_DelegateInvoke)
                .Method(s_DelegateBeginInvoke)
                .Method(s_DelegateEndInvoke);
        }

        void DestroyBanner(ManagedObjectHeader* self)
        {
            // A finalizer may be the class's first use: its static constructor runs first.
            StaticConstructorGuard(&ADBannerView_Class);
            ADBannerView_Instance* banner = static_cast<ADBannerView_Instance*>(self);
            ADBannerView_Native_DestroyBanner(nullptr, banner->_bannerView, nullptr);
            banner->_bannerView = nullptr;
        }
        void DestroyInterstitial(ManagedObjectHeader* self)
        {
            StaticConstructorGuard(&ADInterstitialAd_Class);
            ADInterstitialAd_Instance* ad = static_cast<ADInterstitialAd_Instance*>(self);
            ADInterstitialAd_Native_DestroyInterstitial(nullptr, ad->interstitialView, nullptr);
            ad->interstitialView = nullptr;
        }
    }

#define VEXEL_AD_EVENT(Class, Statics, Event, DelegateClass)                                                                      \
    void Class##_add_##Event(void*, ManagedDelegate* handler, const MethodRecord*) { AddHandler(Statics()->Event, handler, &DelegateClass); } \
    void Class##_remove_##Event(void*, ManagedDelegate* handler, const MethodRecord*)                                             \
    {                                                                                                                              \
        RemoveHandler(Statics()->Event, handler, &DelegateClass);                                                                  \
    }
    VEXEL_AD_EVENT(ADBannerView, BannerStatics, onBannerWasClicked, BannerWasClickedDelegate_Class)
    VEXEL_AD_EVENT(ADBannerView, BannerStatics, onBannerWasLoaded, BannerWasLoadedDelegate_Class)
    VEXEL_AD_EVENT(ADBannerView, BannerStatics, onBannerFailedToLoad, BannerFailedToLoadDelegate_Class)
    VEXEL_AD_EVENT(ADInterstitialAd, InterstitialStatics, onInterstitialWasLoaded, InterstitialWasLoadedDelegate_Class)
    VEXEL_AD_EVENT(ADInterstitialAd, InterstitialStatics, onInterstitialWasViewed, InterstitialWasViewedDelegate_Class)
#undef VEXEL_AD_EVENT

    void ADBannerView_FireBannerWasClicked(void*, const MethodRecord*) { Raise(BannerStatics()->onBannerWasClicked); }
    void ADBannerView_FireBannerWasLoaded(void*, const MethodRecord*) { Raise(BannerStatics()->onBannerWasLoaded); }
    void ADBannerView_FireBannerFailedToLoad(void*, const MethodRecord*) { Raise(BannerStatics()->onBannerFailedToLoad); }
    void ADInterstitialAd_FireInterstitialWasLoaded(void*, const MethodRecord*) { Raise(InterstitialStatics()->onInterstitialWasLoaded); }
    void ADInterstitialAd_FireInterstitialWasViewed(void*, const MethodRecord*) { Raise(InterstitialStatics()->onInterstitialWasViewed); }

    void ADBannerView_Finalize(ADBannerView_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DestroyBanner); }
    void ADInterstitialAd_Finalize(ADInterstitialAd_Instance* self, const MethodRecord*) { FinalizeAfterRelease(self, &DestroyInterstitial); }

    void ADBannerView_Native_DestroyBanner(void*, void* banner, const MethodRecord*)
    {
        VEXEL_ICALL(ADBannerView_Native_DestroyBanner)(reinterpret_cast<intptr_t>(banner));
    }
    void ADInterstitialAd_Native_DestroyInterstitial(void*, void* interstitial, const MethodRecord*)
    {
        VEXEL_ICALL(ADInterstitialAd_Native_DestroyInterstitial)(reinterpret_cast<intptr_t>(interstitial));
    }

    namespace
    {
        MethodRecord s_BannerMethods[] = {
            MakeMethod<&ADBannerView_add_onBannerWasClicked>("add_onBannerWasClicked", kMethodStatic),
            MakeMethod<&ADBannerView_remove_onBannerWasClicked>("remove_onBannerWasClicked", kMethodStatic),
            MakeMethod<&ADBannerView_add_onBannerWasLoaded>("add_onBannerWasLoaded", kMethodStatic),
            MakeMethod<&ADBannerView_remove_onBannerWasLoaded>("remove_onBannerWasLoaded", kMethodStatic),
            MakeMethod<&ADBannerView_add_onBannerFailedToLoad>("add_onBannerFailedToLoad", kMethodStatic),
            MakeMethod<&ADBannerView_remove_onBannerFailedToLoad>("remove_onBannerFailedToLoad", kMethodStatic),
            MakeMethod<&ADBannerView_FireBannerWasClicked>("FireBannerWasClicked", kMethodStatic),
            MakeMethod<&ADBannerView_FireBannerWasLoaded>("FireBannerWasLoaded", kMethodStatic),
            MakeMethod<&ADBannerView_FireBannerFailedToLoad>("FireBannerFailedToLoad", kMethodStatic),
            MakeMethod<&ADBannerView_Native_DestroyBanner>("Native_DestroyBanner", kMethodStatic),
        };
        MethodRecord s_BannerFinalize = MakeMethod<&ADBannerView_Finalize>("Finalize");

        MethodRecord s_InterstitialMethods[] = {
            MakeMethod<&ADInterstitialAd_add_onInterstitialWasLoaded>("add_onInterstitialWasLoaded", kMethodStatic),
            MakeMethod<&ADInterstitialAd_remove_onInterstitialWasLoaded>("remove_onInterstitialWasLoaded", kMethodStatic),
            MakeMethod<&ADInterstitialAd_add_onInterstitialWasViewed>("add_onInterstitialWasViewed", kMethodStatic),
            MakeMethod<&ADInterstitialAd_remove_onInterstitialWasViewed>("remove_onInterstitialWasViewed", kMethodStatic),
            MakeMethod<&ADInterstitialAd_FireInterstitialWasLoaded>("FireInterstitialWasLoaded", kMethodStatic),
            MakeMethod<&ADInterstitialAd_FireInterstitialWasViewed>("FireInterstitialWasViewed", kMethodStatic),
            MakeMethod<&ADInterstitialAd_Native_DestroyInterstitial>("Native_DestroyInterstitial", kMethodStatic),
        };
        MethodRecord s_InterstitialFinalize = MakeMethod<&ADInterstitialAd_Finalize>("Finalize");
    }

    void DefineAdClasses(ManagedImage* image)
    {
        DefineEventDelegate(image, BannerWasClickedDelegate_Class, "ADBannerView/BannerWasClickedDelegate");
        DefineEventDelegate(image, BannerWasLoadedDelegate_Class, "ADBannerView/BannerWasLoadedDelegate");
        DefineEventDelegate(image, BannerFailedToLoadDelegate_Class, "ADBannerView/BannerFailedToLoadDelegate");
        DefineEventDelegate(image, InterstitialWasLoadedDelegate_Class, "ADInterstitialAd/InterstitialWasLoadedDelegate");
        DefineEventDelegate(image, InterstitialWasViewedDelegate_Class, "ADInterstitialAd/InterstitialWasViewedDelegate");

        ManagedClassBuilder banner(image, ADBannerView_Class, "VexelEngine.iOS", "ADBannerView", &::Object_Class, sizeof(ADBannerView_Instance));
        banner.Sealed()
            .Field("_bannerView", offsetof(ADBannerView_Instance, _bannerView), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .StaticField("onBannerWasClicked", offsetof(ADBannerView_Statics, onBannerWasClicked), kTypeClass, &BannerWasClickedDelegate_Class,
                         kFieldAttrPrivate)
            .StaticField("onBannerWasLoaded", offsetof(ADBannerView_Statics, onBannerWasLoaded), kTypeClass, &BannerWasLoadedDelegate_Class,
                         kFieldAttrPrivate)
            .StaticField("onBannerFailedToLoad", offsetof(ADBannerView_Statics, onBannerFailedToLoad), kTypeClass,
                         &BannerFailedToLoadDelegate_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(ADBannerView_Statics));
        for (MethodRecord& method : s_BannerMethods)
            banner.Method(method);
        banner.Virtual(kSlotFinalize, s_BannerFinalize);

        ManagedClassBuilder interstitial(image, ADInterstitialAd_Class, "VexelEngine.iOS", "ADInterstitialAd", &::Object_Class,
                                         sizeof(ADInterstitialAd_Instance));
        interstitial.Sealed()
            .Field("interstitialView", offsetof(ADInterstitialAd_Instance, interstitialView), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .StaticField("onInterstitialWasLoaded", offsetof(ADInterstitialAd_Statics, onInterstitialWasLoaded), kTypeClass,
                         &InterstitialWasLoadedDelegate_Class, kFieldAttrPrivate)
            .StaticField("onInterstitialWasViewed", offsetof(ADInterstitialAd_Statics, onInterstitialWasViewed), kTypeClass,
                         &InterstitialWasViewedDelegate_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(ADInterstitialAd_Statics));
        for (MethodRecord& method : s_InterstitialMethods)
            interstitial.Method(method);
        interstitial.Virtual(kSlotFinalize, s_InterstitialFinalize);
    }
}
