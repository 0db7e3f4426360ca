#include "Runtime/GraphicsDevice/GLES/GlslProgramGLES.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GlslPatchingGLES.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
bool g_CubeLodWorkaround = false;
constexpr int32_t kMaxNameLength = 1024;
constexpr int32_t kMaxArraySize = 99;

// Vertex components 0 to 11: attribute names searched in the vertex text, location (-1 none) and
// the component name whose upper case names the engine channel.
struct AttributeRow
{
    const char* names[2];
    int32_t location;
    const char* componentName;
};
const AttributeRow kAttributeRows[12] = {
    {{"_glesVertex", "in_POSITION0"}, 0, "Vertex"},
    {{"_glesColor", "in_COLOR0"}, 1, "Color"},
    {{"_glesNormal", "in_NORMAL0"}, 2, "Normal"},
    {{"_gles_unused__", "_gles_unused__"}, -1, ""},
    {{"_glesMultiTexCoord0", "in_TEXCOORD0"}, 3, "TexCoord"},
    {{"_glesMultiTexCoord1", "in_TEXCOORD1"}, 4, "TexCoord1"},
    {{"_glesMultiTexCoord2", "in_TEXCOORD2"}, 5, "TexCoord2"},
    {{"_glesMultiTexCoord3", "in_TEXCOORD3"}, 6, "TexCoord3"},
    {{"_glesMultiTexCoord4", "in_TEXCOORD4"}, 7, "TexCoord4"},
    {{"_glesMultiTexCoord5", "in_TEXCOORD5"}, 8, "TexCoord5"},
    {{"_glesMultiTexCoord6", "in_TEXCOORD6"}, 9, "TexCoord6"},
    {{"_glesMultiTexCoord7", "in_TEXCOORD7"}, 10, "TexCoord7"},
};

size_t CountOccurrences(const std::string& text, const char* what)
{
    size_t count = 0;
    const size_t length = std::strlen(what);
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + length))
        ++count;
    return count;
}

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

int32_t AttributeLimit() { return GetGraphicsCaps().gles.maxVertexAttribs; }

// Value types: data type and column count; false for anything that is not a value.
bool ValueTypeOf(GLenum type, int32_t& dataType, int32_t& columns, bool& matrix)
{
    matrix = false;
    switch (type)
    {
        case GL_FLOAT: dataType = kShaderParamFloat; columns = 1; return true;
        case GL_FLOAT_VEC2: dataType = kShaderParamFloat; columns = 2; return true;
        case GL_FLOAT_VEC3: dataType = kShaderParamFloat; columns = 3; return true;
        case GL_FLOAT_VEC4: dataType = kShaderParamFloat; columns = 4; return true;
        case GL_INT: dataType = kShaderParamInt; columns = 1; return true;
        case GL_INT_VEC2: dataType = kShaderParamInt; columns = 2; return true;
        case GL_INT_VEC3: dataType = kShaderParamInt; columns = 3; return true;
        case GL_INT_VEC4: dataType = kShaderParamInt; columns = 4; return true;
        case GL_UNSIGNED_INT: dataType = kShaderParamUInt; columns = 1; return true;
        case GL_UNSIGNED_INT_VEC2: dataType = kShaderParamUInt; columns = 2; return true;
        case GL_UNSIGNED_INT_VEC3: dataType = kShaderParamUInt; columns = 3; return true;
        case GL_UNSIGNED_INT_VEC4: dataType = kShaderParamUInt; columns = 4; return true;
        case GL_BOOL: dataType = kShaderParamBool; columns = 1; return true;
        case GL_BOOL_VEC2: dataType = kShaderParamBool; columns = 2; return true;
        case GL_BOOL_VEC3: dataType = kShaderParamBool; columns = 3; return true;
        case GL_BOOL_VEC4: dataType = kShaderParamBool; columns = 4; return true;
        case GL_FLOAT_MAT3: dataType = kShaderParamFloat; columns = 3; matrix = true; return true;
        case GL_FLOAT_MAT4: dataType = kShaderParamFloat; columns = 4; matrix = true; return true;
        default: return false;
    }
}

