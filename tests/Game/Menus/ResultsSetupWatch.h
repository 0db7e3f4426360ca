// A results screen for tests of what ends a run: a menu root (MenuHub, found as the menu root's
// instance but not the session's) whose results slot holds an inactive ResultsScreen with a cause
// label, so the craft's end sets it up without showing it. TakeCause answers the cause the last
// set-up showed and clears it, so a second set-up shows again.
#pragma once
#include <string>
#include "Game/Menus/ResultsScreen.h"

class ResultsSetupWatch
{
public:
    ResultsSetupWatch();
    ~ResultsSetupWatch();
    ResultsSetupWatch(const ResultsSetupWatch&) = delete;
    ResultsSetupWatch& operator=(const ResultsSetupWatch&) = delete;

    // The cause text of the set-ups since the last take ("" for none), then cleared.
    std::string TakeCause();
    bool NewBest() const { return m_Screen->newBest != 0; }
    ResultsScreen_Instance* Screen() const { return m_Screen; }

private:
    VexelEngine::GameObject_Instance* m_Root = nullptr;
    ResultsScreen_Instance* m_Screen = nullptr;
    UILabel_Instance* m_Cause = nullptr;
};
