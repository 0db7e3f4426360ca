#include "Runtime/Objects/Player/PlayerLoopFrameServices.h"
#include "Runtime/Objects/Managers/BuildSettings.h"

float GetScreenRefreshRate() { return 0.0f; }
void GetFrameMousePosition(float& x, float& y) { x = 0.0f; y = 0.0f; }
int GetFrameScreenWidth() { return 0; }
int GetFrameScreenHeight() { return 0; }
void SetFrameCursorInsideWindow(bool) {}
void PrepareFrameDisplayForRender(int) {}
bool IsFrameScreenStereoscopic() { return false; }
bool ApplyFrameRequestedResolution() { return false; }
void ProcessFrameInput() {}
void StartNewFrameInput() {}
void ResetFrameInputAxes() {}
bool GetFrameTextFieldInput() { return false; }

bool FrameUsesOnMouseEvents()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->usesOnMouseEvents;
}
