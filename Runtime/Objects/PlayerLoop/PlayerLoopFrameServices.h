// The per-frame operations of the input manager, the screen manager and the build settings that
// the player loop calls, each answering as for an absent manager when there is none.
#pragma once

float GetScreenRefreshRate();            // 0 without a screen manager (the loop then uses 60)
void GetFrameMousePosition(float& x, float& y);
int GetFrameScreenWidth();
int GetFrameScreenHeight();
void SetFrameCursorInsideWindow(bool inside);
void PrepareFrameDisplayForRender(int displayIndex);
bool IsFrameScreenStereoscopic();
bool ApplyFrameRequestedResolution();    // true when a new resolution was applied
void ProcessFrameInput();
void StartNewFrameInput();
void ResetFrameInputAxes();
bool GetFrameTextFieldInput();
bool FrameUsesOnMouseEvents();           // the build settings' usesOnMouseEvents
