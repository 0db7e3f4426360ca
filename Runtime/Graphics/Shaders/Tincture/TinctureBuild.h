// Shader text to runtime shader: the parse entry, the building of subshaders and passes from the
// parse tree, and the GPU programs made from program blocks and the binary sub-program blob.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseTree.h"

namespace Tincture
{
// What parsing needs of the shader asset: its name and instance id for messages, whether it was
// loaded from a file, and the entries of its decompressed sub-program blob.
class ShaderSource
{
public:
    virtual ~ShaderSource() {}
    virtual const char* GetShaderName() const = 0;
    virtual int32_t GetShaderInstanceID() const { return 0; }
    virtual bool IsPersistentShader() const { return true; }
    // Entry `index` of the blob (a count, then an offset and size per entry); false when there is
    // no such entry or it does not lie inside the blob.
    virtual bool GetSubProgramBlobEntry(int32_t index, const uint8_t*& data, size_t& size) const = 0;
};

// A shader source over a decompressed blob held in memory.
class BlobShaderSource : public ShaderSource
{
public:
    BlobShaderSource(const char* name, const uint8_t* blob, size_t size, int32_t instanceID = 0)
        : m_Name(name), m_Blob(blob), m_Size(size), m_InstanceID(instanceID) {}
    const char* GetShaderName() const override { return m_Name; }
    int32_t GetShaderInstanceID() const override { return m_InstanceID; }
    bool GetSubProgramBlobEntry(int32_t index, const uint8_t*& data, size_t& size) const override;

private:
    const char* m_Name;
    const uint8_t* m_Blob;
    size_t m_Size;
    int32_t m_InstanceID;
};

// The scanner alone: every token of a text with its name ("SUBSHADER", "NUMBER", "{"), value
// and the line counter after it, up to the end or a lexical error (which goes to errors).
struct ScannedToken
{
    int code = 0;
    std::string name;
    int32_t value = 0;
    float number = 0.0f;
    std::string text;
    int32_t line = 0;
};
std::vector<ScannedToken> ScanTokens(const char* text, size_t length, ShaderErrorList& errors);
size_t CountTokens(const char* text, size_t length, ShaderErrorList& errors);

// True when a sub-program written for `platform` is to be skipped on the renderer.
bool IsOtherPlatform(int32_t renderer, const char* platform);
bool IsProgramTypeUsable(int32_t programType);

// A parse tree, or null when the text does not parse (the errors say why).
ParserShader* ParseShader(const char* text, size_t length, int32_t renderer, ShaderErrorList& errors);
void DestroyParserShader(ParserShader* tree);

// Parses and builds; the tree goes to outTree (null when parsing failed) and belongs to the caller
// like the result. dependencies: instance ids of the shaders this one references; with bit 0 of
// dependencyFlags names resolve only among them. Null when the shader is unusable.
ParsedShader* ParseAndBuildShader(const char* text, size_t length, std::vector<int32_t>& dependencies,
                                  uint32_t dependencyFlags, ParserShader*& outTree, ShaderErrorList& errors,
                                  int32_t renderer, const ShaderSource* source);

// Converts a parsed pass state into the runtime pass's state.
void ConvertPassState(PassState& out, const ParserState& parsed, PropertyIdList& referencedProperties);

Program* CreateProgramForStage(const ParserProgram& program, int32_t stage, int32_t gpuProgramId,
                               PropertyIdList& referencedProperties, const ShaderSource* source, int32_t renderer);
SubProgram* CreateVariant(const ParserSubProgram& record, PropertyIdList& referencedProperties,
                          const ShaderSource* source, int32_t renderer);
}
