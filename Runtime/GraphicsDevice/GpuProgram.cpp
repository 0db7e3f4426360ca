#include "Runtime/GraphicsDevice/GpuProgram.h"
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
GpuProgramCreator g_GLESCreator = nullptr;
GpuProgramCreator g_MetalCreator = nullptr;

bool IsGLESRenderer(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

// Native context levels of the OpenGL ES flavours 2 to 8.
bool LevelInRange(int32_t type, int32_t level)
{
    switch (type)
    {
        case 2: return level == 4;
        case 3: return level >= 3 && level <= 4;
        case 4: return level >= 2 && level <= 4;
        case 5: return level >= 1 && level <= 4;
        case 6: return level >= 6 && level <= 13;
        case 7: return level >= 9 && level <= 13;
        case 8: return level >= 11 && level <= 13;
        default: return false;
    }
}

bool CompatibilityAllows(int32_t type, const GraphicsCapsGLES& gles)
{
    switch (type)
    {
        case 2:
        case 3: return gles.hasES31Compatibility;
        case 4: return gles.hasES3Compatibility;
        case 5: return gles.hasES2Compatibility;
        default: return false;
    }
}

int32_t CurrentRenderer(GfxDevice* device)
{
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}
}

void SetGLESGpuProgramCreator(GpuProgramCreator creator) { g_GLESCreator = creator; }
void SetMetalGpuProgramCreator(GpuProgramCreator creator) { g_MetalCreator = creator; }

GpuProgram* CreateGpuProgram(int32_t programType, const char* source, CreateGpuProgramOutput& output)
{
    const int32_t renderer = CurrentRenderer(GetRealGfxDevice());
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (programType >= 2 && programType <= 8)
    {
        if (!IsGLESRenderer(renderer))
            return nullptr;
        if (!LevelInRange(programType, gles.featureLevel) && !CompatibilityAllows(programType, gles))
            return nullptr;
        return g_GLESCreator != nullptr ? g_GLESCreator(programType, source, output) : nullptr;
    }
    if (programType == 23 || programType == 24)
    {
        if (renderer != kGfxRendererMetal)
            return nullptr;
        return g_MetalCreator != nullptr ? g_MetalCreator(programType, source, output) : nullptr;
    }
    if (programType == 1 || (programType >= 9 && programType <= 22))
        return nullptr;
    ErrorString("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled shader asset from an old Vexel version.");
    return nullptr;
}

bool IsUnsupportedGpuProgramType(int32_t programType)
{
    const int32_t renderer = CurrentRenderer(GetGfxDevice());
    if (renderer == kGfxRendererNone)
        return false;
    if (programType == 23 || programType == 24)
        return renderer != kGfxRendererMetal;
    if (programType == 1 || (programType >= 9 && programType <= 22))
        return true;
    if (programType >= 2 && programType <= 8)
        return !(IsGLESRenderer(renderer) && LevelInRange(programType, GetGraphicsCaps().gles.featureLevel));
    return false;
}

bool IsArrayUniformName(const char* name, int32_t nameLength, int32_t arraySize, bool& endsWithIndexZero)
{
    endsWithIndexZero = nameLength >= 4 && name != nullptr && std::strncmp(name + nameLength - 3, "[0]", 3) == 0;
    return endsWithIndexZero || arraySize > 1;
}

std::string ExtractDefineBlock(const std::string& source, const char* defineName, std::string* remainder)
{
    std::string result;
    const std::string opening = std::string("#ifdef ") + defineName;
    size_t searchFrom = 0;
    size_t restStart = 0;
    bool found = false;
    for (;;)
    {
        size_t match = source.find(opening, searchFrom);
        if (match == std::string::npos)
            break;
        size_t bodyStart = match + opening.size();
        if (bodyStart < source.size())
        {
            char next = source[bodyStart];
            if (next != ' ' && (next < '\t' || next > '\r'))
            {
                searchFrom = bodyStart;
                continue;
            }
        }
        // Find the matching #endif, counting every #if-directive in between.
        int nesting = 1;
        size_t cursor = bodyStart;
        size_t endif = std::string::npos;
        while (nesting > 0)
        {
            size_t nextEndif = source.find("#endif", cursor);
            if (nextEndif == std::string::npos)
                break;
            size_t nextIf = source.find("#if", cursor);
            if (nextIf != std::string::npos && nextIf < nextEndif)
            {
                ++nesting;
                cursor = nextIf + 3;
                continue;
            }
            if (--nesting == 0)
                endif = nextEndif;
            cursor = nextEndif + 6;
        }
        if (endif == std::string::npos)
            break;
        result.append(source, bodyStart, endif - bodyStart);
        if (remainder != nullptr && match > restStart)
            remainder->append(source, restStart, match - restStart);
        found = true;
        // The remainder resumes after the "#endif" and the character that follows it.
        restStart = std::min(source.size(), endif + 7);
        searchFrom = endif + 6;
    }
    if (remainder != nullptr)
    {
        if (!found)
            *remainder = source;
        else if (restStart < source.size())
            remainder->append(source, restStart, std::string::npos);
    }
    return result;
}
