// A complete in-run display for tests: the screen on its own object under the given parent with
// every widget its fields name (labels, the cell template with its four sub-objects, a grid
// container, two counter rows and three goal rows, the popup template under its own parent, the
// pause controls), inactive until the test activates it; and the reads the tests make of it.
#pragma once
#include <string>
#include <vector>
#include "Game/Menus/RunHudScreen.h"

struct RunHudTestParts
{
    RunHudScreen_Instance* hud = nullptr;
    VexelEngine::GameObject_Instance* root = nullptr;
    VexelEngine::GameObject_Instance* popupParent = nullptr;
    VexelEngine::GameObject_Instance* flash = nullptr;
};

// Built inactive: activating the root runs the screen's start on the next frame.
RunHudTestParts BuildRunHudForTest(VexelEngine::GameObject_Instance* parent);
// A new game object (under the parent when one is given).
VexelEngine::GameObject_Instance* NewRunHudTestObject(const char* name, VexelEngine::GameObject_Instance* parent);
// Gives each cell's two play targets a click listener logging "cell<i> <one|sequence> clicked ...".
void ListenToRunHudCells(RunHudScreen_Instance* hud);
// The texts of the popups alive and active under the popup parent (the template excluded).
std::vector<std::string> RunHudPopupTexts(const RunHudTestParts& parts);
std::string RunHudLabelText(UILabel_Instance* label);
bool RunHudActive(VexelEngine::GameObject_Instance* object);
