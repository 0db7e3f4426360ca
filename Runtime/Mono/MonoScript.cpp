#include "Runtime/Mono/MonoScript.h"
#include <cstring>
#include <strings.h>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

namespace
{
    // The mode bit of scripts read from a file, whose threaded wake-up has already rebuilt them.
    const int kAwakeModeReadFromFile = 2;
    // The wake-up mode of objects created from code.
    const int kScriptAwakeModeCreatedFromCode = 4;
}

MonoScript::~MonoScript()
{
    ReleaseScriptCache();
}

void MonoScript::ReleaseScriptCache()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

void MonoScript::CleanupBeforeDelete()
{
    ReleaseScriptCache();
    Super::CleanupBeforeDelete();
}

void MonoScript::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & kAwakeModeReadFromFile) == 0)
        Rebuild();
}

void MonoScript::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    Rebuild();
}

EngineString MonoScript::GetFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

void MonoScript::Rebuild()
{
    ScriptingClassPtr klass = m_ClassName.empty() ? nullptr
                                                  : ScriptingFindClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    RebindClass(klass);
}

void MonoScript::RebindClass(ScriptingClassPtr klass)
{
    ReleaseScriptCache();
    m_ScriptCache = AcquireMonoScriptCache(klass, m_IsEditorScript, this);
}

void MonoScript::Init(const EngineString& scriptText, const EngineString& className, const EngineString& nameSpace,
                      const EngineString& assemblyName, bool isEditorScript)
{
    AssignScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = StoredHash128();
    if (GetInstanceID() != 0)
        GetScriptingManager().GetMonoScripts().insert(GetInstanceID());
}

void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        ErrorString("A script can not be initialised from a null class");
        return;
    }
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    // The assembly's file name: images named with their extension keep it as it is.
    EngineString assembly = ScriptingClassGetAssemblyName(klass);
    const size_t length = assembly.size();
    if (length < 4 || strcasecmp(assembly.c_str() + length - 4, ".dll") != 0)
        assembly += ".dll";
    Init(EngineString(), ScriptingClassGetName(klass), nameSpace != nullptr ? nameSpace : "", assembly, false);
}

void ConvertOldAssemblyIdentifier(const EngineString& identifier, EngineString& assemblyName, EngineString& nameSpace)
{
    if (identifier == "Vexel Engine Special")
    {
        assemblyName = "VexelEngine.dll";
        nameSpace = "VexelEngine";
    }
    else if (identifier == "Vexel Editor Special")
    {
        assemblyName = "VexelEditor.dll";
        nameSpace = "VexelEditor";
    }
    else
        assemblyName = EngineString("Assembly - ") + identifier + ".dll";
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
    {
        ErrorString("A script asset can not be created for a null class");
        return nullptr;
    }
    Object* object = Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking);
    MonoScript* script = dynamic_cast<MonoScript*>(object);
    if (script == nullptr)
    {
        ErrorString("MonoScript is not registered");
        return nullptr;
    }
    script->SetDefaultValues();
    script->InitFromClass(klass);
    script->AwakeAfterLoad(kScriptAwakeModeCreatedFromCode);
    return script;
}

void RegisterMonoScriptClasses()
{
    MonoScript::RegisterClass();
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<TextAsset>();
    RegisterObjectTransfersOf<MonoScript>();
}

namespace
{
    template<class Matches>
    MonoScript* FindInScriptSet(MonoScriptSet& scripts, Matches matches)
    {
        for (MonoScriptSet::iterator i = scripts.begin(); i != scripts.end();)
        {
            Object* object = IDToPointer(*i);
            if (object == nullptr)
            {
                i = scripts.erase(i);
                continue;
            }
            MonoScript* script = dynamic_cast<MonoScript*>(object);
            if (script != nullptr && matches(*script))
                return script;
            ++i;
        }
        return nullptr;
    }
}

MonoScript* FindMonoScriptByClass(MonoScriptSet& scripts, ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindInScriptSet(scripts, [klass](MonoScript& script) { return script.GetScriptClass() == klass; });
}

MonoScript* FindMonoScriptByClassName(MonoScriptSet& scripts, const char* className)
{
    if (className == nullptr)
        return nullptr;
    return FindInScriptSet(scripts, [className](MonoScript& script) { return std::strcmp(script.GetScriptClassName(), className) == 0; });
}
