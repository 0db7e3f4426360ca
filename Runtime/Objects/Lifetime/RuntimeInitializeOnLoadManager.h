// RuntimeInitializeOnLoadManager: the build's list of static script methods marked to run when a
// scene is loaded, before or after its objects are woken; it resolves and calls them by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Objects/Managers/GameManager.h"

// Resolves and invokes a static method without arguments; installed by the scripting bridge.
// False when the class or the method cannot be found (the list goes on silently).
typedef bool (*InvokeStaticMethodByName)(const char* assembly, const char* nameSpace, const char* className, const char* method);
void SetInitializeOnLoadInvoker(InvokeStaticMethodByName invoker);

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, false)
public:
    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        std::string m_ClassName;
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsVexelClass = false;

        static const char* GetTypeString() { return "ClassInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
            transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
            transfer.Align();
            transfer.Transfer(m_ClassName, "m_ClassName");
            transfer.Align();
            transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
            transfer.Transfer(m_MethodIndex, "m_MethodIndex");
            transfer.Align();
            transfer.Transfer(m_IsVexelClass, "m_IsVexelClass");
            transfer.Align();
        }
    };
    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0;
        std::string m_MethodName;
        int32_t m_OrderNumber = 0;

        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ClassIndex, "m_ClassIndex");
            transfer.Transfer(m_MethodName, "m_MethodName");
            transfer.Align();
            transfer.Transfer(m_OrderNumber, "m_OrderNumber");
            transfer.Align();
        }
    };

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int) override {}
    // Runs the "before" lists (engine methods, then game methods) or the "after" lists.
    void ExecuteInitializeOnLoad(bool before);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
        transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
        transfer.Transfer(m_ClassInfos, "m_ClassInfos");
        transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
        transfer.Transfer(m_BeforeVexelMethodExecutionOrders, "m_BeforeVexelMethodExecutionOrders");
        transfer.Transfer(m_AfterVexelMethodExecutionOrders, "m_AfterVexelMethodExecutionOrders");
        transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
        transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    }

    std::vector<std::string> m_AssemblyNames;
    std::vector<std::string> m_NamespaceNames;
    std::vector<ClassInfo> m_ClassInfos;
    std::vector<ClassMethodInfo> m_ClassMethodInfos;
    std::vector<int32_t> m_BeforeVexelMethodExecutionOrders;
    std::vector<int32_t> m_AfterVexelMethodExecutionOrders;
    std::vector<int32_t> m_BeforeMethodExecutionOrders;
    std::vector<int32_t> m_AfterMethodExecutionOrders;

private:
    void RunList(const std::vector<int32_t>& order);
};
