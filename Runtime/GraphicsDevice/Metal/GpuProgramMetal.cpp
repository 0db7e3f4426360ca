#include "Runtime/GraphicsDevice/Metal/GpuProgramMetal.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include "Platform/Metal/MetalApi.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/Metal/GfxDeviceMetal.h"

const char* const kMetalProgramEntryPoint = "xlatMtlMain";

namespace
{
    std::atomic<uint64_t> s_NextProgramId{0};

    // Float to integer as the GPU's conversions do it: toward zero, saturating, NaN to 0.
    int32_t ToInt32(float f)
    {
        if (!(f == f))
            return 0;
        if (f >= 2147483647.0f)
            return INT32_MAX;
        if (f <= -2147483648.0f)
            return INT32_MIN;
        return int32_t(f);
    }

    uint32_t ToUInt32(float f)
    {
        if (!(f > 0.0f))
            return 0;
        if (f >= 4294967295.0f)
            return UINT32_MAX;
        return uint32_t(f);
    }

    template<class T> void Put(uint8_t* at, T value) { std::memcpy(at, &value, sizeof(T)); }

    // Bytes the value takes in the block.
    uint32_t ValueSize(const GpuProgramParameters::ValueParameter& p, int32_t components)
    {
        switch (p.dataType)
        {
            case kShaderParamBool: return uint32_t(components);
            case kShaderParamHalf:
            case kShaderParamShort: return uint32_t(components) * 2;
            default: return uint32_t(components) * 4;
        }
    }

    size_t StreamValueBytes(const GpuProgramParameters::ValueParameter& p) { return p.isMatrix || p.arraySize > 1 ? 64 : 16; }
}

GpuProgramMetal::GpuProgramMetal(MetalFunction* function, const char* debugName, ShaderStage stage)
    : m_Function(nullptr), m_Stage(stage), m_ProgramId(++s_NextProgramId), m_DebugName(debugName != nullptr ? debugName : "")
{
    MetalAssign(m_Function, function);
    // The base's type field: the Metal program class.
    m_Kind = kGpuProgramKindMetal;
    m_NotSupported = function == nullptr;
}

GpuProgramMetal::~GpuProgramMetal() { MetalRelease(m_Function); }

MetalLibrary* CompileMetalLibrary(MetalDevice& device, const char* text, size_t length)
{
    // The source is ASCII text of the given length; the device compiles it without options.
    const std::string source(text != nullptr ? text : "", text != nullptr ? length : 0);
    MetalError* error = nullptr;
    MetalLibrary* library = device.newLibraryWithSource(source.c_str(), &error);
    if (error != nullptr)
    {
        const std::string& description = error->localizedDescription();
        ConsolePrintf("%s\n%s\n\n", description.empty() ? "<unknown>" : description.c_str(),
                      error->localizedFailureReason().c_str());
        PrintLongMessageByLines(source.c_str());
        error->release();
    }
    return library;
}

bool GpuProgramMetal::CreateFromSource(MetalDevice& device, int32_t programType, const char* text, size_t length)
{
    m_Stage = programType == kGpuProgramTypeMetalVertex ? kShaderVertex : kShaderFragment;
    MetalRelease(m_Function);
    if (MetalLibrary* library = CompileMetalLibrary(device, text, length))
    {
        m_Function = library->newFunctionWithName(kMetalProgramEntryPoint);
        if (m_Function == nullptr)
            ConsolePrintf("Metal: Failed to get shader entry point '%s'\n", kMetalProgramEntryPoint);
        library->release();
    }
    // Without a function the shader system treats the sub-program as unsupported.
    m_NotSupported = m_Function == nullptr;
    return m_Function != nullptr;
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters* parameters, const uint8_t* prepared)
{
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        if (parameters != nullptr && prepared != nullptr)
            device->ApplyProgramConstants(*this, *parameters, prepared);
}

GpuProgram* CreateGpuProgramMetal(int32_t programType, const char* source, CreateGpuProgramOutput&)
{
    MetalDevice* device = GetMetalContext().device;
    if (device == nullptr || (programType != kGpuProgramTypeMetalVertex && programType != kGpuProgramTypeMetalFragment))
        return nullptr;
    GpuProgramMetal* program = VEXEL_NEW(GpuProgramMetal, kMemGfxDevice, nullptr, nullptr);
    program->CreateFromSource(*device, programType, source, source != nullptr ? std::strlen(source) : 0);
    return program;
}

bool WriteConstantMetal(uint8_t* block, uint32_t blockSize, const GpuProgramParameters::ValueParameter& p, const float* value)
{
    const bool vector = !p.isMatrix && p.arraySize <= 1;
    const int32_t components = vector ? (p.columnCount >= 1 && p.columnCount <= 4 ? p.columnCount : 4) : 16;
    const uint32_t size = ValueSize(p, components);
    if (block == nullptr || p.index < 0 || uint64_t(p.index) + size > blockSize)
        return false;
    uint8_t* at = block + p.index;
    switch (p.dataType)
    {
        case kShaderParamInt:
            for (int32_t i = 0; i < components; ++i)
                Put(at + 4 * i, ToInt32(value[i]));
            break;
        case kShaderParamBool:
            for (int32_t i = 0; i < components; ++i)
                at[i] = value[i] != 0.0f ? 1 : 0;
            break;
        case kShaderParamHalf:
            for (int32_t i = 0; i < components; ++i)
                Put(at + 2 * i, FloatToHalf(value[i]));
            break;
        case kShaderParamShort:
            // A vector component keeps the low 16 bits of its signed value (-1 gives 0xFFFF); a
            // matrix component those of its unsigned, saturated value (-1 gives 0).
            for (int32_t i = 0; i < components; ++i)
                Put(at + 2 * i, vector ? uint16_t(uint32_t(ToInt32(value[i]))) : uint16_t(ToUInt32(value[i])));
            break;
        default: std::memcpy(at, value, size); break;
    }
    return true;
}

const uint8_t* ApplyConstantsMetal(const GpuProgramParameters& parameters, const uint8_t* stream, uint8_t* block,
                                   uint32_t blockSize, GfxDevice& device, ShaderStage stage)
{
    const GpuProgramParameters::ConstantBufferList& buffers = parameters.GetConstantBuffers();
    const size_t groups = 1 + buffers.size();
    for (size_t g = 0; g < groups; ++g)
    {
        const dynamic_array<GpuProgramParameters::ValueParameter>& group = g == 0 ? parameters.GetValueParams() : buffers[g - 1].values;
        for (;;)
        {
            int32_t index;
            std::memcpy(&index, stream, 4);
            stream += 4;
            if (index < 0)
                break;
            if (size_t(index) >= group.size())
            {
                // A stream of another program: nothing after this can be read safely.
                ErrorString(FormatString("Metal: constants name parameter %d of a group of %zu", index, group.size()).c_str());
                return stream;
            }
            const GpuProgramParameters::ValueParameter& p = group[size_t(index)];
            // Only the first constant buffer is the stage's block.
            if (g == 1)
            {
                float value[16];
                std::memcpy(value, stream, StreamValueBytes(p));
                WriteConstantMetal(block, blockSize, p, value);
            }
            stream += StreamValueBytes(p);
        }
    }
    stream = BindPreparedTextures(stream, device, stage);
    // The buffer entries (parameter index, buffer id) up to the closing -1 are not Metal's.
    for (;;)
    {
        int32_t word;
        std::memcpy(&word, stream, 4);
        stream += 4;
        if (word < 0)
            break;
        stream += 4;
    }
    return stream;
}