// Texture dimension of a sampler type (2 2D, 3 3D, 4 cube); 0 for other types.
int32_t SamplerDimensionOf(GLenum type)
{
    switch (type)
    {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
        case GL_INT_SAMPLER_2D:
        case GL_UNSIGNED_INT_SAMPLER_2D: return 2;
        case GL_SAMPLER_3D:
        case GL_INT_SAMPLER_3D:
        case GL_UNSIGNED_INT_SAMPLER_3D: return 3;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:
        case GL_INT_SAMPLER_CUBE:
        case GL_UNSIGNED_INT_SAMPLER_CUBE: return 4;
        default: return 0;
    }
}

bool IsImageType(GLenum type)
{
    switch (type)
    {
        case GL_IMAGE_2D: case GL_IMAGE_3D: case GL_IMAGE_CUBE: case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D: case GL_INT_IMAGE_3D: case GL_INT_IMAGE_CUBE: case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D: case GL_UNSIGNED_INT_IMAGE_3D: case GL_UNSIGNED_INT_IMAGE_CUBE:
        case GL_UNSIGNED_INT_IMAGE_2D_ARRAY: return true;
        default: return false;
    }
}

// An atomic counter named "<buffer>_counter", set aside until its storage block is found.
struct AsideCounter
{
    int32_t nameId;
    int32_t binding;
    int32_t offset;
};

int32_t TopologyFromGeometryInput(GLint type)
{
    switch (type)
    {
        case GL_POINTS: return kPrimitivePoints;
        case GL_LINES: return kPrimitiveLines;
        case GL_LINE_STRIP: return kPrimitiveLineStrip;
        case GL_TRIANGLES: return kPrimitiveTriangles;
        case GL_TRIANGLE_STRIP: return kPrimitiveTriangleStrip;
        default: return -1;
    }
}

// Compiles a stage (call-layer stage index); the shader is checked later with the others.
uint32_t CompileStage(GLESApi& api, int32_t stage, const std::string& text)
{
    return api.CreateShader(stage, text.c_str());
}
}

void SetGlslCubeLodWorkaroundGLES(bool on) { g_CubeLodWorkaround = on; }
bool GetGlslCubeLodWorkaroundGLES() { return g_CubeLodWorkaround; }

std::string TranslateGlslUniformNameGLES(const std::string& name)
{
    static const char* const kFields[4][2] = {{"diffuse", "vexel_LightColor"},
                                              {"position", "vexel_LightPosition"},
                                              {"spotDirection", "vexel_SpotDirection"},
                                              {"atten", "vexel_LightAtten"}};
    const std::string kLight = "_glesLightSource[";
    if (name.compare(0, kLight.size(), kLight) == 0 && name.size() > kLight.size() + 3)
    {
        const char index = name[kLight.size()];
        if (index >= '0' && index <= '3' && name.compare(kLight.size() + 1, 2, "].") == 0)
        {
            const std::string field = name.substr(kLight.size() + 3);
            for (const auto& entry : kFields)
                if (field == entry[0])
                    return std::string(entry[1]) + index;
        }
    }
    if (name == "_glesLightModel.ambient")
        return "glstate_lightmodel_ambient";
    if (name.compare(0, 11, "hlslcc_zcmp") == 0)
        return name.substr(11);
    return name;
}

