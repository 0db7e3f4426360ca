// The hooks native plugins attach to the shell: a lifecycle listener that hears the application's
// lifecycle notifications, and the render plugin delegate that the application controller tells
// about the main display (its surface once rendering is set up, each re-creation of it, each
// resolved frame). The shell itself sets no delegate; every call to an absent one does nothing.
// Main thread only.
#pragma once
#include <memory>
#include <vector>
#include "Classes/Vexel/DisplaySurface.h"
#include "Platform/Foundation/NotificationCenter.h"

// The optional operations; a listener says which it answers, and only those are called.
enum PluginOperation
{
    kPluginDidFinishLaunching,
    kPluginDidBecomeActive,
    kPluginWillResignActive,
    kPluginDidEnterBackground,
    kPluginWillEnterForeground,
    kPluginWillTerminate,
    kPluginLifeCycleOperationCount,
    kPluginOnBeforeMainDisplaySurfaceRecreate = kPluginLifeCycleOperationCount,
    kPluginOnAfterMainDisplaySurfaceRecreate,
    kPluginOnFrameResolved,
    kPluginOperationCount
};

class LifeCycleListener
{
public:
    LifeCycleListener() = default;
    LifeCycleListener(const LifeCycleListener&) = delete;
    LifeCycleListener& operator=(const LifeCycleListener&) = delete;
    // A destroyed listener stops observing.
    virtual ~LifeCycleListener();

    // Whether the listener answers the optional operation (none by default).
    virtual bool Answers(PluginOperation) const { return false; }
    virtual void DidFinishLaunching(const Notification&) {}
    virtual void DidBecomeActive(const Notification&) {}
    virtual void WillResignActive(const Notification&) {}
    virtual void DidEnterBackground(const Notification&) {}
    virtual void WillEnterForeground(const Notification&) {}
    virtual void WillTerminate(const Notification&) {}

    bool IsRegisteredListener() const { return m_Registered; }

private:
    friend void ShellRegisterLifeCycleListener(LifeCycleListener* listener);
    bool m_Registered = false;
    std::vector<NotificationObserverId> m_Observations;
};

// Observes the application notification of each lifecycle operation the listener answers; a
// listener already registered is left as it is.
void ShellRegisterLifeCycleListener(LifeCycleListener* listener);

// The render plugin delegate: `MainDisplayInited` is required; it keeps the main display's surface
// and registers the delegate as a lifecycle listener. The other operations are optional.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    virtual void MainDisplayInited(VexelDisplaySurfaceBase* surface);
    virtual void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams&) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnFrameResolved() {}

    VexelDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    VexelDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
};

// Forwards every operation to each member of its array that answers it; `MainDisplayInited` runs
// its own first, then every member's. A member registered as a listener of its own (as the base
// `MainDisplayInited` makes it) hears the lifecycle notifications directly, not a second time
// through the array.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    bool Answers(PluginOperation) const override { return true; }
    void DidFinishLaunching(const Notification& n) override;
    void DidBecomeActive(const Notification& n) override;
    void WillResignActive(const Notification& n) override;
    void DidEnterBackground(const Notification& n) override;
    void WillEnterForeground(const Notification& n) override;
    void WillTerminate(const Notification& n) override;
    void MainDisplayInited(VexelDisplaySurfaceBase* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams& params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnFrameResolved() override;

    const std::vector<std::shared_ptr<RenderPluginDelegate>>& GetDelegateArray() const { return m_DelegateArray; }
    void SetDelegateArray(std::vector<std::shared_ptr<RenderPluginDelegate>> delegates) { m_DelegateArray = std::move(delegates); }

private:
    std::vector<std::shared_ptr<RenderPluginDelegate>> m_DelegateArray;
};

// The application controller's render delegate, or null (no controller, or none set).
RenderPluginDelegate* ShellGetRenderDelegate();
// Sends `operation` (one of the three optional render operations) to the render delegate when it
// answers it.
void ShellNotifyRenderDelegate(PluginOperation operation, const RenderingSurfaceParams* params = nullptr);
