#include "Runtime/GraphicsDevice/GLES/GLESApiShaders.h"
#include <cstring>
#include <string>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
const GLenum kShaderStages[kGLESShaderStageCount] = {GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER,
                                                     GL_TESS_EVALUATION_SHADER, GL_GEOMETRY_SHADER,
                                                     GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
const char* const kShaderStageNames[kGLESShaderStageCount] = {
    "vertex shader", "tessellation control shader", "tessellation evaluation shader",
    "geometry evaluation shader", "fragment evaluation shader", "compute evaluation shader"};
}

uint32_t ShaderTypeGLES(int32_t stage)
{
    return stage >= 0 && stage < kGLESShaderStageCount ? kShaderStages[stage] : kGLESOutOfTable;
}

uint32_t ShaderStageFromTypeGLES(uint32_t type)
{
    for (int32_t i = 0; i < kGLESShaderStageCount; ++i)
        if (type == kShaderStages[i])
            return uint32_t(i);
    return kGLESUnsupported;
}

const char* ShaderStageNameGLES(int32_t stage)
{
    return stage >= 0 && stage < kGLESShaderStageCount ? kShaderStageNames[stage] : "";
}

uint32_t GLESApi::CreateShader(int32_t stage, const char* source)
{
    if (stage < 0 || stage >= kGLESShaderStageCount || source == nullptr)
        return 0;
    const GLuint shader = gl.glCreateShader(kShaderStages[stage]);
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

bool GLESApi::CheckShader(uint32_t& shader)
{
    GLint status = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1)
        return true;
    GLint logLength = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength == 0)
        ErrorString("GLSL compilation failed, no infolog provided");
    else
    {
        std::string log(size_t(logLength), '\0');
        gl.glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        GLint sourceLength = 0;
        gl.glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength >= 1)
        {
            std::string source(size_t(sourceLength), '\0');
            gl.glGetShaderSource(shader, sourceLength, nullptr, source.data());
            GLint type = 0;
            gl.glGetShaderiv(shader, GL_SHADER_TYPE, &type);
            const uint32_t stage = ShaderStageFromTypeGLES(uint32_t(type));
            ConsolePrintf("-------- Shader compilation failed\n");
            PrintLongMessageByLines(source.c_str());
            ConsolePrintf("-------- failed compiling:\n");
            PrintLongMessageByLines(ShaderStageNameGLES(stage == kGLESUnsupported ? -1 : int32_t(stage)));
            // The driver's own explanation is what tells a developer what went wrong.
            PrintLongMessageByLines(log.c_str());
        }
    }
    DeleteShader(shader);
    return false;
}

void GLESApi::DeleteShader(uint32_t& shader)
{
    if (!IsGLESObject(shader))
        return;
    gl.glDeleteShader(shader);
    shader = kGLESNoObject;
}

bool GLESApi::CheckProgram(uint32_t& program)
{
    GLint status = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 1)
        return true;
    GLint logLength = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength != 0)
    {
        std::string log(size_t(logLength), '\0');
        gl.glGetProgramInfoLog(program, logLength, nullptr, log.data());
        ErrorString(FormatString("-------- GLSL link error: %s\n\n", log.c_str()).c_str());
    }
    else
        ErrorString("-------- GLSL link failed, no info log provided.");
    DeleteProgram(program);
    return false;
}

void GLESApi::DeleteProgram(uint32_t& program)
{
    if (!IsGLESObject(program))
        return;
    if (m_CurrentProgram == program)
    {
        m_CurrentProgram = 0;
        m_ProgramHasTessellation = 0;
        gl.glUseProgram(0);
    }
    // GL hands the name out again: a new program under it holds none of these values.
    m_MatrixShadows.erase(program);
    m_ShadowProgram = 0;
    m_Shadow = nullptr;
    gl.glDeleteProgram(program);
    program = kGLESNoObject;
}

bool GLESApi::BuiltinMatrixChanged(uint32_t program, int32_t slot, const float* value)
{
    if (slot < 0 || slot >= kGLESMatrixShadowSlots)
        return true;
    if (m_Shadow == nullptr || m_ShadowProgram != program)
    {
        m_Shadow = &m_MatrixShadows[program];
        m_ShadowProgram = program;
    }
    if (m_Shadow->generation != m_ShadowGeneration)
    {
        m_Shadow->generation = m_ShadowGeneration;
        m_Shadow->known = 0;
    }
    const uint32_t bit = 1u << slot;
    float* known = m_Shadow->values[slot];
    if ((m_Shadow->known & bit) != 0 && std::memcmp(known, value, sizeof(m_Shadow->values[slot])) == 0)
        return false;
    std::memcpy(known, value, sizeof(m_Shadow->values[slot]));
    m_Shadow->known |= bit;
    return true;
}

void GLESApi::ForgetBuiltinMatrices()
{
    // Called on every index-buffer change: the records stay allocated and only stop counting.
    ++m_ShadowGeneration;
}

void GLESApi::UseProgram(uint32_t program, bool hasTessellation)
{
    if (m_CacheValid && m_CurrentProgram == program)
        return;
    m_CurrentProgram = program;
    m_ProgramHasTessellation = hasTessellation ? 1 : 0;
    gl.glUseProgram(program);
}

uint32_t CreateProgramGLES(GLESApi& api) { return api.gl.glCreateProgram(); }

uint32_t CreateProgramWithShadersGLES(GLESApi& api, uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation,
                                      uint32_t geometry, uint32_t fragment)
{
    const uint32_t program = api.gl.glCreateProgram();
    if (GetGraphicsCaps().gles.useProgramBinaryCache && api.gl.glProgramParameteri != nullptr)
        api.gl.glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, 1);
    for (uint32_t shader : {vertex, tessControl, tessEvaluation, geometry, fragment})
        if (IsGLESObject(shader))
            api.gl.glAttachShader(program, shader);
    return program;
}

uint32_t CreateComputeProgramGLES(GLESApi& api, uint32_t computeShader)
{
    const uint32_t program = api.gl.glCreateProgram();
    api.gl.glAttachShader(program, computeShader);
    api.gl.glLinkProgram(program);
    return program;
}

void LinkProgramGLES(GLESApi& api, uint32_t program) { api.gl.glLinkProgram(program); }