bool BindGlslVertexAttributesGLES(GLESApi& api, uint32_t program, const std::string& vertexText, ChannelAssigns& channels)
{
    const int32_t limit = AttributeLimit();
    auto bind = [&](int32_t location, const char* name) {
        if (location >= limit)
        {
            ErrorString("Shader uses too many vertex attributes for this platform");
            return false;
        }
        api.gl.glBindAttribLocation(program, GLuint(location), name);
        return true;
    };
    for (int32_t component = 0; component < 12; ++component)
    {
        const AttributeRow& row = kAttributeRows[component];
        if (row.location < 0)
            continue;
        const int32_t channel = GetShaderChannelFromName(row.componentName);
        for (const char* name : row.names)
        {
            if (!Contains(vertexText, name))
                continue;
            if (!bind(row.location, name))
                return false;
            if (channel >= 0)
                channels.Bind(channel, component);
        }
    }
    if (CountOccurrences(vertexText, "INTERNALTESSPOS") >= 2)
    {
        channels.Bind(0, 0);
        if (!bind(0, Contains(vertexText, "in_INTERNALTESSPOS0") ? "in_INTERNALTESSPOS0" : "_glesInternalTessPos"))
            return false;
    }
    if (CountOccurrences(vertexText, "TANGENT") >= 2)
    {
        int32_t component = 6;
        while (component <= 26 && channels.sources[component] != -1)
            ++component;
        if (component <= 26)
        {
            channels.Bind(7, component);
            if (!bind(component - 1, Contains(vertexText, "in_TANGENT0") ? "in_TANGENT0" : "_glesTANGENT"))
                return false;
        }
    }
    return true;
}

