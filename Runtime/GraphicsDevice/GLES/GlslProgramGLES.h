// GlslGpuProgramGLES: the GPU program of the OpenGL ES device. One GLSL text holding every stage is
// split, patched for the driver, compiled and linked with the vertex attributes at fixed
// locations; its uniforms, uniform blocks and samplers are read back into the program's parameters,
// and applying it uploads the parameter values through a per-location cache.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/GLES/UniformCacheGLES.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

class GLESApi;
class GpuProgramParameters;

enum { kGlslProgramTypeGLES = 6, kGlslStageSlotCount = 6 };
// Stage slots of the program: 0 none, 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain.
enum GlslStageSlotGLES { kGlslSlotVertex = 1, kGlslSlotFragment = 2, kGlslSlotGeometry = 3, kGlslSlotHull = 4, kGlslSlotDomain = 5 };

// The GPU program kind of a GLSL program.
enum { kGLESKindGlslProgram = 6 };

class GlslGpuProgramGLES : public GpuProgram
{
public:
    // Builds the program from the combined source. An empty source gives an empty, supported
    // program; a failed build leaves it unsupported without a GL program. `name` names the shader
    // in the failure note (null: "<unknown>").
    GlslGpuProgramGLES(const std::string& source, GpuProgramParameters& parameters, ChannelAssigns& channels,
                       const char* name = nullptr);
    ~GlslGpuProgramGLES() override;

    // The device's apply entry: Apply with the given parameters, or those the program was built with.
    void ApplyGpuProgram(const GpuProgramParameters* parameters, const uint8_t* block) override;
    // Makes the program current (through the device's program state when the current device is the
    // OpenGL ES device) and uploads the value records of a prepared parameter block (index, then 16
    // or 64 bytes, up to index -1); returns the position after them, where the texture records
    // start, or null when no block was applied.
    const uint8_t* Apply(const GpuProgramParameters& parameters, const uint8_t* block);

    uint32_t GetGLProgram() const { return m_Program; }
    uint32_t GetShader(int32_t slot) const { return slot >= 0 && slot < kGlslStageSlotCount ? m_Shaders[slot] : 0; }
    bool HasStage(int32_t slot) const { return slot >= 0 && slot < kGlslStageSlotCount && m_HasStage[slot] != 0; }
    int32_t GetGeometryInputTopology() const { return m_GeometryInputTopology; }
    int32_t GetTessellationOutputVertices() const { return m_TessOutputVertices; }
    GlslUniformCache& GetUniformCache() { return m_UniformCache; }
    // The parameters the program was built with (its buffer list places the draws' random writes).
    const GpuProgramParameters* GetParameters() const { return m_Parameters; }

private:
    bool Create(GLESApi& api, const std::string& source, GpuProgramParameters& parameters, ChannelAssigns& channels);
    void MakeCurrent(GLESApi& api, const GpuProgramParameters& parameters);

    GlslUniformCache m_UniformCache;
    const GpuProgramParameters* m_Parameters = nullptr;  // the holder's, which outlives the program
    uint32_t m_Shaders[kGlslStageSlotCount] = {};
    uint8_t m_HasStage[kGlslStageSlotCount] = {};
    uint32_t m_Program = 0;
    int32_t m_GeometryInputTopology = 0;
    int32_t m_TessOutputVertices = 0;
};

// Binds the attribute names that occur in the vertex text to their fixed locations and records
// which engine channel feeds each component. False, with an error and no further binding, when a
// location is not below the attribute limit.
bool BindGlslVertexAttributesGLES(GLESApi& api, uint32_t program, const std::string& vertexText, ChannelAssigns& channels);

// An image a program writes or reads: its name id and image unit.
struct GlslImageParameterGLES
{
    int32_t nameId;
    int32_t unit;
};

// Reads the uniforms, uniform blocks and samplers of a linked program (current) into the parameters;
// on compute contexts also its storage blocks, each with the atomic counter named after it
// ("<block>_counter": counter binding and offset as the buffer entry's two values), and its images
// into `images` when given.
void QueryGlslProgramGLES(GLESApi& api, uint32_t program, GpuProgramParameters& parameters,
                               dynamic_array<GlslImageParameterGLES>* images = nullptr);

// The engine name of a GL uniform name ("_glesLightSource[0].diffuse" to "vexel_LightColor0",
// "hlslcc_zcmp" names without the prefix); the name itself when it has no translation.
std::string TranslateGlslUniformNameGLES(const std::string& name);

// The PowerVR cube-LOD workaround: a failed fragment compile is retried with textureCubeLodEXT and
// textureCubeGradEXT replaced. Off unless a caller turns it on.
void SetGlslCubeLodWorkaroundGLES(bool on);
bool GetGlslCubeLodWorkaroundGLES();

// The OpenGL ES program factory: the output record's parameters and channel map are created
// (under "Shader", owned by the record's holder) when it has none. The program is allocated under
// "GfxDevice" and destroyed with GfxDevice::DestroyGpuProgram.
GpuProgram* CreateGlslGpuProgramGLES(int32_t flavour, const char* source, CreateGpuProgramOutput& output);
