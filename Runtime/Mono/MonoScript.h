// MonoScript: the asset that names one script class (assembly, namespace, class name) and holds
// the shared script cache of that class.
#pragma once
#include <set>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Objects/Misc/StoredHash128.h"

// The text asset: a text file's text or raw bytes and the path of its source file. MonoScript
// builds on it.
class TextAsset : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(TextAsset, NamedObject, false)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    const EngineString& GetScriptText() const { return m_Script; }
    // Takes the text as it is.
    virtual bool AssignScript(const EngineString& text)
    {
        m_Script = text;
        return true;
    }
    // Takes a new text: a plain text asset only assigns it, a shader parses it again and answers
    // whether it can be used.
    virtual bool SetScript(const EngineString& text) { return AssignScript(text); }
    // The name the text declares for itself (a shader's); empty for a plain text asset.
    virtual const char* GetScriptName() const { return ""; }
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const EngineString& path) { m_PathName = path; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Script, "m_Script", kTransferMetaStringHoldsBytes | kTransferMetaHidden);
        transfer.Align();
        transfer.Transfer(m_PathName, "m_PathName", kTransferMetaHidden);
        transfer.Align();
    }

protected:
    EngineString m_Script;
    EngineString m_PathName;
};

class MonoScript : public TextAsset
{
    VEXEL_DECLARE_OBJECT_CLASS(MonoScript, TextAsset, false)
public:
    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~MonoScript() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override;
    bool IsLeafAsset() const override { return true; }

    const char* GetScriptClassName() const { return m_ClassName.c_str(); }
    // The namespace, a point and the class name; the class name alone without namespace.
    EngineString GetFullClassName() const;
    const EngineString& GetNameSpace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    ScriptingClassPtr GetScriptClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    const MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    // Finds the class by assembly, namespace and class name and rebinds to it.
    void Rebuild();
    // Releases the old cache and holds the cache of this class (null: the class-not-found cache).
    void RebindClass(ScriptingClassPtr klass);
    // Sets the text and the four names, clears the properties hash and enters the script in the
    // script manager's set of scripts.
    void Init(const EngineString& scriptText, const EngineString& className, const EngineString& nameSpace,
              const EngineString& assemblyName, bool isEditorScript);
    // Init with an empty text and the class's names; the assembly name gets the extension "dll".
    void InitFromClass(ScriptingClassPtr klass);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ReleaseScriptCache();

    int32_t m_ExecutionOrder = 0;
    StoredHash128 m_PropertiesHash;
    MonoScriptCache* m_ScriptCache = nullptr;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
};

// Converts the assembly identifier of data of version 1 and older.
void ConvertOldAssemblyIdentifier(const EngineString& identifier, EngineString& assemblyName, EngineString& nameSpace);

template<class TransferFunction>
void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
    transfer.Transfer(m_ClassName, "m_ClassName", 16);
    transfer.Transfer(m_Namespace, "m_Namespace", 16);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
    if constexpr (TransferFunction::IsReading())
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            EngineString identifier;
            transfer.Transfer(identifier, "m_AssemblyIdentifier");
            ConvertOldAssemblyIdentifier(identifier, m_AssemblyName, m_Namespace);
        }
    }
}

// A new script object for a class that has no script asset yet, initialised from the class and
// woken; null (with an error) without class.
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);

// Registers TextAsset, MonoScript and their transfers and rebuilds the class tables, for
// environments without the player, whose class list registers both classes.
void RegisterMonoScriptClasses();

// The script manager's set of scripts, by instance id (ScriptingManager::GetMonoScripts).
typedef std::set<InstanceID, std::less<InstanceID>, StlLabelAllocator<InstanceID, kMemScriptManager>> MonoScriptSet;
// The first loaded script of the set, in instance-id order, whose class (or whose class name)
// matches; members whose object no longer exists are removed on the way. Null when none.
MonoScript* FindMonoScriptByClass(MonoScriptSet& scripts, ScriptingClassPtr klass);
MonoScript* FindMonoScriptByClassName(MonoScriptSet& scripts, const char* className);
