#include "Tools/ContentBuilder/GameInputContent.h"
#include <cstring>
#include <string>
#include "Game/Core/Input/InputBinder.h"
#include "Runtime/Objects/Input/InputManager.h"

bool FillGameInputAxes(Object& manager)
{
    InputManager* input = dynamic_pptr_cast<InputManager>(&manager);
    if (input == nullptr)
        return false;
    InputManager::Axes& axes = input->GetAxes();
    for (int row = 0; row <= kInputBinderJoystickRows; ++row)
        for (int k = 1; k <= kInputBinderJoystickAxes; ++k)
        {
            const std::string name = row == 0 ? kInputAnyJoystickPrefix + std::to_string(k)
                                              : kInputJoystickPrefix + std::to_string(row) + kInputJoystickAxisInfix + std::to_string(k);
            InputAxis axis(name.c_str());
            axis.ConfigureJoystickAxis(k - 1);
            axis.SetJoyNum(row);
            axis.SetDead(0.0f);
            axes.push_back(axis);
        }
    // The snapshot's names that the defaults lack read the any-controller sticks.
    int added = 0;
    for (const char* name : kInputSnapshotAxes)
    {
        bool present = false;
        for (const InputAxis& axis : axes)
            present = present || std::strcmp(axis.GetName().c_str(), name) == 0;
        if (present)
            continue;
        InputAxis axis(name);
        axis.ConfigureJoystickAxis(added++ % 4);
        axes.push_back(axis);
    }
    return true;
}
