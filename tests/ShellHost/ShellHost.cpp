// The shell test host: the shell's own process entry with the real engine, on the run loop's
// virtual clock, one scripted scenario per process (the engine starts once per process). Usage:
//   vexel_shell_host <scenario> <bundle folder>
// The bundle folder holds "Data" (the player data). Scenarios: "run" (launch, activate, frames at
// a target of 30 per second, resign, activate, a script's quit with a quit handler that
// terminates), "activate-twice", "game-paused", "terminate-early", "quit-no-handler",
// "no-gfx" (a device without any rendering API) and "gles2" (a device offering Metal and OpenGL ES
// 2 only, quitting after the frames), "metal" (a device offering Metal, OpenGL ES 3 and 2: the
// player renders with the Metal stand-in and presents to the main display's Metal layer; at quit it
// reports the layer's drawables and the stand-in's validation log) and "metal-scaled" (the same at a
// requested resolution other than the screen's, which the final blit copies onto each drawable), "external" (an external screen connected before launch,
// which a camera targeting it prepares at the first step) and "rotate" (the engine requests landscape left
// after the frames) and "notify" (launched by a local and a remote notification; a local
// notification scheduled at the first step for five seconds later, a remote one and a device
// token delivered once active) and "res" (reads the asset catalog's "res:" files at the first step),
// "display-change" (a second external screen connected and disconnected while running, the
// scripts' display list and its event reported) and "keyboard" (a script's on-screen keyboard:
// opened at the first step, typed into and closed with Done, opened again and hidden by a scene
// load), "background" (a preference set, then resign and background, a resolution requested while
// in the background, foreground and activation), "plugin" (a render plugin delegate set once
// launched, a resign and an activation) and "fonts" (the built-in font of the player data asked for
// glyphs at the first step, and a face of an installed font found through the platform layer),
// "run-in-background" (the game pauses itself, a script switches Application.runInBackground on,
// a resign and an activation, the script switches it on again while the shell's pause holds and
// off once active again). Lines beginning
// "host:" and "message:" report
// what happened (steps, frames presented to the main display's drawable, its surface); the test
// reads them.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/VexelAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Platform/Metal/MetalStandIn.h"
#include "Platform/QuartzCore/EAGLLayer.h"
#include "Platform/QuartzCore/MetalLayer.h"
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILocalNotification.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextInput.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UIKit/UIDevice.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Platform/iOS/Notifications.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "Runtime/Objects/Misc/TargetFrameRate.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Text/Font.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "tests/Common/TestClassIDs.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/EngineScriptImage.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Rendering/Display.h"

namespace
{
    const int kFrames = 10;  // N: 2N display refreshes at a target of 30 frames per second
    int s_Steps = 0;
    bool s_ProbeAdded = false;
    std::string s_Scenario;
    UIScreen* s_External = nullptr;
    UIScreen* s_Second = nullptr;
    double s_ScheduledAt = 0.0;
    int s_DisplayRenders[2] = {};

    // Per display, after its cameras.
    void DisplayRendered(int display)
    {
        if (display >= 0 && display < 2)
            ++s_DisplayRenders[display];
    }

    // The displays' render counts and the frame index the device was last advanced to.
    void ReportRendering(const char* when)
    {
        GfxDevice* device = GetGfxDevice();
        std::printf("host: %s: displays %d, rendered %d and %d, device frame %u\n", when, ShellGetDisplayCount(), s_DisplayRenders[0],
                    s_DisplayRenders[1], device != nullptr ? device->GetDynamicVBO().GetFrame() : 0u);
    }

    void ReportOrientation(const char* when)
    {
        UIViewController* root = static_cast<UIViewController*>(ShellGetRootViewController());
        std::printf("host: %s: root orientations %u, content orientation %d\n", when, root != nullptr ? root->SupportedInterfaceOrientations() : 0u,
                    ShellGetContentOrientation());
    }

