// The built-in shaders as the content builder stores them: each a shader object of the built-in
// resources file at its path id, whose stream holds the text, the LZ4 blob, the path ids of the
// shaders it uses passes of and the baked flag, and whose text and decompressed blob parse and
// build again, every subshader with the records of all three platforms.
#include <gtest/gtest.h>
#include <cstring>
#include <lz4.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureBuild.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Graphics/ShaderTestSupport.h"

namespace
{
// Reads the shader stream back field by field.
struct StreamReader
{
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;

    uint32_t U32()
    {
        uint32_t v = 0;
        if (end - at < 4)
            ok = false;
        else
        {
            std::memcpy(&v, at, 4);
            at += 4;
        }
        return v;
    }
    std::vector<uint8_t> Bytes(uint32_t count)
    {
        std::vector<uint8_t> out;
        if (uint64_t(end - at) < count)
        {
            ok = false;
            return out;
        }
        out.assign(at, at + count);
        at += (uint64_t(count) + 3) & ~uint64_t(3);
        return out;
    }
    std::string String()
    {
        const std::vector<uint8_t> b = Bytes(U32());
        return std::string(b.begin(), b.end());
    }
};

// Builds the built-in shaders other built-in shaders use passes of, from their text and blob.
struct BuiltinShaderLibrary
{
    std::vector<BuiltinShaderContent> shaders = MakeBuiltinShaders();
    std::map<std::string, Tincture::ParsedShader*> built;
    std::vector<std::unique_ptr<Tincture::BlobShaderSource>> sources;

    static BuiltinShaderLibrary*& Current()
    {
        static BuiltinShaderLibrary* current = nullptr;
        return current;
    }
    static Tincture::ParsedShader* Find(const char* name, std::vector<int32_t>&, bool, bool& found)
    {
        BuiltinShaderLibrary& self = *Current();
        const auto existing = self.built.find(name);
        found = existing != self.built.end();
        if (found)
            return existing->second;
        for (const BuiltinShaderContent& shader : self.shaders)
            if (shader.name == name)
            {
                found = true;
                self.sources.push_back(std::make_unique<Tincture::BlobShaderSource>(shader.name.c_str(), shader.blob.data(), shader.blob.size()));
                std::vector<int32_t> dependencies;
                Tincture::ParserShader* tree = nullptr;
                Tincture::ShaderErrorList errors;
                Tincture::ParsedShader* parsed = Tincture::ParseAndBuildShader(shader.text.data(), shader.text.size(), dependencies, 0, tree,
                                                                              errors, kGfxRendererNone, self.sources.back().get());
                Tincture::DestroyParserShader(tree);
                self.built[name] = parsed;
                return parsed;
            }
        return nullptr;
    }
    BuiltinShaderLibrary()
    {
        Current() = this;
        ShaderAssetServices services;
        services.findShaderForReference = &Find;
        SetShaderAssetServices(services);
    }
    ~BuiltinShaderLibrary()
    {
        SetShaderAssetServices(ShaderAssetServices());
        for (auto& entry : built)
            if (entry.second != nullptr)
                VEXEL_DELETE(entry.second, kMemShader);
        Current() = nullptr;
    }
};
}

TEST(TinctureBuiltinResources, ShadersAreStoredWithTheirBlobsAndBuildAgain)
{
    ContentIdentifiers identifiers;
    SerializedFileWriter writer(identifiers, "vexel default resources", false);
    ASSERT_TRUE(AddBuiltinShaders(writer));
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(writer.WriteToVector(bytes));
    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    ASSERT_EQ(file->OpenFromSource(VEXEL_NEW(MemoryCacheReader, kMemFile, bytes), "vexel default resources", 0), 0);

    // The null device takes every program type and keeps every platform's sub-programs.
    ShaderTestDevice device(kGfxRendererNone);
    BuiltinShaderLibrary library;
    for (const BuiltinShaderContent& expected : library.shaders)
    {
        ASSERT_EQ(file->GetClassID(expected.pathID), kClassID_Shader) << expected.name;
        const SerializedObjectInfo* info = nullptr;
        for (const SerializedObjectInfo& object : file->GetObjects())
            if (object.pathID == expected.pathID)
                info = &object;
        ASSERT_NE(info, nullptr);
        StreamReader in{bytes.data() + info->byteStart, bytes.data() + info->byteStart + info->byteSize};
        EXPECT_EQ(in.String(), expected.name);
        const std::string text = in.String();
        EXPECT_EQ(text, expected.text);
        EXPECT_EQ(in.String(), "");
        const uint32_t decompressedSize = in.U32();
        const std::vector<uint8_t> compressed = in.Bytes(in.U32());
        std::vector<int64_t> expectedDependencies;
        std::string error;
        ASSERT_TRUE(BuiltinShaderDependencies(library.shaders, expected, expectedDependencies, error)) << error;
        std::vector<int64_t> dependencies;
        for (uint32_t count = in.U32(), i = 0; i < count && in.ok; ++i)
        {
            EXPECT_EQ(in.U32(), 0u) << "in this file";
            const uint32_t low = in.U32();
            dependencies.push_back(int64_t(uint64_t(low) | (uint64_t(in.U32()) << 32)));
        }
        EXPECT_EQ(dependencies, expectedDependencies) << expected.name;
        EXPECT_EQ(in.Bytes(1), std::vector<uint8_t>{1}) << "baked";
        EXPECT_TRUE(in.ok);
        EXPECT_EQ(in.at, in.end);

        std::vector<uint8_t> blob(decompressedSize);
        ASSERT_EQ(LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()), reinterpret_cast<char*>(blob.data()),
                                      int(compressed.size()), int(blob.size())),
                  int(decompressedSize));
        EXPECT_EQ(blob, expected.blob);

        Tincture::BlobShaderSource source(expected.name.c_str(), blob.data(), blob.size());
        std::vector<int32_t> usedShaders;
        Tincture::ParserShader* tree = nullptr;
        Tincture::ShaderErrorList errors;
        Tincture::ParsedShader* shader = Tincture::ParseAndBuildShader(text.data(), text.size(), usedShaders, 0, tree, errors,
                                                                      kGfxRendererNone, &source);
        ASSERT_NE(shader, nullptr) << expected.name;
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(size_t(shader->GetSubShaderCount()), tree->subShaders.size()) << expected.name;
        for (int32_t sub = 0; sub < shader->GetSubShaderCount(); ++sub)
        {
            // Every record of the vertex program: OpenGL ES 3, OpenGL ES 2 and Metal each have at
            // least one (a pass whose every variant has keywords has no record without them). The
            // camera effects' shaders are written for OpenGL ES only (unsupported on Metal, where
            // the effects pass the image through).
            const Tincture::Program* vertex = shader->GetSubShader(sub)->GetPass(0)->GetState().GetProgram(kProgramStageVertex);
            std::set<int32_t> kinds;
            for (size_t i = 0; i < vertex->GetSubProgramCount(); ++i)
                kinds.insert(vertex->GetSubProgramAt(i)->GetKind());
            const bool openGLESOnly = expected.name.rfind("Hidden/Effects/", 0) == 0;
            EXPECT_EQ(kinds.size(), openGLESOnly ? 2u : 3u) << expected.name << " " << sub;
        }
        VEXEL_DELETE(shader, kMemShader);
        Tincture::DestroyParserShader(tree);
    }
    file->Release();
}