void QueryGlslProgramGLES(GLESApi& api, uint32_t program, GpuProgramParameters& parameters,
                               dynamic_array<GlslImageParameterGLES>* images)
{
    EntryPointsGLES& gl = api.gl;
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    // Images, atomic counters and storage blocks are read through the program interface queries.
    const bool compute = GetGraphicsCaps().hasComputeShaders && gl.glGetProgramInterfaceiv != nullptr &&
                         gl.glGetProgramResourceiv != nullptr && gl.glGetProgramResourceName != nullptr;
    char name[kMaxNameLength + 1];
    if (caps.hasUniformBuffer && gl.glGetActiveUniformBlockName != nullptr)
    {
        parameters.ClearConstantBuffers();
        GLint blocks = 0;
        gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint i = 0; i < blocks; ++i)
        {
            GLsizei length = 0;
            gl.glGetActiveUniformBlockName(program, GLuint(i), kMaxNameLength, &length, name);
            name[std::min<GLsizei>(std::max<GLsizei>(length, 0), kMaxNameLength)] = '\0';
            GLint size = 0;
            gl.glGetActiveUniformBlockiv(program, GLuint(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            parameters.AddConstantBuffer(name, i, size);
            gl.glUniformBlockBinding(program, GLuint(i), GLuint(i));
        }
    }

    // The binding of each atomic-counter buffer, by buffer index.
    dynamic_array<int32_t> counterBufferBindings(kMemTempAlloc);
    std::vector<AsideCounter> asideCounters;
    if (compute)
    {
        GLint counterBuffers = 0;
        gl.glGetProgramInterfaceiv(program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &counterBuffers);
        for (GLint i = 0; i < counterBuffers; ++i)
        {
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = -1;
            gl.glGetProgramResourceiv(program, GL_ATOMIC_COUNTER_BUFFER, GLuint(i), 1, &property, 1, nullptr, &binding);
            counterBufferBindings.push_back(binding);
        }
    }

    GLint uniforms = 0;
    gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    int32_t textureCount = 0;
    for (GLint i = 0; i < uniforms; ++i)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        gl.glGetActiveUniform(program, GLuint(i), kMaxNameLength, &length, &arraySize, &type, name);
        length = std::min<GLsizei>(std::max<GLsizei>(length, 0), kMaxNameLength);
        name[length] = '\0';
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        const std::string glName(name, size_t(length));
        std::string registration = TranslateGlslUniformNameGLES(glName);

        GLint location = gl.glGetUniformLocation(program, name);
        int32_t block = -1;
        if (location == -1 && caps.hasUniformBuffer && gl.glGetActiveUniformsiv != nullptr)
        {
            const GLuint index = GLuint(i);
            GLint offset = -1, blockIndex = -1;
            gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
            location = offset;
            block = blockIndex;
        }

        bool endsWithIndexZero = false;
        const bool isArray = IsArrayUniformName(name, int32_t(length), arraySize, endsWithIndexZero);
        if (isArray && arraySize > kMaxArraySize)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            arraySize = kMaxArraySize;
        }
        std::string baseGL = glName, baseName = registration;
        if (endsWithIndexZero)
        {
            baseGL.resize(baseGL.size() - 3);
            if (baseName.size() >= 3 && baseName.compare(baseName.size() - 3, 3, "[0]") == 0)
                baseName.resize(baseName.size() - 3);
        }

        int32_t dataType = 0, columns = 0;
        bool matrix = false;
        if (ValueTypeOf(type, dataType, columns, matrix))
        {
            if (!isArray)
            {
                if (matrix)
                    parameters.AddMatrixParam(location, dataType, registration.c_str(), columns, columns, block);
                else
                    parameters.AddVectorParam(registration.c_str(), location, dataType, columns, block);
                continue;
            }
            if (!matrix)
            {
                const GLint arrayLocation = block >= 0 ? location : gl.glGetUniformLocation(program, baseGL.c_str());
                parameters.AddVectorParam(baseName.c_str(), arrayLocation, dataType, 0, block, arraySize);
            }
            for (GLint element = 0; element < arraySize; ++element)
            {
                const std::string elementName = baseName + std::to_string(element);
                GLint elementLocation;
                if (block >= 0)
                    elementLocation = location + 16 * element * (matrix ? columns : 1);
                else
                    elementLocation = gl.glGetUniformLocation(program, (baseGL + "[" + std::to_string(element) + "]").c_str());
                if (matrix)
                    parameters.AddMatrixParam(elementLocation, dataType, elementName.c_str(), columns, columns, block);
                else
                    parameters.AddVectorParam(elementName.c_str(), elementLocation, dataType, columns, block);
            }
            continue;
        }
        const int32_t dimension = SamplerDimensionOf(type);
        if (dimension != 0)
        {
            const int32_t unit = textureCount++;
            gl.glUniform1i(location, unit);
            parameters.AddTextureParam((isArray ? baseName : registration).c_str(), unit, unit, dimension);
            continue;
        }
        if (IsImageType(type))
        {
            GLint unit = -1;
            if (location >= 0)
                gl.glGetUniformiv(program, location, &unit);
            if (images != nullptr)
                images->push_back(GlslImageParameterGLES{GetShaderPropertyID(registration.c_str()), unit});
            continue;
        }
        if (compute && type == GL_UNSIGNED_INT_ATOMIC_COUNTER && registration.size() > 8 &&
            registration.compare(registration.size() - 8, 8, "_counter") == 0)
        {
            // Active uniform indices are the indices of the uniform interface.
            const GLenum properties[2] = {GL_ATOMIC_COUNTER_BUFFER_INDEX, GL_OFFSET};
            GLint values[2] = {-1, 0};
            gl.glGetProgramResourceiv(program, GL_UNIFORM, GLuint(i), 2, properties, 2, nullptr, values);
            const GLint bufferIndex = values[0], offset = values[1];
            const int32_t binding =
                bufferIndex >= 0 && size_t(bufferIndex) < counterBufferBindings.size() ? counterBufferBindings[size_t(bufferIndex)] : -1;
            const std::string buffer = registration.substr(0, registration.size() - 8);
            asideCounters.push_back(AsideCounter{GetShaderPropertyID(buffer.c_str()), binding, offset});
        }
        // Any other type is ignored.
    }
    if (!compute)
        return;

    // Storage blocks, each with the counter of its name, in binding order; counters without a block last.
    struct StorageBlock
    {
        int32_t binding;
        std::string name;
        int32_t counterBinding, counterOffset;
    };
    std::vector<StorageBlock> blocks;
    GLint storageBlocks = 0;
    gl.glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &storageBlocks);
    for (GLint i = 0; i < storageBlocks; ++i)
    {
        GLsizei length = 0;
        gl.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, GLuint(i), kMaxNameLength, &length, name);
        name[std::min<GLsizei>(std::max<GLsizei>(length, 0), kMaxNameLength)] = '\0';
        const GLenum property = GL_BUFFER_BINDING;
        GLint binding = -1;
        gl.glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, GLuint(i), 1, &property, 1, nullptr, &binding);
        StorageBlock block{binding, name, -1, -1};
        const int32_t nameId = GetShaderPropertyID(name);
        for (size_t c = 0; c < asideCounters.size(); ++c)
            if (asideCounters[c].nameId == nameId)
            {
                block.counterBinding = asideCounters[c].binding;
                block.counterOffset = asideCounters[c].offset;
                asideCounters.erase(asideCounters.begin() + c);
                break;
            }
        blocks.push_back(std::move(block));
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const StorageBlock& a, const StorageBlock& b) { return a.binding < b.binding; });
    for (const StorageBlock& block : blocks)
        parameters.AddBufferParam(block.name.c_str(), block.binding, block.counterBinding, block.counterOffset);
    for (const AsideCounter& counter : asideCounters)
        if (const char* counterName = GetShaderPropertyIDName(counter.nameId))
            parameters.AddBufferParam(counterName, -1, counter.binding, counter.offset);
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, GpuProgramParameters& parameters,
                                       ChannelAssigns& channels, const char* name)
{
    m_Kind = kGlslProgramTypeGLES;
    m_Parameters = &parameters;
    if (source.empty())
        return;
    m_NotSupported = true;
    GLESApi* api = GetCurrentGLESApi();
    if (api == nullptr || !Create(*api, source, parameters, channels))
    {
        ConsolePrintf("Note: Creation of internal variant of shader '%s' failed.\n", name != nullptr ? name : "<unknown>");
        return;
    }
    api->UseProgram(m_Program, m_HasStage[kGlslSlotHull] != 0);
    QueryGlslProgramGLES(*api, m_Program, parameters);
    if (GfxDevice* device = GetRealGfxDevice())
        for (const GpuProgramParameters::ConstantBufferParameter& buffer : parameters.GetConstantBuffers())
            device->CreateConstantBuffer(buffer.nameId, buffer.size);
    parameters.MakeReady();
    GlslUniformCache::Create(m_UniformCache, parameters);
    if (int32_t(parameters.GetTextureParams().size()) > GetGraphicsCaps().maxTextureUnits)
    {
        ConsolePrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                      name != nullptr ? name : "<unknown>");
        return;
    }
    m_NotSupported = false;
}

