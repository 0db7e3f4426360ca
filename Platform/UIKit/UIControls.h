// Small controls: the activity indicator (UIActivityIndicatorView) and the button (UIButton) with
// its target-action pairs per control event; tests send a button's events as a touch would.
// Main thread only.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView : public UIView
{
public:
    // initWithActivityIndicatorStyle: 0 white large, 1 white, 2 gray.
    explicit UIActivityIndicatorView(int style) : m_Style(style) {}
    int GetStyle() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

private:
    int m_Style;
    bool m_Animating = false;
};

enum : unsigned { UIControlEventTouchUpInside = 64 };
enum : int { UIButtonTypeRoundedRect = 1 };
enum : unsigned { UIControlStateNormal = 0 };

class UIButton : public UIView
{
public:
    explicit UIButton(int buttonType) : m_Type(buttonType) {}
    int GetButtonType() const { return m_Type; }
    void SetTitle(const std::string& title, unsigned state) { if (state == UIControlStateNormal) m_Title = title; }
    const std::string& GetTitle() const { return m_Title; }
    bool HasClearBackground() const { return m_ClearBackground; }
    void SetClearBackground(bool clear) { m_ClearBackground = clear; }
    // addTarget:action:forControlEvents:
    void AddAction(unsigned events, std::function<void(UIButton*)> action) { m_Actions.emplace_back(events, std::move(action)); }
    // Runs the actions registered for any of the events.
    void SendActionsForControlEvents(unsigned events)
    {
        const auto actions = m_Actions;
        for (const auto& entry : actions)
            if ((entry.first & events) != 0)
                entry.second(this);
    }

private:
    int m_Type;
    std::string m_Title;
    bool m_ClearBackground = false;
    std::vector<std::pair<unsigned, std::function<void(UIButton*)>>> m_Actions;
};
