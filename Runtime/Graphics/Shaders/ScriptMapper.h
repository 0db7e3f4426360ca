// ScriptMapper (class 94, manager slot 4): the project's table of shaders by name, loaded with the
// global managers, and every lookup of a shader by name: scripts' Shader.Find, the default
// materials, the hidden built-in shaders, and the parser's fallbacks, dependencies and used passes.
// Older shader names are translated by a fixed table of replacements.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Objects/Managers/GameManager.h"

// Shaders by name: one name per shader, and the index from names back to shaders (equal names in
// the order they were entered), rebuilt after every read.
class NameToObjectMap
{
public:
    typedef std::map<PPtr<Shader>, std::string> ObjectToName;
    typedef std::multimap<std::string, PPtr<Shader>> NameIndex;

    static const char* GetTypeString() { return "NameToObjectMap"; }

    // The shader of exactly that name. Of several, the last one whose hide flags lack one of the
    // bits of 61 wins; one with all of them only when it comes first and no later one replaces it.
    Shader* Find(const char* name) const;
    void RebuildNameIndex();
    // Enters a shader under a name (the content builder fills the table this way); a shader
    // already entered keeps its first name.
    void Add(PPtr<Shader> shader, const std::string& name);
    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    NameIndex m_NameIndex;
};

class ScriptMapper : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager, false)
public:
    // A transfer option: the shader table is transferred only while m_PreloadShaders is set.
    enum : uint32_t { kTransferShadersOnlyWhenPreloaded = 0x02000000 };

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The shader of that name, else the one of the name's replacement; null when neither exists.
    Shader* FindShader(const char* name) const;
    NameToObjectMap& GetShaders() { return m_Shaders; }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders;
};

// The manager in slot 4, or null.
ScriptMapper* GetScriptMapperPtr();

// The replacement of an old shader name, or null.
const char* GetShaderNameReplacement(const char* name);
// The number of pairs of the replacement table.
int32_t GetShaderNameReplacementCount();

// The parser's lookup of a fallback, dependency or used-pass shader: among `list` (instance ids)
// when searchList, else through the script mapper, which appends what it finds to the list. The
// parser's current shader name is kept.
Shader* ResolveShaderReference(const char* name, std::vector<int32_t>& list, bool searchList);
// Parses a shader that still needs it, keeping the parser's current shader name.
void EnsureShaderParsed(Shader* shader);

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        // Read as stored; a shader named twice keeps the first name read.
        std::vector<std::pair<PPtr<Shader>, std::string>> entries;
        transfer.TransferWithTypeString(entries, "m_ObjectToName", "map");
        m_ObjectToName.clear();
        for (auto& entry : entries)
            m_ObjectToName.emplace(entry.first, std::move(entry.second));
        RebuildNameIndex();
    }
    else
    {
        transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            RebuildNameIndex();
    }
}

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if ((transfer.GetFlags() & kTransferShadersOnlyWhenPreloaded) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}
