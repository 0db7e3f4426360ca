#include "Tools/ContentBuilder/GameInputContent.h"
#include <cstring>
#include <string>
#include "Game/Core/Input/InputBinder.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/VexelPlayer/InputBinderProbe.h"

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

GameInputProbeContent::~GameInputProbeContent()
{
    if (m_Script != nullptr)
        Object::DeleteObject(m_Script);
}

bool GameInputProbeContent::MakeAssets(const std::string& assetsFile)
{
    m_Script = MakeScript("Driven", "InputBinderProbe", kDrivenScriptAssembly);
    if (m_Script == nullptr)
        return false;
    m_Identifiers.SetObjectLocation(m_Script->GetInstanceID(), assetsFile, kInputBinderProbeScriptPathID);
    return true;
}

void GameInputProbeContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    if (m_Script == nullptr)
        return;
    writer.AddObject(*m_Script, kInputBinderProbeScriptPathID);
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
}

bool GameInputProbeContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& probe = CreateGameObjectWithHideFlags(kInputBinderProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&probe);
    levelObjects.push_back(&probe);
    return m_Script != nullptr && AddScriptComponent(probe, *m_Script) != nullptr;
}
