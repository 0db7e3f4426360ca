// The built-in shaders the content builder writes: "Internal-ErrorShader" (one untagged magenta
// pass, no fallback), "Unlit/Color" (a pass of the colour "_Color", then a depth-only "ShadowCaster"
// pass that any depth or shadow-map pass can draw) and "Hidden/Internal-Clear"
// (eight passes clearing colour, depth and stencil with the vertex colour). Each is a Tincture text
// whose programs are records of its sub-program blob: GLSL for OpenGL ES 3 under "gles3 ", for
// OpenGL ES 2 under "gles ", and Metal source (types 23 and 24, entry "xlatMtlMain", constants in
// buffer 0 of each stage) under "metal ".
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ContentIdentifiers;
class Object;
class SerializedFileWriter;

// The name other files' references give the built-in resources file (the player remaps it).
extern const char* const kBuiltinResourcesReferencePath;

struct BuiltinShaderContent
{
    std::string name;
    std::string text;
    std::vector<uint8_t> blob;  // decompressed: entry count, offset and size pairs, records
    int64_t pathID;
};

enum : int64_t { kErrorShaderPathID = 17, kUnlitColorShaderPathID = 18, kInternalClearShaderPathID = 68 };

// The shaders with their texts and blobs.
std::vector<BuiltinShaderContent> MakeBuiltinShaders();
// The program blocks of a pass whose blob holds the usual six records: per stage OpenGL ES 3 (0, 1),
// OpenGL ES 2 (2, 3) and Metal (4, 5).
const char* ShaderProgramBlocks();
// The same for a pass whose six records start at `first` in the blob (shaders of several passes).
std::string ShaderProgramBlocksFrom(int first);

// One binary sub-program record of the given program type holding the code, with its vertex
// channel pairs (source, target).
std::vector<uint8_t> MakeBinaryShaderRecord(uint32_t programType, const std::string& code,
                                            const std::vector<std::string>& keywords = {},
                                            const std::vector<std::pair<int32_t, int32_t>>& channels = {});
// One constant of a Metal program's buffer 0: a vector of `components` or a matrix of that many rows,
// at a byte offset, of a parameter type (0 float, 1 int, 2 bool, 3 half, 4 short).
struct MetalShaderConstant
{
    const char* name;
    uint32_t offset;
    bool matrix;
    uint32_t components;
    uint32_t type;
};
// A texture of a Metal program: its name, texture and sampler index, and dimension (2 for 2D).
struct MetalShaderTexture
{
    const char* name;
    uint32_t index;
    uint32_t dimension;
};
// A Metal program's record: its source, when it has constants its buffer 0 bound at index 0, and
// its textures bound at their indices; the keywords of its variant. A vertex program (type 23)
// binds each "[[attribute(n)]]" input to the mesh channel its name reads (MetalVertexInputChannels).
std::vector<uint8_t> MakeMetalShaderRecord(uint32_t programType, const std::string& code,
                                           const std::vector<MetalShaderConstant>& constants,
                                           const std::vector<MetalShaderTexture>& textures = {},
                                           const std::vector<std::string>& keywords = {});
// The channel pairs (mesh channel, 12 + attribute index) of a Metal vertex source's inputs, named
// as the builder names them: "position" (channel 0), "normal" (1), "color" (2), "texcoord", "uv" or
// "direction" (3), "lightmapUV" (4). False with the reason for an input of another name.
bool MetalVertexInputChannels(const std::string& source, std::vector<std::pair<int32_t, int32_t>>& channels, std::string& error);
// False with the reason when the Metal source lacks an "xlatMtlMain" entry of the stage, or a
// vertex source has an input MetalVertexInputChannels does not know.
bool CheckMetalSource(const std::string& source, bool vertex, std::string& error);
// The stream of a shader object: the text asset's fields (name, text, empty path), the size of the
// decompressed blob, the LZ4 blob, the dependencies (path ids in the same file) and the baked flag.
std::vector<uint8_t> MakeShaderObjectStream(const std::string& name, const std::string& text, uint32_t decompressedSize,
                                            const std::vector<uint8_t>& compressed, const std::vector<int64_t>& dependencies,
                                            bool baked);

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

// Adds the shaders to the built-in resources file at their path ids; false when their references
// loop. Their programs are checked by CheckBuiltinShaders, which runs the validator once per stage.
bool AddBuiltinShaders(SerializedFileWriter& writer);

// Enters the built-in shaders into the script mapper's table under the names their texts declare,
// as references into the built-in resources file; false when the manager is no script mapper.
bool FillScriptMapper(Object& manager, ContentIdentifiers& identifiers);