    // The device's command flushes (glFinish), counted from the first step on.
    decltype(EntryPointsGLES::glFinish) s_RealFinish = nullptr;
    int s_Finishes = 0;
    void CountingFinish()
    {
        ++s_Finishes;
        s_RealFinish();
    }
    void CountFinishes()
    {
        GLESApi* api = GetCurrentGLESApi();
        if (api == nullptr || api->gl.glFinish == &CountingFinish)
            return;
        s_RealFinish = api->gl.glFinish;
        api->gl.glFinish = &CountingFinish;
    }

    // The loop steps of the device and the shell that the start-up leaves empty.
    void ReportEmptyLoopSteps()
    {
        const PlayerLoopSteps& steps = GetPlayerLoopSteps();
        const struct
        {
            const char* name;
            bool installed;
        } named[] = {
            {"QueryFrameStatsMode", steps.QueryFrameStatsMode != nullptr},
            {"ResetFrameStats", steps.ResetFrameStats != nullptr},
            {"IsInsideFrame", steps.IsInsideFrame != nullptr},
            {"SetActiveDisplay", steps.SetActiveDisplay != nullptr},
            {"SetStereoTarget", steps.SetStereoTarget != nullptr},
            {"EndGeometryJobFrame", steps.EndGeometryJobFrame != nullptr},
            {"GetSRGBWrite", steps.GetSRGBWrite != nullptr},
            {"SetSRGBWrite", steps.SetSRGBWrite != nullptr},
            {"SetFlipProjectionY", steps.SetFlipProjectionY != nullptr},
            {"AdvanceGlobalFrameIndex", steps.AdvanceGlobalFrameIndex != nullptr},
            {"AdvanceGfxFrame", steps.AdvanceGfxFrame != nullptr},
            {"ApplyAsyncUploadLimits", steps.ApplyAsyncUploadLimits != nullptr},
            {"DeliverPlatformCallbacks", steps.DeliverPlatformCallbacks != nullptr},
            {"GetDisplayCount", steps.GetDisplayCount != nullptr},
            {"IsDisplayActive", steps.IsDisplayActive != nullptr},
            {"SendOneGameCenterReport", steps.SendOneGameCenterReport != nullptr},
        };
        std::string empty;
        for (const auto& step : named)
            if (!step.installed)
                empty += std::string(" ") + step.name;
        std::printf("host: empty loop steps:%s\n", empty.empty() ? " none" : empty.c_str());
    }

