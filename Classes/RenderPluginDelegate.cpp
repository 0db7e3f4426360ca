#include "Classes/RenderPluginDelegate.h"
#include "Classes/VexelAppController.h"
#include "Platform/UIKit/UIApplication.h"

LifeCycleListener::~LifeCycleListener()
{
    for (NotificationObserverId id : m_Observations)
        NotificationCenter::Default().RemoveObserver(id);
}

void ShellRegisterLifeCycleListener(LifeCycleListener* listener)
{
    // A listener observes once, however often it is registered.
    if (listener == nullptr || listener->m_Registered)
        return;
    listener->m_Registered = true;
    typedef void (LifeCycleListener::*Handler)(const Notification&);
    const struct
    {
        PluginOperation operation;
        const char* name;
        Handler handler;
    } operations[] = {
        {kPluginDidFinishLaunching, UIApplicationDidFinishLaunchingNotification, &LifeCycleListener::DidFinishLaunching},
        {kPluginDidBecomeActive, UIApplicationDidBecomeActiveNotification, &LifeCycleListener::DidBecomeActive},
        {kPluginWillResignActive, UIApplicationWillResignActiveNotification, &LifeCycleListener::WillResignActive},
        {kPluginDidEnterBackground, UIApplicationDidEnterBackgroundNotification, &LifeCycleListener::DidEnterBackground},
        {kPluginWillEnterForeground, UIApplicationWillEnterForegroundNotification, &LifeCycleListener::WillEnterForeground},
        {kPluginWillTerminate, UIApplicationWillTerminateNotification, &LifeCycleListener::WillTerminate},
    };
    for (const auto& operation : operations)
    {
        if (!listener->Answers(operation.operation))
            continue;
        const Handler handler = operation.handler;
        listener->m_Observations.push_back(
            NotificationCenter::Default().AddObserver(operation.name, [listener, handler](const Notification& n) { (listener->*handler)(n); }));
    }
}

void RenderPluginDelegate::MainDisplayInited(VexelDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    ShellRegisterLifeCycleListener(this);
}

namespace
{
    template<class Call> void ForEachAnswering(const std::vector<std::shared_ptr<RenderPluginDelegate>>& delegates, PluginOperation operation, Call call)
    {
        for (const std::shared_ptr<RenderPluginDelegate>& delegate : delegates)
        {
            if (delegate == nullptr || !delegate->Answers(operation))
                continue;
            // A member that registered itself (its own MainDisplayInited does) hears the
            // application's notification directly: forwarding it too would deliver it twice.
            if (operation < kPluginLifeCycleOperationCount && delegate->IsRegisteredListener())
                continue;
            call(*delegate);
        }
    }
}

void RenderPluginArrayDelegate::DidFinishLaunching(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginDidFinishLaunching, [&n](RenderPluginDelegate& d) { d.DidFinishLaunching(n); });
}

void RenderPluginArrayDelegate::DidBecomeActive(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginDidBecomeActive, [&n](RenderPluginDelegate& d) { d.DidBecomeActive(n); });
}

void RenderPluginArrayDelegate::WillResignActive(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginWillResignActive, [&n](RenderPluginDelegate& d) { d.WillResignActive(n); });
}

void RenderPluginArrayDelegate::DidEnterBackground(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginDidEnterBackground, [&n](RenderPluginDelegate& d) { d.DidEnterBackground(n); });
}

void RenderPluginArrayDelegate::WillEnterForeground(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginWillEnterForeground, [&n](RenderPluginDelegate& d) { d.WillEnterForeground(n); });
}

void RenderPluginArrayDelegate::WillTerminate(const Notification& n)
{
    ForEachAnswering(m_DelegateArray, kPluginWillTerminate, [&n](RenderPluginDelegate& d) { d.WillTerminate(n); });
}

void RenderPluginArrayDelegate::MainDisplayInited(VexelDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    // Required of every delegate, so every member hears it.
    for (const std::shared_ptr<RenderPluginDelegate>& delegate : m_DelegateArray)
        if (delegate != nullptr)
            delegate->MainDisplayInited(surface);
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams& params)
{
    ForEachAnswering(m_DelegateArray, kPluginOnBeforeMainDisplaySurfaceRecreate,
                     [&params](RenderPluginDelegate& d) { d.OnBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    ForEachAnswering(m_DelegateArray, kPluginOnAfterMainDisplaySurfaceRecreate, [](RenderPluginDelegate& d) { d.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    ForEachAnswering(m_DelegateArray, kPluginOnFrameResolved, [](RenderPluginDelegate& d) { d.OnFrameResolved(); });
}

RenderPluginDelegate* ShellGetRenderDelegate()
{
    VexelAppController* controller = VexelAppController::Current();
    return controller != nullptr ? controller->GetRenderDelegate() : nullptr;
}

void ShellNotifyRenderDelegate(PluginOperation operation, const RenderingSurfaceParams* params)
{
    RenderPluginDelegate* delegate = ShellGetRenderDelegate();
    if (delegate == nullptr || !delegate->Answers(operation))
        return;
    switch (operation)
    {
        case kPluginOnBeforeMainDisplaySurfaceRecreate:
            if (params != nullptr)
                delegate->OnBeforeMainDisplaySurfaceRecreate(*params);
            break;
        case kPluginOnAfterMainDisplaySurfaceRecreate: delegate->OnAfterMainDisplaySurfaceRecreate(); break;
        case kPluginOnFrameResolved: delegate->OnFrameResolved(); break;
        default: break;
    }
}