bool GlslGpuProgramGLES::Create(GLESApi& api, const std::string& source, GpuProgramParameters& parameters,
                                ChannelAssigns& channels)
{
    (void)parameters;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCapsGLES& g = caps.gles;
    const int32_t level = api.GetLevel();
    const GlslStageTextsGLES texts = SplitGlslStagesGLES(source);

    // Call-layer stage indices: 0 vertex, 1 tessellation control, 2 evaluation, 3 geometry, 4 fragment.
    if (!texts.vertex.empty())
    {
        if (!g.hasVertexTextures && (Contains(texts.vertex, "texture2D") || Contains(texts.vertex, "tex2D")))
            ErrorString("GLES20: vprog textures are used, but not supported.\n");
        else
            m_Shaders[kGlslSlotVertex] = CompileStage(api, 0, PatchGlslAdrenoGLES(texts.vertex, g.isAdreno));
    }
    if (!texts.fragment.empty())
        m_Shaders[kGlslSlotFragment] =
            CompileStage(api, 4, PatchGlslFragmentGLES(texts.fragment, level, g.hasHighPrecisionFragment, g.isAdreno, false));
    if (!texts.geometry.empty() && g.hasGeometryShader)
        m_Shaders[kGlslSlotGeometry] = CompileStage(api, 3, texts.geometry);
    if (g.hasTessellation)
    {
        if (!texts.hull.empty())
            m_Shaders[kGlslSlotHull] = CompileStage(api, 1, texts.hull);
        if (!texts.domain.empty())
            m_Shaders[kGlslSlotDomain] = CompileStage(api, 2, texts.domain);
    }

    bool compiled = true;
    for (int32_t slot = 1; slot < kGlslStageSlotCount; ++slot)
    {
        if (m_Shaders[slot] == 0)
            continue;
        if (api.CheckShader(m_Shaders[slot]))
            continue;
        m_Shaders[slot] = 0;
        if (slot == kGlslSlotFragment && g_CubeLodWorkaround)
        {
            m_Shaders[slot] = CompileStage(
                api, 4, PatchGlslFragmentGLES(texts.fragment, level, g.hasHighPrecisionFragment, g.isAdreno, true));
            if (api.CheckShader(m_Shaders[slot]))
                continue;
            m_Shaders[slot] = 0;
        }
        compiled = false;
    }
    if (!compiled)
        return false;

    m_Program = CreateProgramWithShadersGLES(api, m_Shaders[kGlslSlotVertex], m_Shaders[kGlslSlotHull],
                                             m_Shaders[kGlslSlotDomain], m_Shaders[kGlslSlotGeometry],
                                             m_Shaders[kGlslSlotFragment]);
    BindGlslVertexAttributesGLES(api, m_Program, texts.vertex, channels);
    LinkProgramGLES(api, m_Program);
    if (!api.CheckProgram(m_Program))
    {
        m_Program = 0;
        return false;
    }
    m_HasStage[kGlslSlotVertex] = m_HasStage[kGlslSlotFragment] = 1;
    m_HasStage[kGlslSlotHull] = !texts.hull.empty();
    m_HasStage[kGlslSlotDomain] = !texts.domain.empty();
    m_HasStage[kGlslSlotGeometry] = !texts.geometry.empty();
    if (m_HasStage[kGlslSlotHull])
    {
        GLint vertices = 0;
        api.gl.glGetProgramiv(m_Program, GL_TESS_CONTROL_OUTPUT_VERTICES, &vertices);
        m_TessOutputVertices = vertices;
    }
    if (m_HasStage[kGlslSlotGeometry])
    {
        GLint input = 0;
        api.gl.glGetProgramiv(m_Program, GL_GEOMETRY_INPUT_TYPE, &input);
        m_GeometryInputTopology = TopologyFromGeometryInput(input);
        if (m_GeometryInputTopology < 0)
        {
            ErrorString("GLSL shader program has a geometry shader with unsupported primitive input type");
            api.DeleteProgram(m_Program);
            m_Program = 0;
            return false;
        }
    }
    return true;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // The device's program state must not keep pointing at a program that is gone.
    if (GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(GetRealGfxDevice()))
    {
        GLESDeviceState& state = device->GetDeviceState();
        if (state.gpuProgram == this)
        {
            state.gpuProgram = nullptr;
            state.program = 0;
            state.programStages = 0;
        }
    }
    if (GLESApi* api = GetCurrentGLESApi())
    {
        for (uint32_t& shader : m_Shaders)
            api->DeleteShader(shader);
        api->DeleteProgram(m_Program);
    }
    GlslUniformCache::Free(m_UniformCache);
}

