#include "Runtime/Graphics/Shaders/Tincture/TinctureParseTree.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/Tincture/TinctureParseContext.h"

namespace Tincture
{
void BindChannel(ChannelAssigns& assigns, int32_t source, int32_t target, bool check, ShaderErrorList* errors)
{
    if (check)
    {
        const bool valid = (source == 0 && target == 0) || (target >= 12 && target <= 27) || (source == 1 && target == 2) ||
                           (source == 2 && target == 1) || (source >= 3 && source <= 7 && target >= 3 && target <= 11);
        if (!valid)
        {
            if (errors != nullptr)
                errors->AddError("Invalid channel binding (" + std::to_string(source) + " to " + std::to_string(target) + ")",
                                 0, false, false);
            return;
        }
    }
    if (target == -1)
    {
        assigns.sourceMask |= 1u << (source & 31);
        return;
    }
    if (target < 0 || target >= ChannelAssigns::kInputCount)
        return;
    assigns.sources[target] = int8_t(source);
    assigns.targetMask |= 1u << target;
    assigns.sourceMask |= 1u << (source & 31);
}

void InitBaseState(ParserState& state)
{
    state = ParserState();
    ParserRenderState& s = state.state;
    s.fogStart = FloatOrProperty(0.0f, PropertyNameToID("vexel_FogStart"));
    s.fogEnd = FloatOrProperty(0.0f, PropertyNameToID("vexel_FogEnd"));
    s.fogDensity = FloatOrProperty(0.0f, PropertyNameToID("vexel_FogDensity"));
    s.fogColor = VectorOrProperty();
    s.fogColor.x = s.fogColor.y = s.fogColor.z = s.fogColor.w = FloatOrProperty(0.0f);
    s.fogColor.vectorProperty = PropertyNameToID("vexel_FogColor");
}

// Sub-program records ---------------------------------------------------------------------------

ParserSubProgram::ParserSubProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

void ParserSubProgram::AddVectorParam(int32_t valueType, int32_t index, int32_t count, const char* name)
{
    std::vector<ParserParameter>& list = constantBuffers.empty() ? vectorParams : constantBuffers.back().vectors;
    list.push_back(ParserParameter{name, valueType, index, count});
}

void ParserSubProgram::AddMatrixParam(int32_t valueType, int32_t index, const char* name, int32_t rows)
{
    std::vector<ParserParameter>& list = constantBuffers.empty() ? matrixParams : constantBuffers.back().matrices;
    list.push_back(ParserParameter{name, valueType, index, rows});
}

void ParserSubProgram::AddTextureParam(int32_t unit, const char* name, int32_t dimension, int32_t sampler)
{
    textureParams.push_back(ParserTextureParameter{name, unit, sampler, dimension});
}

void ParserSubProgram::AddBufferParam(int32_t index, const char* name) { bufferParams.push_back(ParserBufferParameter{name, index}); }

void ParserSubProgram::AddConstantBuffer(const char* name, int32_t size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
}

void ParserSubProgram::AddConstantBufferBinding(const char* name, int32_t bindIndex)
{
    constantBufferBindings.push_back(ParserConstantBufferBinding{name, bindIndex});
}

ParserProgram::~ParserProgram()
{
    for (ParserSubProgram* sub : subPrograms)
        delete sub;
}

ParserPass::~ParserPass()
{
    for (ParserProgram* program : programs)
        delete program;
}

ParserSubShader::~ParserSubShader()
{
    for (ParserBasePass* pass : passes)
        delete pass;
}

ParserShader::~ParserShader()
{
    for (ParserSubShader* sub : subShaders)
        delete sub;
}

// Parse context ---------------------------------------------------------------------------------

ParseContext::ParseContext(ShaderErrorList& errors, int32_t renderer) : errors(errors), renderer(renderer) {}

ParseContext::~ParseContext()
{
    EndScan(*this);
    ClearPendingPrograms();
    for (ParserState* scope : scopes)
        delete scope;
    delete shader;
    for (char* text : strings)
        std::free(text);
}

char* ParseContext::NewString(const char* text, size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, text, length);
    copy[length] = 0;
    strings.insert(copy);
    return copy;
}

void ParseContext::FreeString(char* text)
{
    if (text != nullptr && strings.erase(text) != 0)
        std::free(text);
}

void ParseContext::PushScope() { scopes.push_back(new ParserState(Top())); }

void ParseContext::PopScope()
{
    if (scopes.size() <= 1)
        return;
    delete scopes.back();
    scopes.pop_back();
}

void ParseContext::ClearPendingPrograms()
{
    for (ParserProgram*& program : pendingPrograms)
    {
        delete program;
        program = nullptr;
    }
}

void ParseContext::ReportParseError(const char* message) { AddMessage(std::string("Parse error: ") + message, line, false); }

void ParseContext::AddMessage(const std::string& message, int32_t atLine, bool warning)
{
    errors.AddError(message, atLine, warning, false);
}
}
