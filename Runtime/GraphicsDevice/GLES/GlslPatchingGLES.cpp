#include "Runtime/GraphicsDevice/GLES/GlslPatchingGLES.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"

namespace
{
std::string Trim(const std::string& text)
{
    const char* const kSpace = " \n\t";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}

GlslStageTextsGLES SplitGlslStagesGLES(const std::string& source)
{
    std::string remainder;
    std::string vertex = ExtractDefineBlock(source, "VERTEX", &remainder);
    std::string rest;
    std::string fragment = ExtractDefineBlock(remainder, "FRAGMENT", &rest);
    remainder.swap(rest);
    rest.clear();
    std::string geometry = ExtractDefineBlock(remainder, "GEOMETRY", &rest);
    remainder.swap(rest);
    rest.clear();
    std::string domain = ExtractDefineBlock(remainder, "DOMAIN", &rest);
    remainder.swap(rest);
    rest.clear();
    std::string hull = ExtractDefineBlock(remainder, "HULL", &rest);
    const std::string& shared = rest;

    GlslStageTextsGLES texts;
    texts.vertex = Trim(shared + vertex);
    texts.fragment = Trim(shared + fragment);
    texts.geometry = Trim(geometry.size() > 2 ? shared + geometry : geometry);
    texts.domain = Trim(domain.size() > 2 ? shared + domain : domain);
    texts.hull = Trim(hull.size() > 2 ? shared + hull : hull);
    return texts;
}

void SplitGlslHeaderGLES(const std::string& text, std::string& header, std::string& body)
{
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        if (IsSpace(c))
            ++i;
        else if (c == '#')
        {
            const size_t end = text.find_first_of("\n\r", i);
            i = end == std::string::npos ? text.size() : end;
        }
        else
            break;
    }
    header = text.substr(0, i);
    body = text.substr(i);
}

std::string PatchGlslAdrenoGLES(const std::string& text, bool isAdreno)
{
    if (!isAdreno)
        return text;
    std::string header, body;
    SplitGlslHeaderGLES(text, header, body);
    return header + "#define VEXEL_ADRENO_ES3 1\n" + body;
}

bool PatchTextureCubeLodGLES(std::string& text)
{
    if (text.find("textureCubeLodEXT") == std::string::npos && text.find("textureCubeGradEXT") == std::string::npos)
        return false;
    ConsolePrintf("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
    ConsolePrintf("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
    ConsolePrintf("replacing textureCubeLodEXT->textureCubeLod and textureCubeGradEXT->textureCubeGradARB as a workaround.\n");
    const std::string kCube = "textureCube";
    for (size_t at = text.find(kCube); at != std::string::npos; at = text.find(kCube, at + kCube.size()))
    {
        const size_t tail = at + kCube.size();
        if (text.compare(tail, 6, "LodEXT") == 0)
            text.replace(tail + 3, 3, "   ");
        else if (text.compare(tail, 7, "GradEXT") == 0)
            text.replace(tail + 4, 3, "ARB");
    }
    return true;
}

std::string PatchGlslFragmentGLES(const std::string& text, int32_t level, bool hasHighPrecisionFragment, bool isAdreno,
                                  bool cubeLodWorkaround)
{
    std::string result = text;
    if (IsGLESLevel(level))
    {
        if (result.find("precision highp float") == std::string::npos &&
            result.find("precision mediump float") == std::string::npos)
        {
            std::string header, body;
            SplitGlslHeaderGLES(result, header, body);
            result = header + (hasHighPrecisionFragment ? "precision highp float;\n" : "precision mediump float;\n") + body;
        }
        result = PatchGlslAdrenoGLES(result, isAdreno);
    }
    if (cubeLodWorkaround)
        PatchTextureCubeLodGLES(result);
    return result;
}
