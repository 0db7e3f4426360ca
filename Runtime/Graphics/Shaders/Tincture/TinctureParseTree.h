// The parse tree of a Tincture shader text: properties, subshaders and pass nodes, each pass
// carrying the full render state in force where it was written, and the program blocks with the
// sub-programs kept for this renderer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

namespace Tincture
{
class ShaderErrorList;

// Tag id -> tag id, ids from GetShaderTagID.
typedef std::map<int32_t, int32_t> ParserTagMap;

struct ParserProperty
{
    enum Type : int32_t { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };
    enum Flags : int32_t
    {
        kHideInInspector = 1 << 0,
        kPerRendererData = 1 << 1,
        kNoScaleOffset = 1 << 2,
        kNormal = 1 << 3,
        kHDR = 1 << 4,
        kGamma = 1 << 5
    };
    std::string name;
    std::string description;
    std::vector<std::string> attributes;  // bracketed attributes that set no flag
    int32_t type = kColor;
    int32_t flags = 0;
    float defaultValue[4] = {0, 0, 0, 0};  // Range: default, minimum, maximum, 0
    std::string textureDefault;
    int32_t textureDimension = 5;
};

// Binds a source channel to a target input; with `check` an invalid pair is reported and dropped.
// A target of -1 only records the source in the source mask.
void BindChannel(ChannelAssigns& assigns, int32_t source, int32_t target, bool check, ShaderErrorList* errors);

// A colour or vector value: four components, or the whole vector read from a property.
struct VectorOrProperty
{
    FloatOrProperty x, y, z, w;
    int32_t vectorProperty = -1;
};

struct StencilRecord
{
    FloatOrProperty pass{0.0f}, fail{0.0f}, depthFail{0.0f}, compare{8.0f};
};

// The render state of one scope, with the defaults of the base scope.
struct ParserRenderState
{
    FloatOrProperty zTest{4.0f}, zWrite{1.0f};
    int32_t alphaTestFunction = 0;
    FloatOrProperty alphaTestRef{0.0f}, shininess{0.0f}, cull{2.0f};
    FloatOrProperty offsetFactor{0.0f}, offsetUnits{0.0f};
    uint8_t lighting = 0;
    FloatOrProperty alphaToMask{0.0f};
    FloatOrProperty srcBlend{1.0f}, dstBlend{0.0f}, srcBlendAlpha{1.0f}, dstBlendAlpha{0.0f};
    FloatOrProperty blendOp{0.0f}, blendOpAlpha{0.0f};
    FloatOrProperty colorMask{15.0f};
    VectorOrProperty color{{0.0f}, {0.0f}, {0.0f}, {1.1f}, -1};
    VectorOrProperty diffuse{{0.0f}, {0.0f}, {0.0f}, {1.0f}, -1}, ambient = diffuse, specular = diffuse, emission = diffuse;
    uint8_t separateSpecular = 0;
    StencilRecord stencil, stencilFront, stencilBack;
    FloatOrProperty stencilReadMask{255.0f}, stencilWriteMask{255.0f}, stencilRef{0.0f};
    FloatOrProperty fogStart, fogEnd, fogDensity;  // the built-in fog properties (set by the base scope)
    VectorOrProperty fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramId = -1;
    int32_t colorMaterial = 0;
    ChannelAssigns bindings;
};

// One scope of the scope stack: CATEGORY, SUBSHADER and PASS blocks each start from a copy.
struct ParserState
{
    std::string name;  // upper case
    ParserRenderState state;
    ParserTagMap tags;
    int32_t lod = 0;
};

struct ParserTextureStage
{
    int32_t textureProperty = -1;
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    FloatOrProperty constantColor[4];
    int32_t constantColorProperty = -1;
    uint8_t hasConstantColor = 0;
    uint8_t usesLightmapMatrix = 0;
};

struct ParserParameter
{
    std::string name;
    int32_t valueType = 0;  // 0 float, 1 int, 2 bool, 3 half, 4 short
    int32_t index = 0;
    int32_t count = 1;      // components of a vector, rows of a matrix
};

struct ParserTextureParameter
{
    std::string name;
    int32_t unit = 0, sampler = 0, dimension = 2;
};

struct ParserBufferParameter
{
    std::string name;
    int32_t index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserParameter> matrices, vectors;
    int32_t size = 0;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int32_t bindIndex = 0;
};

// One kept SUBPROGRAM: code text or an index into the shader's binary sub-program blob.
class ParserSubProgram
{
public:
    ParserSubProgram();
    void AddVectorParam(int32_t valueType, int32_t index, int32_t count, const char* name);
    void AddMatrixParam(int32_t valueType, int32_t index, const char* name, int32_t rows);
    void AddTextureParam(int32_t unit, const char* name, int32_t dimension, int32_t sampler);
    void AddBufferParam(int32_t index, const char* name);
    void AddConstantBuffer(const char* name, int32_t size);
    void AddConstantBufferBinding(const char* name, int32_t bindIndex);

    int32_t programType = 0;
    dynamic_array<uint8_t> code{kMemShader};
    int32_t gpuProgramIndex = -1;
    ChannelAssigns bindings;
    ShaderKeywordSet keywords;
    std::vector<ParserParameter> vectorParams, matrixParams;
    std::vector<ParserTextureParameter> textureParams;
    std::vector<ParserBufferParameter> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;
};

struct ParserProgram
{
    ParserProgram() = default;
    ~ParserProgram();
    ParserProgram(const ParserProgram&) = delete;
    ParserProgram& operator=(const ParserProgram&) = delete;
    std::vector<ParserSubProgram*> subPrograms;
};

class ParserBasePass
{
public:
    enum Kind : int32_t { kNormal = 0, kUse = 1, kGrab = 2 };
    explicit ParserBasePass(int32_t kind) : m_Kind(kind) {}
    virtual ~ParserBasePass() {}
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;
    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kNormal) {}
    ~ParserPass() override;
    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    ParserProgram* programs[kProgramStageCount] = {};
};

class ParserUsePass : public ParserBasePass
{
public:
    explicit ParserUsePass(const char* name) : ParserBasePass(kUse), name(name) {}
    std::string name;  // shader name, "/", pass name
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kGrab) {}
    std::string name;  // upper case
    std::string textureName;
    ParserTagMap tags;
};

struct ParserSubShader
{
    ParserSubShader() = default;
    ~ParserSubShader();
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;
    std::vector<ParserBasePass*> passes;
    ParserTagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    ParserShader() = default;
    ~ParserShader();
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;
    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader*> subShaders;
    std::string name;
    std::string customEditor;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    uint8_t fallbackOff = 0;
};

// The render state defaults of the base scope (fog values read the built-in fog properties).
void InitBaseState(ParserState& state);
}
