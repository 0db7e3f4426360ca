// The compiled code of one shader stage, the factory that creates it for the current device,
// and the preprocessing of combined shader sources.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GpuProgram
{
public:
    GpuProgram() : m_Kind(-1), m_NotSupported(false), m_Value(0) {}
    virtual ~GpuProgram() {}
    virtual void ApplyGpuProgram(const GpuProgramParameters* parameters, const uint8_t* prepared) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int32_t GetKind() const { return m_Kind; }

protected:
    int32_t m_Kind;
    bool m_NotSupported;
    uint32_t m_Value;
};

// Filled while a program is built; owned by the shader sub-program.
struct CreateGpuProgramOutput
{
    GpuProgramParameters* parameters = nullptr;
    ChannelAssigns* channels = nullptr;
};

// Back ends register how they build a program of a flavour (OpenGL ES 2-8, Metal 23-24).
typedef GpuProgram* (*GpuProgramCreator)(int32_t flavour, const char* source, CreateGpuProgramOutput& output);
void SetGLESGpuProgramCreator(GpuProgramCreator creator);
void SetMetalGpuProgramCreator(GpuProgramCreator creator);

GpuProgram* CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output);
bool IsUnsupportedGpuProgramType(int32_t programType);

bool IsArrayUniformName(const char* name, int32_t nameLength, int32_t arraySize, bool& endsWithIndexZero);

// The text of every "#ifdef <name>" ... "#endif" block of the source; the rest goes to the remainder.
std::string ExtractDefineBlock(const std::string& source, const char* defineName, std::string* remainder);
