#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
    std::vector<std::string> s_Calls;

    bool RecordCall(const char* assembly, const char* nameSpace, const char* className, const char* method)
    {
        if (std::string(assembly) == "Missing.dll")
            return false;
        s_Calls.push_back(std::string(nameSpace) + "." + className + "." + method);
        return true;
    }

    RuntimeInitializeOnLoadManager::ClassInfo Class(int assembly, int nameSpace, const char* name)
    {
        RuntimeInitializeOnLoadManager::ClassInfo info;
        info.m_AssemblyNameIndex = assembly;
        info.m_NamespaceIndex = nameSpace;
        info.m_ClassName = name;
        return info;
    }
    RuntimeInitializeOnLoadManager::ClassMethodInfo Method(int classIndex, const char* name)
    {
        RuntimeInitializeOnLoadManager::ClassMethodInfo info;
        info.m_ClassIndex = classIndex;
        info.m_MethodName = name;
        return info;
    }
}

TEST(RuntimeInitializeOnLoad, ListsRunAroundTheAwakeOfModeTwoAndFourLoads)
{
    RuntimeInitializeOnLoadManager* manager = static_cast<RuntimeInitializeOnLoadManager*>(
        Object::Produce(RuntimeInitializeOnLoadManager::kClassID, 0, kMemManager, kRegisterLocking));
    manager->m_AssemblyNames = {"Game.dll", "Missing.dll", "Engine.dll"};
    manager->m_NamespaceNames = {"Game", "Vexel"};
    manager->m_ClassInfos = {Class(0, 0, "Boot"), Class(1, 0, "Gone"), Class(2, 1, "Core")};
    manager->m_ClassMethodInfos = {Method(0, "Early"), Method(0, "Late"), Method(1, "Never"), Method(2, "Setup"), Method(7, "BadClass")};
    manager->m_BeforeVexelMethodExecutionOrders = {3};
    manager->m_BeforeMethodExecutionOrders = {2, 0, 99, 4};
    manager->m_AfterMethodExecutionOrders = {1};
    SetManagerInContext(kRuntimeInitializeOnLoadManager, manager);
    SetInitializeOnLoadInvoker(&RecordCall);

    EngineEventCallbacks& events = GetEngineEventCallbacks();
    struct Case
    {
        LoadSceneMode mode;
        std::vector<std::string> expected;
    } cases[] = {
        {2, {"Vexel.Core.Setup", "Game.Boot.Early", "|", "Game.Boot.Late"}},
        {4, {"Vexel.Core.Setup", "Game.Boot.Early", "|", "Game.Boot.Late"}},
        {1, {"|"}},
    };
    for (const Case& c : cases)
    {
        s_Calls.clear();
        events.beforeLoadedObjectsAwake.Invoke(0, nullptr, c.mode);
        s_Calls.push_back("|");
        events.afterLoadedObjectsAwake.Invoke(0, nullptr, c.mode);
        EXPECT_EQ(s_Calls, c.expected) << c.mode;
    }

    SetInitializeOnLoadInvoker(nullptr);
    Object::DeleteObject(manager);
}
