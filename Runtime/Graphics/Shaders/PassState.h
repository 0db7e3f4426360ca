// The render state of a normal pass: blend, depth, raster and stencil values, each a number or a
// shader property, the six stage programs, and the device-state sets made from the values, cached
// per hash of the property values they read.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/ShaderProgram.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class ShaderPropertySheet;
struct GlobalShaderState;
typedef GlobalShaderState ShaderStateContext;

// A literal value (property -1) or the id of the float property that gives it.
struct FloatOrProperty
{
    float value = 0.0f;
    int32_t property = -1;

    FloatOrProperty() = default;
    FloatOrProperty(float v, int32_t p = -1) : value(v), property(p) {}
    bool operator==(const FloatOrProperty& o) const { return value == o.value && property == o.property; }
};

// Where a looked-up value came from: high 32 bits the source, low 32 bits an index.
enum PropertySourceKind : uint32_t
{
    kPropertySourceMaterial = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceNoProperty = 3,
    kPropertySourceNotFound = 4
};
typedef uint64_t PropertySource;
inline PropertySourceKind GetPropertySourceKind(PropertySource s) { return PropertySourceKind(s >> 32); }

// Lookups in order material sheet, global sheet (built-ins from the device's block first where
// they exist); either sheet may be null.
float LookupFloatProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                          PropertySource* source = nullptr);
Vector4f LookupVectorProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                              PropertySource* source = nullptr);
Matrix4x4f LookupMatrixProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                                PropertySource* source = nullptr);
// The texture id bound for the property; the device's default texture of the dimension when none.
int32_t LookupTextureProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                              int32_t dimension, PropertySource* source = nullptr);
// The buffer handle, 0 when none.
int32_t LookupBufferProperty(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id,
                             PropertySource* source = nullptr);

// One stage's prepared values (GpuProgramParameters::PrepareValues) from the material and global
// sheets: the parameter builder of devices that take prepared parameters, which the threaded
// client uses too. Patches and their base offset as PrepareValues takes them.
void PrepareStageValues(const GpuProgramParameters& parameters, const ShaderPropertySheet* material,
                        const ShaderPropertySheet* global, dynamic_array<uint8_t>& out,
                        dynamic_array<GpuProgramParameterPatch>* patches, int32_t baseOffset, bool& hasMissingTexture);

// The parameters of the program that the last pass application on this thread bound (its vertex
// stage's, else its fragment's): the layout of the streams ApplyGpuProgramParameters takes. Null
// before any application and once that sub-program is destroyed on this thread.
const GpuProgramParameters* GetAppliedPassParameters();
void SetAppliedPassParameters(const GpuProgramParameters* parameters);
void ForgetAppliedPassParameters(const GpuProgramParameters* parameters);
// The values `sheet` itself holds for those parameters (none from the material, the global sheet
// or the built-ins), prepared for the device: what a renderer's property block sets over its
// pass. False, with `out` empty, without an applied pass or when the sheet holds none of them.
bool PrepareAppliedPassValues(const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& out);

// MurmurHash2 of the float values of the listed properties; 0 for an empty list.
uint32_t ComputeStatePropertiesHash(const PropertyIdList& ids, const ShaderPropertySheet* material,
                                    const ShaderPropertySheet* global);

namespace Tincture
{
class ParsedShader;
class Pass;

struct DeviceStateSet
{
    uint32_t hash = 0;
    const GfxBlendState* blend = nullptr;
    const GfxDepthState* depth = nullptr;
    const GfxRasterState* raster = nullptr;
    const GfxStencilState* stencil = nullptr;
};

struct StencilFaceValues
{
    FloatOrProperty compare{8.0f};
    FloatOrProperty pass, fail, depthFail;
    bool IsDefault() const { return compare == FloatOrProperty(8.0f) && pass == FloatOrProperty() && fail == FloatOrProperty() && depthFail == FloatOrProperty(); }
};

class PassState
{
public:
    enum BlendValue { kSrcColor, kDstColor, kSrcAlpha, kDstAlpha, kColorOp, kAlphaOp, kWriteMask, kAlphaToMask, kBlendValueCount };

    PassState();
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // Values, as the parser fills them.
    FloatOrProperty blend[kBlendValueCount];
    FloatOrProperty depthWrite, depthCompare;
    FloatOrProperty cullMode, depthBias, slopeDepthBias;
    FloatOrProperty stencilReadMask{255.0f}, stencilWriteMask{255.0f};
    StencilFaceValues stencilBoth, stencilFront, stencilBack;
    FloatOrProperty stencilRef;

    // Device-state sets; the first (hash 0, resolved against the global sheet alone) is the fallback.
    void FindOrCreateDeviceStates(uint32_t hash, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    const std::vector<DeviceStateSet>& GetDeviceStates() const { return m_DeviceStates; }
    // The descriptors the values resolve to.
    GfxBlendStateDesc ResolveBlendState(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxDepthStateDesc ResolveDepthState(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxRasterStateDesc ResolveRasterState(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;
    GfxStencilStateDesc ResolveStencilState(int32_t cull, const ShaderPropertySheet* material,
                                            const ShaderPropertySheet* global) const;

    // Once after parsing: the user properties the values read, added to the shader's list too.
    void CollectPropertyIDs(const ShaderPropertySheet& defaults, PropertyIdList& shaderIds);
    const PropertyIdList& GetStatePropertyIds() const { return m_StatePropertyIds; }
    bool UsesUndeclaredProperties() const { return m_UsesUndeclaredProperties; }
    bool IsSupportedByDevice() const;

    // Programs ------------------------------------------------------------------------------------
    // Stores a program with sub-programs (one more reference) or marks the program missing.
    void SetProgram(int32_t stage, Program* program);
    Program* GetProgram(int32_t stage) const { return m_Programs[stage]; }
    void RemoveUnsupportedVariants();
    bool HasShadowVariants() const;
    bool IsProgramMissing() const { return m_ProgramMissing; }
    const KeywordSetList& GetUnsupportedKeywordSets() const { return m_UnsupportedKeywordSets; }
    // Picks one sub-program per stage for the keywords, retrying after variants fail; falls back
    // to the error shader's programs when nothing usable is left.
    void SelectSubPrograms(ParsedShader* shader, const ShaderKeywordSet& keywords, SubProgram* (&out)[kProgramStageCount]);

    // Binds programs and states; answers the vertex sub-program's channels, or null.
    const ChannelAssigns* Apply(uint32_t stateHash, const ShaderPropertySheet* material, ShaderStateContext& context,
                                ParsedShader* shader);

private:
    std::vector<DeviceStateSet> m_DeviceStates;
    Program* m_Programs[kProgramStageCount] = {};
    KeywordSetList m_UnsupportedKeywordSets;
    bool m_ProgramMissing = false;
    PropertyIdList m_StatePropertyIds;
    bool m_UsesUndeclaredProperties = false;
};
}
