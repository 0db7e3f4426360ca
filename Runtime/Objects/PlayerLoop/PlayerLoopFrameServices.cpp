#include "Runtime/Objects/PlayerLoop/PlayerLoopFrameServices.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

float GetScreenRefreshRate()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? float(screen->GetCurrentResolution().refreshRate) : 0.0f;
}

void GetFrameMousePosition(float& x, float& y)
{
    x = 0.0f;
    y = 0.0f;
    if (const InputManager* input = GetInputManagerPtr())
    {
        x = input->GetMousePosition()[0];
        y = input->GetMousePosition()[1];
    }
}

int GetFrameScreenWidth()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int GetFrameScreenHeight()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr ? screen->GetHeight() : 0;
}

void SetFrameCursorInsideWindow(bool inside)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->SetCursorInsideWindow(inside);
}

void PrepareFrameDisplayForRender(int displayIndex)
{
    if (ScreenManager* screen = GetScreenManager())
        screen->PrepareDisplayForRender(displayIndex);
}

bool IsFrameScreenStereoscopic()
{
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->GetIsStereoscopic();
}

bool ApplyFrameRequestedResolution()
{
    ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->ApplyRequestedResolution();
}

void ProcessFrameInput()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
}

void StartNewFrameInput()
{
    if (InputManager* input = GetInputManagerPtr())
        input->NewInputFrame();
}

void ResetFrameInputAxes()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ResetInputAxes();
}

bool GetFrameTextFieldInput()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetTextFieldInput();
}

bool FrameUsesOnMouseEvents()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->usesOnMouseEvents;
}
