// Screens as objects (UIScreen): the profile's screens, the main one first, plus external screens
// that tests connect and disconnect. Connecting posts UIScreenDidConnectNotification and
// disconnecting UIScreenDidDisconnectNotification, each with the screen as the object. A
// disconnected screen stays a valid object until the screens are reset, as a retained one would.
// Main thread only.
#pragma once
#include <cstdint>
#include <vector>

extern const char* const UIScreenDidConnectNotification;
extern const char* const UIScreenDidDisconnectNotification;

class UIScreen
{
public:
    UIScreen(double widthPoints, double heightPoints, double scale, bool answersNativeScale = true);
    UIScreen(const UIScreen&) = delete;
    UIScreen& operator=(const UIScreen&) = delete;

    // Bounds in points (origin 0, 0).
    double GetBoundsWidth() const { return m_Width; }
    double GetBoundsHeight() const { return m_Height; }
    double GetScale() const { return m_Scale; }
    // Whether the screen answers nativeScale (older systems do not), and its value.
    bool RespondsToNativeScale() const { return m_AnswersNativeScale; }
    double GetNativeScale() const { return m_NativeScale; }
    void SetNativeScale(double scale) { m_NativeScale = scale; }
    // Modes as pixel sizes: the preferred mode is the screen's own, the current one what was set.
    void GetPreferredModeSize(double& width, double& height) const;
    void GetCurrentModeSize(double& width, double& height) const;
    void SetCurrentModeToPreferred() { m_CurrentIsPreferred = true; }
    // UIScreenOverscanCompensation: 0 scale, 1 inset bounds, 2 none (inset application frame).
    int GetOverscanCompensation() const { return m_Overscan; }
    void SetOverscanCompensation(int value) { m_Overscan = value; }
    bool IsConnected() const { return m_Connected; }

    // The connected screens, the main screen first.
    static std::vector<UIScreen*> Screens();
    static UIScreen* MainScreen();

private:
    friend UIScreen* UIScreenInjectConnect(double, double, double);
    friend bool UIScreenInjectDisconnect(UIScreen*);
    double m_Width, m_Height, m_Scale, m_NativeScale;
    bool m_AnswersNativeScale;
    bool m_CurrentIsPreferred = false;
    int m_Overscan = 0;
    bool m_Connected = true;
};

// Connects an external screen of that size in points and scale; null (logged) for a size or scale
// that is not positive.
UIScreen* UIScreenInjectConnect(double widthPoints, double heightPoints, double scale);
// Disconnects an external screen; false (logged) for the main screen or a screen not connected.
bool UIScreenInjectDisconnect(UIScreen* screen);
// Back to the profile's screens; every screen object made so far is destroyed (tests).
void UIScreenResetForTests();
