// MonoManager: the script manager (global manager slot 5). It loads the script assemblies named
// in the global managers data, registers the unhandled-exception catcher, fills the tables of
// well-known managed classes and installs the log hook that adds managed stack traces.
#pragma once
#include <vector>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class MonoManager : public ScriptingManager
{
    // Registered with the base GlobalGameManager; ScriptingManager is not a registered class.
    VEXEL_DECLARE_OBJECT_CLASS(MonoManager, GlobalGameManager, false)
public:
    typedef std::vector<EngineString, StlLabelAllocator<EngineString, kMemScriptManager>> AssemblyNames;

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;

    // Opens the assemblies, registers the exception catcher, fills the built-in classes, rebuilds
    // the class-id tables and installs the log pre-hook; every time the manager is woken.
    void AwakeAfterLoad(int mode) override;

    // The core library first, then the assemblies in load order; null when none has the class.
    ScriptingClassPtr FindClassInLoadedAssemblies(const char* namespaze, const char* name) const;
    // Null outside the list and for an assembly that was not opened.
    ScriptingImagePtr GetAssemblyImage(int index) const;
    // -1 when the image is not one of the loaded assemblies.
    int GetAssemblyIndex(ScriptingImagePtr image) const;
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyNames.size()); }

    const AssemblyNames& GetAssemblyNames() const { return m_AssemblyNames; }
    // Takes effect at the next wake-up.
    void SetAssemblyNames(const AssemblyNames& names) { m_AssemblyNames = names; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    typedef std::set<PPtr<MonoScript>, std::less<PPtr<MonoScript>>, StlLabelAllocator<PPtr<MonoScript>, kMemTempAlloc>> ScriptReferences;

    AssemblyNames m_AssemblyNames;
    // One per assembly name, written only by the wake-up on the main thread.
    dynamic_array<ScriptingImagePtr> m_AssemblyImages;
};

// The MonoManager of manager slot 5, or null.
MonoManager* GetMonoManagerPtr();

// Registers MonoManager and its transfers and rebuilds the class tables, for environments without
// the player, whose class list registers the class.
void RegisterMonoManagerClass();

template<class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);

    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Only the script references; the remapper stores a remapped id back only when it writes
        // back, so an unchanged copy leaves the set as it was.
        dynamic_array<InstanceID> remapped(kMemTempAlloc);
        for (InstanceID id : m_Scripts)
        {
            PPtr<MonoScript> script(id);
            transfer.Transfer(script, "data");
            remapped.push_back(script.GetInstanceID());
        }
        m_Scripts.clear();
        m_Scripts.insert(remapped.begin(), remapped.end());
    }
    else
    {
        // The set holds instance ids; stored, it is a set of script references.
        ScriptReferences scripts;
        if constexpr (!TransferFunction::IsReading())
            for (InstanceID id : m_Scripts)
                scripts.insert(PPtr<MonoScript>(id));
        transfer.Transfer(scripts, "m_Scripts");
        if constexpr (TransferFunction::IsReading())
        {
            m_Scripts.clear();
            for (const PPtr<MonoScript>& script : scripts)
                m_Scripts.insert(script.GetInstanceID());
        }
        // Reading replaces the names only; the images are opened by the wake-up.
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    }
}
