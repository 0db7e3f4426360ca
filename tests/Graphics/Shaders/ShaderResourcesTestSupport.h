// The content builder's built-in resources file for the shader asset tests: the built-in shaders
// with a test's own shader objects beside them, written to a folder of its own and loaded through a
// persistent manager as the player loads it, on whatever device is current. While it lives the
// shader asset's services are installed; at its end every shader it made or loaded is deleted and
// the shader module cleaned up.
#pragma once
#include <gtest/gtest.h>
#include <lz4.h>
#include <stdlib.h>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

// LZ4 block compression of a sub-program blob, as the content builder stores it.
inline std::vector<uint8_t> CompressShaderBlob(const std::vector<uint8_t>& blob)
{
    std::vector<uint8_t> out(size_t(LZ4_compressBound(int(blob.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(blob.data()), reinterpret_cast<char*>(out.data()),
                                          int(blob.size()), int(out.size()));
    out.resize(size_t(size));
    return out;
}

// The builder's built-in shader of that name (its text and blob).
inline const BuiltinShaderContent& BuiltinShader(const char* name)
{
    static const std::vector<BuiltinShaderContent> shaders = MakeBuiltinShaders();
    for (const BuiltinShaderContent& shader : shaders)
        if (shader.name == name)
            return shader;
    return shaders.front();
}

class BuiltinShaderResources
{
public:
    BuiltinShaderResources() : m_PreviousManager(GetIPersistentManager())
    {
        Shader::InstallShaderAssetServices();
        char folder[] = "/tmp/vexel-shader-asset-XXXXXX";
        EXPECT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        m_File = m_Folder + "/vexel default resources";
    }

    ~BuiltinShaderResources()
    {
        SetManagerInContext(kScriptMapper, nullptr);
        for (Object* object : m_Created)
            Object::DeleteObject(object);
        dynamic_array<Object*> shaders(kMemTempAlloc);
        Object::FindAllDerivedObjects(Shader::kClassID, shaders, false);
        for (Object* object : shaders)
            if (object->IsPersistent())
                Object::DeleteObject(object);
        Shader::CleanupShaderModule();
        GetBuiltinResourceManager().UnloadAllResources();
        if (m_Manager != nullptr)
            CleanupPersistentManager();
        SetIPersistentManager(m_PreviousManager);
        std::filesystem::remove_all(m_Folder);
        SetShaderAssetServices(ShaderAssetServices());
    }

    BuiltinShaderResources(const BuiltinShaderResources&) = delete;
    BuiltinShaderResources& operator=(const BuiltinShaderResources&) = delete;

    // Writes the built-in shaders and the extra objects (raw shader streams by path id, then what
    // addObjects adds), then loads the file as the built-in resources. writeOtherFiles writes files
    // of the test's own into the folder it is given (PathInFolder) with the same identifiers, so
    // that their references to the built-in resources resolve; false fails the whole write.
    typedef std::function<bool(ContentIdentifiers& identifiers, const std::string& folder)> OtherFilesWriter;
    bool WriteAndLoad(const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& extra = {},
                      const std::function<void(SerializedFileWriter&)>& addObjects = {},
                      const OtherFilesWriter& writeOtherFiles = {})
    {
        {
            ContentIdentifiers identifiers;
            SetIPersistentManager(&identifiers);
            SerializedFileWriter writer(identifiers, "vexel default resources", false);
            bool written = AddBuiltinShaders(writer);
            for (const auto& object : extra)
                writer.AddRawObject(kClassID_Shader, object.second, object.first);
            if (addObjects)
                addObjects(writer);
            written = written && writer.WriteToFile(m_File.c_str());
            written = written && (!writeOtherFiles || writeOtherFiles(identifiers, m_Folder));
            SetIPersistentManager(nullptr);
            if (!written)
                return false;
        }
        if (GetAsyncReadManager() == nullptr)
            CreateAsyncReadManager();
        m_Manager = CreatePathNamePersistentManager();
        m_Manager->SetPathRemap("library/vexel default resources", m_File);
        InitializeBuiltinResources();
        return true;
    }

    // Through the name the built-in resource table uses, so that both find the same objects: a
    // shader unless another class is named (the built-in meshes a test adds).
    template<class T = Shader> T* Load(int64_t pathID) const
    {
        return PPtr<T>(m_Manager->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, pathID)).Get();
    }

    // A shader made at run time from its text.
    Shader* FromText(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kRegisterLocking));
        DeleteAtEnd(shader);
        shader->SetScript(EngineString(text.c_str()));
        return shader;
    }

    // A file of the test's own beside the built-in resources, removed with them.
    std::string PathInFolder(const std::string& name) const { return m_Folder + "/" + name; }
    // References to the file name `name` (as the player data's files name each other) open the
    // file of that name in the folder.
    void MapNameToFolder(const std::string& name) const { m_Manager->SetPathRemap(name, PathInFolder(name)); }

    // An object of the test's own, deleted before the shader module is cleaned up.
    void DeleteAtEnd(Object* object) { m_Created.push_back(object); }

private:
    IPersistentManager* m_PreviousManager;
    PersistentManager* m_Manager = nullptr;
    std::string m_Folder, m_File;
    std::vector<Object*> m_Created;
};