    void ReportMainSurface(const char* when)
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        if (const VexelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr)
            std::printf("host: %s: main surface %u x %u, target %u x %u\n", when, surface->systemWidth, surface->systemHeight, surface->targetWidth,
                        surface->targetHeight);
    }

    // Whether the preferences store on disk holds the key (the file, not the loaded domain).
    bool StoreOnDiskHolds(const char* key)
    {
        std::ifstream file(UserDefaults::Standard().StorePath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str().find(key) != std::string::npos;
    }

    // A native plugin's render delegate: counts what the shell tells it.
    class HostPlugin : public RenderPluginDelegate
    {
    public:
        bool Answers(PluginOperation operation) const override
        {
            return operation == kPluginWillResignActive || operation == kPluginDidBecomeActive ||
                   operation == kPluginOnBeforeMainDisplaySurfaceRecreate || operation == kPluginOnAfterMainDisplaySurfaceRecreate ||
                   operation == kPluginOnFrameResolved;
        }
        void MainDisplayInited(VexelDisplaySurfaceBase* surface) override
        {
            ++inited;
            RenderPluginDelegate::MainDisplayInited(surface);
        }
        void WillResignActive(const Notification&) override { ++resigned; }
        void DidBecomeActive(const Notification&) override { ++activated; }
        void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams&) override { ++before; }
        void OnAfterMainDisplaySurfaceRecreate() override { ++after; }
        void OnFrameResolved() override { ++resolved; }

        int inited = 0, resigned = 0, activated = 0, before = 0, after = 0, resolved = 0;
    };
    // Owned by the application controller, which goes before the notification centre at exit.
    HostPlugin* s_Plugin = nullptr;

    // What scripts see in Display.displays: each display's native pointer named after its screen.
    void ReportScriptDisplays(const char* when)
    {
        VexelEngine::Display_Statics* statics = VexelEngine::DisplayStatics();
        std::string names;
        for (int32_t i = 0; i < statics->displays->GetLength(); ++i)
        {
            void* native = statics->displays->At<VexelEngine::Display_Instance*>(i)->nativeDisplay;
            names += native == UIScreen::MainScreen() ? " main" : native == s_External ? " external" : native == s_Second ? " second" : " other";
        }
        const bool mainFirst = statics->_mainDisplay == statics->displays->At<VexelEngine::Display_Instance*>(0);
        std::printf("host: %s: script displays %d:%s, main %s\n", when, statics->displays->GetLength(), names.c_str(),
                    mainFirst ? "first" : "elsewhere");
    }

    // A script's Display.onDisplaysUpdated subscriber.
    void OnDisplaysUpdated(void*, const MethodRecord*)
    {
        std::printf("host: displays updated at step %d\n", s_Steps);
        ReportScriptDisplays("updated");
    }
    MethodRecord s_OnDisplaysUpdated = MakeMethod<&OnDisplaysUpdated>("OnDisplaysUpdated", kMethodStatic);
    ManagedClassRecord s_HostScripts_Class;
    void DefineHostScripts(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_HostScripts_Class, "ShellHost", "DisplayListener", &Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_OnDisplaysUpdated);
    }
    ManagedImage s_HostImage = {"ShellHostScripts.dll", &DefineHostScripts, nullptr, nullptr};

    // The script's keyboard, in static storage (seen by the collector).
    VexelEngine::TouchScreenKeyboard_Instance* s_Keyboard = nullptr;
    int s_KeyboardOpenedAt = -1;

    void ReportKeyboard(const char* when)
    {
        using namespace VexelEngine;
        KeyboardDelegate* shell = KeyboardDelegate::Existing();
        char* text = StringToUtf8(TouchScreenKeyboard_get_text(s_Keyboard, nullptr));
        std::printf("host: keyboard %s: active %d, done %d, canceled %d, text \"%s\", field %s\n", when,
                    TouchScreenKeyboard_get_active(s_Keyboard, nullptr), TouchScreenKeyboard_get_done(s_Keyboard, nullptr),
                    TouchScreenKeyboard_get_wasCanceled(s_Keyboard, nullptr), text != nullptr ? text : "",
                    shell != nullptr && shell->GetTextField().IsFirstResponder() ? "editing" : "idle");
        FreeNative(text);
    }

    void OpenScriptKeyboard(const char* text)
    {
        using namespace VexelEngine;
        s_Keyboard = TouchScreenKeyboard_Open(nullptr, StringFromUtf8(text), 0, 1, 0, 0, nullptr);
        s_KeyboardOpenedAt = s_Steps;
        ReportKeyboard("opened");
    }

    double VirtualClock() { return RunLoop::Main().Now(); }

    bool IsMetalScenario() { return s_Scenario == "metal" || s_Scenario == "metal-scaled"; }

    // Frames the main display presented to its layer's drawable.
    unsigned long long Presents()
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        if (const CAMetalLayer* metal = main != nullptr ? main->GetMetalLayer() : nullptr)
            return static_cast<unsigned long long>(metal->GetPresentCount());
        const CAEAGLLayer* layer = main != nullptr ? main->GetLayer() : nullptr;
        return layer != nullptr ? static_cast<unsigned long long>(layer->GetPresentCount()) : 0;
    }

    // What the Metal scenarios check at quit: the drawables taken and presented, the final blit's
    // passes and every misuse the stand-in saw.
    void ReportMetal()
    {
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        const CAMetalLayer* layer = main != nullptr ? main->GetMetalLayer() : nullptr;
        if (layer == nullptr)
            return;
        MetalStandInWaitIdle();
        int blits = 0;
        for (const MetalRecordedPass& pass : MetalStandInRecordedPasses())
            for (const MetalRecordedDraw& draw : pass.draws)
                if (const MetalPipelineSnapshot* pipeline = MetalStandInPipelineSnapshot(draw.pipeline))
                    blits += pipeline->vertexFunction == "vprog" ? 1 : 0;
        MetalStandInClearRecording();
        std::printf("host: metal layer handed out %llu drawables, presented %llu, final blits %d\n",
                    static_cast<unsigned long long>(layer->GetDrawableCount()), static_cast<unsigned long long>(layer->GetPresentCount()),
                    blits);
        for (const std::string& line : MetalStandInValidationLog())
            std::printf("host: metal validation: %s\n", line.c_str());
    }
    double Refreshes(double count) { return count / 60.0; }

    GameObject* FindGameObject(const char* name)
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, found, false);
        for (Object* object : found)
            if (std::strcmp(object->GetName(), name) == 0)
                return static_cast<GameObject*>(object);
        return nullptr;
    }

    void Report(const char* what, const MessageData& data)
    {
        std::printf("message: %s(%d) step=%d inside=%d\n", what, int(data.data), s_Steps, IsInsidePlayerLoop() ? 1 : 0);
    }

    // A component on the first scene's craft that reports the lifecycle messages it receives.
    class ShellProbe : public Behaviour
    {
        VEXEL_DECLARE_OBJECT_CLASS(ShellProbe, Behaviour, false)
    public:
        ShellProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
        static void InitializeClass()
        {
            RegisterMessageHandler(kClassID, kMsgOnApplicationPause, [](Component*, int, MessageData& data) { Report("OnApplicationPause", data); }, kMessageParamBool);
            RegisterMessageHandler(kClassID, kMsgOnApplicationFocus, [](Component*, int, MessageData& data) { Report("OnApplicationFocus", data); }, kMessageParamBool);
            RegisterMessageHandler(kClassID, kMsgOnApplicationQuit, [](Component*, int, MessageData& data) { Report("OnApplicationQuit", data); }, 0);
        }
        void AddToManager() override {}
        void RemoveFromManager() override {}
    };

    void PlayerCleanupStarted() { std::printf("host: player cleanup\n"); }

    // The player's pause changes that fire its event (to running, or paused in the background).
    int s_PauseEvents = 0;
    void CountPauseEvent(bool) { ++s_PauseEvents; }

    // Counts the player-loop steps; the first one puts the probe on the scene's craft.
    // The built-in font makes glyphs from its own file; the installed fonts come through the
    // platform layer the start installed.
    void ReportFonts()
    {
        Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceManager().GetResource(kClassID_Font, "Arial.ttf"));
        if (font == nullptr)
        {
            std::printf("host: built-in font missing\n");
            return;
        }
        const uint16_t text[] = {'V', 'e', 'x', 'e', 'l'};
        const bool made = font->RequestCharacters(text, 5, 0, 0, nullptr, 0, 1.0f);
        std::printf("host: built-in font %s %s, first name %s, glyphs %s %zu\n", font->GetName(), font->IsDynamic() ? "dynamic" : "static",
                    font->m_FontNames.empty() ? "none" : font->m_FontNames[0].c_str(), made ? "made" : "refused",
                    font->GetCharacterRects().size());
        FT_Face face = GetFontFace(font->GetFaceMap(), FontFaceKey{EngineString("DejaVu Sans"), kFontStyleBold}, font->m_FallbackFonts);
        std::printf("host: installed face %s %s\n", face != nullptr ? face->family_name : "none", face != nullptr ? face->style_name : "");
    }

    void LoopEntered()
    {
        ++s_Steps;
        if (s_Keyboard != nullptr && s_Steps == s_KeyboardOpenedAt + 1)
            ReportKeyboard("next step");
        if (s_ProbeAdded)
            return;
        s_ProbeAdded = true;
        GameObject* craft = FindGameObject("Craft");
        std::printf("host: first step, craft %s\n", craft != nullptr ? "loaded" : "missing");
        DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
        if (const VexelDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr)
            std::printf("host: main surface %u x %u, target %u x %u\n", surface->systemWidth, surface->systemHeight, surface->targetWidth,
                        surface->targetHeight);
        ReportOrientation("started");
        GfxDevice* device = GetGfxDevice();
        std::printf("host: device statistics %s, orientation notifications %s\n",
                    device != nullptr && device->GetFrameStats().timing ? "timing" : "idle",
                    UIDeviceIsGeneratingDeviceOrientationNotifications() ? "on" : "off");
        ReportEmptyLoopSteps();
        CountFinishes();
        // Half the screen's resolution: the next repaint re-creates the surface with a target.
        if (s_Scenario == "metal-scaled")
            if (ScreenManager* screen = GetScreenManager())
                screen->RequestResolution(screen->GetWidth() / 2, screen->GetHeight() / 2, 1, 0);
        if (s_Scenario == "notify")
        {
            s_ScheduledAt = VirtualClock();
            UILocalNotification notification;
            notification.fireDate = s_ScheduledAt + 5.0;
            notification.alertBody = "craft ready";
            UIApplicationScheduleLocalNotification(notification);
        }
        if (s_Scenario == "res")
        {
            std::string text;
            const bool read = ReadStringFromFile(&text, "res:greeting");
            std::printf("host: res:greeting %s \"%s\", res:missing %s\n", read ? "read" : "unreadable", text.c_str(),
                        FileExists("res:missing") ? "exists" : "absent");
            std::printf("host: game center step %s\n", GetPlayerLoopSteps().SendOneGameCenterReport != nullptr ? "installed" : "missing");
        }
        if (s_External != nullptr)
        {
            // A camera for the second display joins the scene, as a script would add one: its
            // viewport asks the engine's display query for that display's size, which prepares it.
            const char* const components[] = {"Transform", "Camera", nullptr};
            GameObject& second = CreateGameObjectWithHideFlags("Second Display Camera", false, 0, components);
            Camera* camera = second.QueryComponent<Camera>();
            if (camera != nullptr)
                camera->SetTargetDisplay(1);
            second.Activate();
            const PixelRect rect = camera != nullptr ? camera->GetPixelRect() : PixelRect{};
            std::printf("host: second display camera %d x %d, display active %d\n", rect.width, rect.height, ShellIsDisplayActive(1) ? 1 : 0);
            ReportScriptDisplays("started");
            VexelEngine::Display_add_onDisplaysUpdated(
                nullptr, NewDelegate(&VexelEngine::DisplaysUpdatedDelegate_Class, nullptr, &s_OnDisplaysUpdated), nullptr);
        }
        if (s_Scenario == "keyboard")
            OpenScriptKeyboard("pilot");
        if (s_Scenario == "fonts")
            ReportFonts();
        if (craft != nullptr)
            AddComponent(*craft, ShellProbe::kClassID, nullptr, nullptr);
        GetEngineEventCallbacks().beforePlayerCleanup.Register(&PlayerCleanupStarted);
        GetEngineEventCallbacks().playerPauseChanged.Register(&CountPauseEvent);
        VexelAppController* controller = VexelAppController::Current();
        if (controller != nullptr && s_Scenario != "quit-no-handler")
            controller->SetQuitHandler([] {
                std::printf("host: quit handler\n");
                UIApplicationInjectTerminate();
            });
    }

    void At(double seconds, const char* what, void (*action)())
    {
        RunLoop::Main().AddTimer(seconds, 0.0, [what, action] {
            std::printf("host: %s after %d steps, %llu presents\n", what, s_Steps, Presents());
            action();
        });
    }

    void RequestQuit()
    {
        ReportRendering("at quit");
        if (s_Plugin != nullptr)
        {
            DisplayConnection* main = DisplayManager::Instance().GetMainDisplay();
            const bool mainSurface = main != nullptr && s_Plugin->GetMainDisplaySurface() == main->GetSurface();
            std::printf("host: plugin: inited %d with the %s, recreations %d before and %d after, frames resolved %d of %llu presents, "
                        "resigned %d, activated %d\n",
                        s_Plugin->inited, mainSurface ? "main surface" : "other surface", s_Plugin->before, s_Plugin->after, s_Plugin->resolved,
                        Presents(), s_Plugin->resigned, s_Plugin->activated);
            if (VexelAppController* controller = VexelAppController::Current())
                controller->SetRenderDelegate(nullptr);
            s_Plugin = nullptr;
        }
        if (s_External != nullptr)
            ReportScriptDisplays("at quit");
        ReportMetal();
        if (InputManager* input = GetInputManagerPtr())
            input->SetQuitRequested();
    }

    void PauseByGame()
    {
        if (VexelAppController* controller = VexelAppController::Current())
            controller->SetPaused(true);
    }

    // A script's Application.runInBackground = on, then the player's pause state as it left it.
    void SetRunInBackgroundFromScript(bool on)
    {
        VexelEngine::Application_set_runInBackground(nullptr, on ? 1 : 0, nullptr);
        std::printf("host: run in background %s: pause state %d, pause events %d\n", on ? "on" : "off", int(GetPlayerPauseState()), s_PauseEvents);
    }

    void Schedule()
    {
        const double active = Refreshes(2 * kFrames + 0.5);
        if (s_Scenario == "run" || s_Scenario == "plugin")
        {
            At(active, "resign", &UIApplicationInjectResignActive);
            At(active + Refreshes(6), "activate", &UIApplicationInjectBecomeActive);
            At(active + Refreshes(6 + 2 * kFrames), "quit", &RequestQuit);
        }
        else if (s_Scenario == "activate-twice")
        {
            At(0.0, "resign and activate", [] {
                UIApplicationInjectResignActive();
                UIApplicationInjectBecomeActive();
            });
            At(active, "quit", &RequestQuit);
        }
        else if (s_Scenario == "game-paused")
        {
            At(active, "game pause", &PauseByGame);
            At(active + Refreshes(4), "resign", &UIApplicationInjectResignActive);
            At(active + Refreshes(8), "activate", &UIApplicationInjectBecomeActive);
            At(active + Refreshes(12), "terminate", &UIApplicationInjectTerminate);
        }
        else if (s_Scenario == "run-in-background")
        {
            At(active, "game pause", &PauseByGame);
            At(active + Refreshes(4), "script", [] { SetRunInBackgroundFromScript(true); });
            At(active + Refreshes(8), "resign", &UIApplicationInjectResignActive);
            At(active + Refreshes(10), "script", [] { SetRunInBackgroundFromScript(true); });
            At(active + Refreshes(12), "activate", &UIApplicationInjectBecomeActive);
            At(active + Refreshes(16), "script", [] { SetRunInBackgroundFromScript(false); });
            At(active + Refreshes(20), "quit", &RequestQuit);
        }
        else if (s_Scenario == "terminate-early")
            At(0.0, "terminate", &UIApplicationInjectTerminate);
        else if (s_Scenario == "quit-no-handler" || s_Scenario == "gles2" || s_Scenario == "external" || s_Scenario == "res" ||
                 s_Scenario == "fonts" || IsMetalScenario())
            At(active, "quit", &RequestQuit);
        else if (s_Scenario == "notify")
        {
            At(active, "remote notification", [] {
                PlistValue alert;
                alert.type = PlistValue::kString;
                alert.text = "relay open";
                PlistValue aps;
                aps.type = PlistValue::kDictionary;
                aps.dictionary.emplace_back("alert", alert);
                PlistValue payload;
                payload.type = PlistValue::kDictionary;
                payload.dictionary.emplace_back("aps", aps);
                UIApplicationInjectRemoteNotification(payload);
                UIApplicationInjectRemoteRegistration({0xAB, 0xCD});
            });
            At(6.0, "engine notifications", [] {
                const std::vector<UILocalNotification>& received = GetReceivedLocalNotifications();
                const std::vector<RemoteNotificationData>& remote = GetReceivedRemoteNotifications();
                const std::vector<uint8_t>* token = GetRemoteNotificationDeviceToken();
                std::printf("host: engine holds %zu local notifications, first \"%s\", last \"%s\"\n", received.size(),
                            received.empty() ? "" : received.front().alertBody.c_str(), received.empty() ? "" : received.back().alertBody.c_str());
                std::printf("host: engine holds %zu remote notifications, first \"%s\", last \"%s\", token of %zu bytes\n", remote.size(),
                            remote.empty() ? "" : remote.front().alertBody.c_str(), remote.empty() ? "" : remote.back().alertBody.c_str(),
                            token != nullptr ? token->size() : size_t(0));
            });
            At(6.5, "quit", &RequestQuit);
        }
        else if (s_Scenario == "rotate")
        {
            At(active, "rotate", [] {
                std::printf("host: flushes before the turn %d\n", s_Finishes);
                s_Finishes = 0;
                if (ScreenManager* screen = GetScreenManager())
                    screen->RequestOrientation(kLandscapeLeft);
            });
            At(active + Refreshes(4), "rotated", [] {
                ReportOrientation("rotated");
                std::printf("host: flushes since the request %d\n", s_Finishes);
            });
            At(active + Refreshes(6), "quit", &RequestQuit);
        }
        else if (s_Scenario == "display-change")
        {
            At(active, "connect", [] { s_Second = UIScreenInjectConnect(400, 300, 1); });
            At(active + Refreshes(4), "disconnect", [] { UIScreenInjectDisconnect(s_Second); });
            At(active + Refreshes(8), "quit", &RequestQuit);
        }
        else if (s_Scenario == "keyboard")
        {
            At(active, "type", [] {
                UIKeyboardInjectText(" one");
                ReportKeyboard("typed");
                if (KeyboardDelegate* shell = KeyboardDelegate::Existing())
                    UIToolbarInjectTap(&shell->GetFieldToolbar(), 1);
                ReportKeyboard("after Done");
                OpenScriptKeyboard("again");
            });
            At(active + Refreshes(4), "load scene", [] {
                ReportKeyboard("before the load");
                VexelEngine::Application_LoadLevel_Index(nullptr, 0, nullptr);
            });
            At(active + Refreshes(10), "quit", [] {
                ReportKeyboard("after the load");
                RequestQuit();
            });
        }
        else if (s_Scenario == "background")
        {
            // The application's events arrive on the run loop's next turn.
            At(active, "background", [] {
                PlayerPrefs::SetInt("Host.pausedAt", s_Steps);
                std::printf("host: store on disk %s the preference before the pause\n", StoreOnDiskHolds("Host.pausedAt") ? "holds" : "lacks");
                UIApplicationInjectResignActive();
                UIApplicationInjectEnterBackground();
            });
            At(active + Refreshes(2), "in the background", [] {
                std::printf("host: store on disk %s the preference after the pause\n", StoreOnDiskHolds("Host.pausedAt") ? "holds" : "lacks");
                if (ScreenManager* screen = GetScreenManager())
                    screen->RequestResolution(screen->GetWidth() / 2, screen->GetHeight() / 2, 1, 0);
                ReportMainSurface("in the background");
                UIApplicationInjectEnterForeground();
            });
            At(active + Refreshes(4), "foreground", [] {
                ReportMainSurface("in the foreground");
                UIApplicationInjectBecomeActive();
            });
            At(active + Refreshes(8), "quit", &RequestQuit);
        }
        else if (s_Scenario == "no-gfx")
            At(active, "terminate", &UIApplicationInjectTerminate);
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <scenario> <bundle folder>\n", argv[0]);
        return 2;
    }
    s_Scenario = argv[1];
    DeviceProfile profile = GetDefaultDeviceProfile();
    profile.bundlePath = argv[2];
    profile.sandboxPath = std::string(argv[2]) + "/Sandbox";
    if (s_Scenario == "no-gfx")
        profile.graphicsAPIs.clear();
    // Metal offered without a Metal device, OpenGL ES 3 not offered: the choice falls to ES 2.
    if (s_Scenario == "gles2")
    {
        profile.graphicsAPIs = {4, 2};
        SetMetalDeviceCreatorForTests([]() -> void* { return nullptr; });
    }
    // Metal offered first: the shell loads the Metal stand-in and the player renders with it.
    if (IsMetalScenario())
        profile.graphicsAPIs = {4, 3, 2};
    SetDeviceProfile(profile);
    RunLoop::Main().UseVirtualClock(true);
    // The notify scenario's application is launched by a local and a remote notification.
    if (s_Scenario == "notify")
    {
        UIApplicationLaunchOptions options;
        options.hasLocalNotification = true;
        options.localNotification.alertBody = "launch alarm";
        options.hasRemoteNotification = true;
        options.remoteNotification.type = PlistValue::kDictionary;
        PlistValue alert;
        alert.type = PlistValue::kString;
        alert.text = "launch relay";
        PlistValue aps;
        aps.type = PlistValue::kDictionary;
        aps.dictionary.emplace_back("alert", alert);
        options.remoteNotification.dictionary.emplace_back("aps", aps);
        UIApplicationSetLaunchOptions(options);
    }

    // The engine's early start, so that the probe class joins the registry before the engine's
    // initialisation; the process entry then finds the runtime up.
    InstallPlayerRuntimeHooks();
    RuntimeInitialize();
    SetRealTimeSource(&VirtualClock);
    RegisterClassCallbacks(ShellProbe::kClassID, &ShellProbe::RegisterClass, &ShellProbe::InitializeClass, nullptr, nullptr);
    // The player data's metadata file holds the engine script assembly's rows.
    RegisterEngineScriptImage();
    GetPlayerLoopHooks().LoopEnteredHook = &LoopEntered;
    GetPlayerLoopHooks().DisplayCamerasRenderedHook = &DisplayRendered;
    RegisterManagedImage(&s_HostImage);
    if (s_Scenario == "external" || s_Scenario == "display-change")
        s_External = UIScreenInjectConnect(960, 540, 2);
    SetTargetFrameRate(30);
    NotificationCenter::Default().AddObserver(UIApplicationDidBecomeActiveNotification, [](const Notification&) {
        std::printf("host: activation delivered, craft %s, steps %d\n", FindGameObject("Craft") != nullptr ? "loaded" : "missing", s_Steps);
    });
    // A native plugin sets its render delegate once the application has launched.
    if (s_Scenario == "plugin")
        NotificationCenter::Default().AddObserver(UIApplicationDidFinishLaunchingNotification, [](const Notification&) {
            std::shared_ptr<HostPlugin> plugin = std::make_shared<HostPlugin>();
            s_Plugin = plugin.get();
            if (VexelAppController* controller = VexelAppController::Current())
                controller->SetRenderDelegate(plugin);
        });
    NotificationCenter::Default().AddObserver("kVexelDidReceiveLocalNotification", [](const Notification&) {
        std::printf("host: local notification %.3f s after scheduling\n", VirtualClock() - s_ScheduledAt);
    });
    Schedule();

    const int status = ShellProcessMain(argc, argv);
    std::printf("host: exit %d after %d steps, %llu presents\n", status, s_Steps, Presents());
    std::fflush(stdout);
    return status;
}
