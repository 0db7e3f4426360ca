#include "Platform/UIKit/UIScreen.h"
#include <cmath>
#include <memory>
#include "Platform/Darwin/DeviceProfile.h"
#include "Platform/Darwin/SystemLog.h"
#include "Platform/Foundation/NotificationCenter.h"

const char* const UIScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const UIScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace
{
    struct ScreenList
    {
        bool built = false;
        std::vector<UIScreen*> connected;
        // Every screen ever made, so that disconnected screens outlive their notification.
        std::vector<std::unique_ptr<UIScreen>> all;
    };

    ScreenList& List()
    {
        static ScreenList list;
        if (!list.built)
        {
            list.built = true;
            std::vector<DeviceScreen> screens = GetDeviceProfile().screens;
            if (screens.empty())
                screens.push_back(DeviceScreen{320.0f, 480.0f, 1.0f, 60});
            for (const DeviceScreen& s : screens)
            {
                list.all.push_back(std::make_unique<UIScreen>(s.widthPoints, s.heightPoints, s.scale));
                list.connected.push_back(list.all.back().get());
            }
        }
        return list;
    }
}

UIScreen::UIScreen(double widthPoints, double heightPoints, double scale, bool answersNativeScale)
    : m_Width(widthPoints), m_Height(heightPoints), m_Scale(scale), m_NativeScale(scale), m_AnswersNativeScale(answersNativeScale)
{
}

void UIScreen::GetPreferredModeSize(double& width, double& height) const
{
    width = std::round(m_Width * m_Scale);
    height = std::round(m_Height * m_Scale);
}

void UIScreen::GetCurrentModeSize(double& width, double& height) const
{
    // Until a mode is chosen the screen runs in its preferred one as well.
    GetPreferredModeSize(width, height);
}

std::vector<UIScreen*> UIScreen::Screens() { return List().connected; }
UIScreen* UIScreen::MainScreen() { return List().connected.front(); }

UIScreen* UIScreenInjectConnect(double widthPoints, double heightPoints, double scale)
{
    if (!(widthPoints > 0.0) || !(heightPoints > 0.0) || !(scale > 0.0))
    {
        SystemLogWrite(3, "UIScreen: a connected screen needs a positive size and scale");
        return nullptr;
    }
    ScreenList& list = List();
    list.all.push_back(std::make_unique<UIScreen>(widthPoints, heightPoints, scale));
    UIScreen* screen = list.all.back().get();
    list.connected.push_back(screen);
    NotificationCenter::Default().Post(UIScreenDidConnectNotification, screen);
    return screen;
}

bool UIScreenInjectDisconnect(UIScreen* screen)
{
    ScreenList& list = List();
    if (screen == nullptr || screen == list.connected.front() || !screen->m_Connected)
    {
        SystemLogWrite(3, "UIScreen: only a connected external screen can be disconnected");
        return false;
    }
    for (auto it = list.connected.begin(); it != list.connected.end(); ++it)
        if (*it == screen)
        {
            list.connected.erase(it);
            break;
        }
    screen->m_Connected = false;
    NotificationCenter::Default().Post(UIScreenDidDisconnectNotification, screen);
    return true;
}

void UIScreenResetForTests()
{
    ScreenList& list = List();
    list.connected.clear();
    list.all.clear();
    list.built = false;
}