void GlslGpuProgramGLES::MakeCurrent(GLESApi& api, const GpuProgramParameters& parameters)
{
    const bool tessellation = m_HasStage[kGlslSlotHull] != 0;
    GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(GetRealGfxDevice());
    if (device == nullptr || &device->GetApi() != &api)
    {
        api.UseProgram(m_Program, tessellation);
        return;
    }
    // The device's program state takes the stages and where the built-in matrices go, so that it
    // uploads them before the next draw.
    GLESBuiltinMatrixSlot slots[kGLESBuiltinMatrixCount];
    const BuiltinMatrixBinding* bindings = parameters.GetBuiltinMatrixBindings();
    for (int32_t i = 0; i < kGLESBuiltinMatrixCount && i < kBuiltinInstanceMatrixCount; ++i)
    {
        slots[i].location = bindings[i].index;
        slots[i].constantBuffer = bindings[i].constantBuffer;
    }
    uint32_t stages = 1u << kShaderVertex | 1u << kShaderFragment;
    if (m_HasStage[kGlslSlotHull])
        stages |= 1u << kShaderHull;
    if (m_HasStage[kGlslSlotDomain])
        stages |= 1u << kShaderDomain;
    if (m_HasStage[kGlslSlotGeometry])
        stages |= 1u << kShaderGeometry;
    device->SetProgramForDevice(m_Program, this, stages, slots, tessellation, m_TessOutputVertices);
}

