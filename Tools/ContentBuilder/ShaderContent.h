// The built-in shaders the content builder writes: "Internal-ErrorShader" (one untagged magenta
// pass, no fallback) and "Unlit/Color" (one pass of the colour "_Color"). Each is a Tincture text
// whose programs are records of its sub-program blob: GLSL for OpenGL ES 3 under "gles3 " and
// for OpenGL ES 2 under "gles ".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class SerializedFileWriter;

struct BuiltinShaderContent
{
    std::string name;
    std::string text;
    std::vector<uint8_t> blob;  // decompressed: entry count, offset and size pairs, records
    int64_t pathID;
};

enum : int64_t { kErrorShaderPathID = 17, kUnlitColorShaderPathID = 18 };

// The shaders with their texts and blobs.
std::vector<BuiltinShaderContent> MakeBuiltinShaders();

// One binary sub-program record of the given program type holding the code.
std::vector<uint8_t> MakeBinaryShaderRecord(uint32_t programType, const std::string& code,
                                            const std::vector<std::string>& keywords = {});
// A blob of the records: count, (offset, size) per record, then the records.
std::vector<uint8_t> MakeSubProgramBlob(const std::vector<std::vector<uint8_t>>& records);

// Compiles every stage of a combined GLSL text with glslangValidator; false with the reason when
// a stage does not compile or the validator cannot be run.
bool CheckGlslWithValidator(const std::string& glsl, std::string& error);

// False with the reason when the shaders' fallbacks or use-passes lead back to a shader.
bool CheckShaderReferences(const std::vector<BuiltinShaderContent>& shaders, std::string& error);

// The reference check and the GLSL check of every built-in shader.
bool CheckBuiltinShaders(std::string& error);

// The path ids, in this file, of the shaders that one shader's fallback and use-passes name; false
// with the reason when it names a shader that is not among them.
bool BuiltinShaderDependencies(const std::vector<BuiltinShaderContent>& shaders, const BuiltinShaderContent& shader,
                               std::vector<int64_t>& pathIDs, std::string& error);

// Checks the shaders and adds them to the built-in resources file at their path ids.
bool AddBuiltinShaders(SerializedFileWriter& writer);
