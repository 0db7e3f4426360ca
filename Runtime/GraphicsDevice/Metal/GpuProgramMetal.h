// A Metal GPU program of one stage: the function "xlatMtlMain" compiled from the Metal source of a
// type 23 (vertex) or 24 (fragment) sub-program, and the writing of its constants into the
// stage's block of the constant ring. Each program has a process-unique id, which unlike its
// address is never reused, so caches keyed by it cannot meet a later program.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

class MetalDevice;
class MetalFunction;
class MetalLibrary;
class GfxDevice;

enum { kGpuProgramKindMetal = 23 };
enum : int32_t { kGpuProgramTypeMetalVertex = 23, kGpuProgramTypeMetalFragment = 24 };

class GpuProgramMetal : public GpuProgram
{
public:
    // A program of the given stage around a function (held strongly); without a function it is
    // marked unsupported.
    GpuProgramMetal(MetalFunction* function, const char* debugName, ShaderStage stage = kShaderVertex);
    ~GpuProgramMetal() override;

    // Compiles the source of a program of type 23 or 24 on the device; false (and the program marked
    // failed) when the source does not compile or lacks the entry point.
    bool CreateFromSource(MetalDevice& device, int32_t programType, const char* text, size_t length);

    // Applies the program's part of a prepared parameter stream to the device it is bound on.
    void ApplyGpuProgram(const GpuProgramParameters* parameters, const uint8_t* prepared) override;

    MetalFunction* GetFunction() const { return m_Function; }
    ShaderStage GetStage() const { return m_Stage; }
    uint64_t GetProgramId() const { return m_ProgramId; }
    const std::string& GetDebugName() const { return m_DebugName; }
    void SetDebugName(const char* name) { m_DebugName = name != nullptr ? name : ""; }

private:
    MetalFunction* m_Function;
    ShaderStage m_Stage;
    uint64_t m_ProgramId;
    std::string m_DebugName;
};

// The entry point every translated Metal program has.
extern const char* const kMetalProgramEntryPoint;

// Compiles Metal source on the device. Errors and warnings print their description and failure
// reason, then the whole source; the library, if any, is returned even then.
MetalLibrary* CompileMetalLibrary(MetalDevice& device, const char* text, size_t length);

// The program factory's Metal creator (types 23 and 24 on the Metal device): a program with or
// without a function; null only without a Metal device.
GpuProgram* CreateGpuProgramMetal(int32_t programType, const char* source, CreateGpuProgramOutput& output);

// Writes one parameter's value (4 floats for a vector, 16 for anything else) into a constant block
// of `blockSize` bytes at the parameter's offset, in the parameter's type: float, int and 16-bit
// integer components truncated toward zero (saturating; a 16-bit matrix saturates as unsigned), bool
// as 1 for non-zero, half by the truncating table conversion. False, writing nothing, when the value
// would not fit inside the block.
bool WriteConstantMetal(uint8_t* block, uint32_t blockSize, const GpuProgramParameters::ValueParameter& parameter,
                        const float* value);

// Walks a prepared stream: the values of constant buffer 0 go into the block, the others are
// skipped, and the texture section is bound on the stage. Returns the position behind the stream.
const uint8_t* ApplyConstantsMetal(const GpuProgramParameters& parameters, const uint8_t* stream, uint8_t* block,
                                   uint32_t blockSize, GfxDevice& device, ShaderStage stage);
