#include "Game/Services/Plugins/ShareTrigger.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/Rendering/Camera.h"

using namespace VexelEngine;

ManagedClassRecord ShareTrigger_Class;

namespace
{
    constexpr int32_t kCameraRollActivity = 512;
    constexpr int32_t kTwitterActivity = 4;
    const char* const kCaptions[] = {"Share fields", "Share file", "Post to Twitter", "Post to Facebook", "Connections"};
    constexpr float kButtonY[] = {20, 100, 200, 300, 400};

    void SetBackground(Color colour)
    {
        if (Camera_Instance* camera = Camera_get_main(nullptr, nullptr); WidgetKit::Alive(camera))
            Camera_set_backgroundColor(camera, colour, nullptr);
    }

    void ScheduleReset(ShareTrigger_Instance* self) { MonoBehaviour_Invoke(self, Game::Text("ResetColour"), kShareTriggerResetDelay, nullptr); }

    ManagedString* SharedFilePath()
    {
        return Game::Text(std::string(kShareFilePrefix) + Game::Utf8(Application_get_streamingAssetsPath(nullptr, nullptr)) + kShareTriggerFileName);
    }

    std::string BoolText(ManagedBool value) { return value != 0 ? "True" : "False"; }

    ManagedClassRecord* const s_Int[] = {&::Int32_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&ShareTrigger_Setup>("Start"),
        MakeMethod<&ShareTrigger_OnGUI>("OnGUI"),
        WithParameterClasses(MakeMethod<&ShareTrigger_OnShareCompleted>("OnShareCompleted"), s_Int),
        MakeMethod<&ShareTrigger_OnShareCancelled>("OnShareCancelled"),
        MakeMethod<&ShareTrigger_ResetColour>("ResetColour"),
    };
}

void ShareTrigger_Setup(ShareTrigger_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->shareSheet);
    self->shareSheet->messageReceiver = WidgetKit::GameObjectOf(self);
}

void ShareTrigger_OnGUI(ShareTrigger_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t i = 0; i < 5; ++i)
    {
        if (GUI_Button_Text(nullptr, Rect{20, kButtonY[i], 100, 50}, Game::Text(kCaptions[i]), nullptr) == 0)
            continue;
        ShareSheet_Instance* sheet = self->shareSheet;
        switch (i)
        {
            case 0:
                NullCheck(sheet);
                ShareSheet_ShareWithMask(nullptr, sheet->shareText, sheet->shareUrl, nullptr, sheet->activityMask, nullptr);
                break;
            case 1:
                NullCheck(sheet);
                ShareSheet_ShareWithMask(nullptr, Game::Text(kShareTriggerText), nullptr, SharedFilePath(), sheet->activityMask, nullptr);
                break;
            case 2: ShareSheet_PostToTwitter(nullptr, Game::Text(kShareTriggerText), nullptr, SharedFilePath(), nullptr); break;
            case 3: ShareSheet_PostToFacebook(nullptr, Game::Text(kShareTriggerText), nullptr, SharedFilePath(), nullptr); break;
            default:
                Game::Log(kShareTriggerFacebookLabel + BoolText(ShareSheet_IsFacebookConnected(nullptr, nullptr)));
                Game::Log(kShareTriggerTwitterLabel + BoolText(ShareSheet_IsTwitterConnected(nullptr, nullptr)));
                break;
        }
    }
}

void ShareTrigger_OnShareCompleted(ShareTrigger_Instance* self, int32_t activity, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kShareTriggerCompletedLabel + std::to_string(activity));
    if (activity == kCameraRollActivity)
        SetBackground(Color{1, 0, 1, 1});
    else if (activity == kTwitterActivity)
        SetBackground(Color{0, 1, 1, 1});
    else
        SetBackground(Color{0, 1, 0, 1});
    ScheduleReset(self);
}

void ShareTrigger_OnShareCancelled(ShareTrigger_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kShareTriggerCancelledText);
    SetBackground(Color{1, 0, 0, 1});
    ScheduleReset(self);
}

void ShareTrigger_ResetColour(ShareTrigger_Instance*, const MethodRecord*) { SetBackground(Color{0, 0, 1, 1}); }

void DefineShareTriggerClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, ShareTrigger_Class, "", "ShareTrigger", &MonoBehaviour_Class, sizeof(ShareTrigger_Instance));
    builder.Field("shareSheet", offsetof(ShareTrigger_Instance, shareSheet), kTypeClass, &ShareSheet_Class);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