void GlslGpuProgramGLES::ApplyGpuProgram(const GpuProgramParameters* parameters, const uint8_t* block)
{
    if (parameters == nullptr)
        parameters = m_Parameters;
    if (parameters == nullptr)
        return;
    const uint8_t* cursor = Apply(*parameters, block);
    if (cursor == nullptr)
        return;
    // The constant buffers' groups (their values reach GL through the buffers), then the textures:
    // a program's texture units are shared by its stages.
    for (const GpuProgramParameters::ConstantBufferParameter& buffer : parameters->GetConstantBuffers())
        for (;;)
        {
            int32_t index;
            std::memcpy(&index, cursor, 4);
            cursor += 4;
            if (index < 0)
                break;
            if (size_t(index) >= buffer.values.size())
                return;
            const GpuProgramParameters::ValueParameter& value = buffer.values[size_t(index)];
            cursor += value.isMatrix || value.arraySize > 1 ? 64 : 16;
        }
    if (GfxDevice* device = GetRealGfxDevice())
        BindPreparedTextures(cursor, *device, kShaderFragment);
}

const uint8_t* GlslGpuProgramGLES::Apply(const GpuProgramParameters& parameters, const uint8_t* block)
{
    GLESApi* api = GetCurrentGLESApi();
    if (!IsGLESObject(m_Program) || api == nullptr)
        return nullptr;
    MakeCurrent(*api, parameters);
    if (block == nullptr)
        return nullptr;
    const auto& values = parameters.GetValueParams();
    const uint8_t* cursor = block;
    for (;;)
    {
        int32_t index;
        std::memcpy(&index, cursor, 4);
        cursor += 4;
        if (index == -1)
            break;
        if (index < 0 || size_t(index) >= values.size())
        {
            ErrorString(FormatString("GLSL: parameter block names value %d of a program with %zu values; the rest of "
                                     "the block is not applied", index, values.size()).c_str());
            return nullptr;
        }
        const GpuProgramParameters::ValueParameter& value = values[size_t(index)];
        if (!value.isMatrix && value.arraySize == 1)
        {
            float data[4];
            std::memcpy(data, cursor, 16);
            cursor += 16;
            switch (value.columnCount)
            {
                case 1: SetCachedUniform1(m_UniformCache, value.dataType, value.index, data); break;
                case 2: SetCachedUniform2(m_UniformCache, value.dataType, value.index, data); break;
                case 3: SetCachedUniform3(m_UniformCache, value.dataType, value.index, data); break;
                case 4: SetCachedUniform4(m_UniformCache, value.dataType, value.index, data); break;
                default: break;
            }
            continue;
        }
        float matrix[16];
        std::memcpy(matrix, cursor, 64);
        cursor += 64;
        if (!value.isMatrix)
        {
            // A value array: its 64 bytes are up to four vec4 elements, not a matrix.
            const GLsizei count = GLsizei(std::min(value.arraySize, 4));
            if (value.dataType == kShaderParamFloat)
                api->gl.glUniform4fv(value.index, count, matrix);
            continue;
        }
        if (value.rowCount == 3 && value.columnCount == 3)
        {
            const Matrix3x3f upper{Matrix4x4f(matrix)};
            api->gl.glUniformMatrix3fv(value.index, 1, GL_FALSE, upper.m_Data);
        }
        else
            api->gl.glUniformMatrix4fv(value.index, 1, GL_FALSE, matrix);
    }
    return cursor;
}

GpuProgram* CreateGlslGpuProgramGLES(int32_t, const char* source, CreateGpuProgramOutput& output)
{
    if (output.parameters == nullptr)
        output.parameters = VEXEL_NEW(GpuProgramParameters, kMemShader);
    if (output.channels == nullptr)
        output.channels = VEXEL_NEW(ChannelAssigns, kMemShader);
    if (output.parameters == nullptr || output.channels == nullptr)
        return nullptr;
    return VEXEL_NEW(GlslGpuProgramGLES, kMemGfxDevice, std::string(source != nullptr ? source : ""), *output.parameters,
                     *output.channels);
}
