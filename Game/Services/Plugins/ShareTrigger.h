// ShareTrigger: a small panel of five immediate-mode buttons that exercises a ShareSheet (its own
// fields, a file under the streaming assets, the two direct posts, the connection answers) and
// shows each result by the main camera's background: magenta for the camera roll, cyan for
// Twitter, green for any other activity, red for a cancel, blue again two seconds later.
#pragma once
#include "Game/Services/Plugins/ShareSheet.h"

constexpr const char* kShareTriggerText = "A run worth sharing";
constexpr const char* kShareTriggerFileName = "/share_probe.png";
constexpr const char* kShareTriggerCompletedLabel = "ShareTrigger: completed with activity ";
constexpr const char* kShareTriggerCancelledText = "ShareTrigger: cancelled";
constexpr const char* kShareTriggerFacebookLabel = "ShareTrigger: Facebook connected ";
constexpr const char* kShareTriggerTwitterLabel = "ShareTrigger: Twitter connected ";
constexpr float kShareTriggerResetDelay = 2.0f;

struct ShareTrigger_Instance : VexelEngine::MonoBehaviour_Instance
{
    ShareSheet_Instance* shareSheet;  // scene
};

extern ManagedClassRecord ShareTrigger_Class;

// The start-up message (Start): the sheet's message receiver becomes this object.
void ShareTrigger_Setup(ShareTrigger_Instance* self, const MethodRecord* method);
void ShareTrigger_OnGUI(ShareTrigger_Instance* self, const MethodRecord* method);
void ShareTrigger_OnShareCompleted(ShareTrigger_Instance* self, int32_t activity, const MethodRecord* method);
void ShareTrigger_OnShareCancelled(ShareTrigger_Instance* self, const MethodRecord* method);
void ShareTrigger_ResetColour(ShareTrigger_Instance* self, const MethodRecord* method);

void DefineShareTriggerClass(ManagedImage* image);
