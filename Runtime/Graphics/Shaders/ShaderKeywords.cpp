#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

namespace
{
struct KeywordNameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
typedef std::map<const char*, int32_t, KeywordNameLess, StlLabelAllocator<std::pair<const char* const, int32_t>, kMemShader>>
    KeywordMap;

KeywordMap* g_Keywords = nullptr;

const char* const kBuiltinKeywords[] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_COMBINED",
    "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2",
    "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON", "ENABLE_LOD_FADE", "VEXEL_HDR_ON",
    "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE", "ETC1_EXTERNAL_ALPHA"};
}

void ShaderKeywordMap::Initialize()
{
    if (g_Keywords != nullptr)
        return;
    g_Keywords = VEXEL_NEW(KeywordMap, kMemShader);
    for (const char* name : kBuiltinKeywords)
        Create(name);
}

void ShaderKeywordMap::Cleanup()
{
    if (g_Keywords == nullptr)
        return;
    for (const auto& entry : *g_Keywords)
        VEXEL_FREE(kMemShader, const_cast<char*>(entry.first));
    VEXEL_DELETE(g_Keywords, kMemShader);
    g_Keywords = nullptr;
}

int32_t ShaderKeywordMap::Create(const char* name)
{
    if (g_Keywords == nullptr)
        Initialize();
    auto found = g_Keywords->find(name);
    if (found != g_Keywords->end())
        return found->second;
    if (g_Keywords->size() >= size_t(kMaxShaderKeywords))
    {
        char head[256];
        std::snprintf(head, sizeof(head), "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.",
                      int(kMaxShaderKeywords), name);
        std::string message = head;
        message += "\nYou will have to delete some shaders or make them use less keywords.\nKeywords used in project now:";
        for (const auto& entry : *g_Keywords)
        {
            message += ' ';
            message += entry.first;
        }
        LogMessageOnce(message, kLogModeError, 0);
        return -1;
    }
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(VEXEL_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    const int32_t index = int32_t(g_Keywords->size());
    g_Keywords->emplace(copy, index);
    return index;
}

const char* ShaderKeywordMap::GetName(int32_t index)
{
    if (g_Keywords == nullptr)
        Initialize();
    for (const auto& entry : *g_Keywords)
        if (entry.second == index)
            return entry.first;
    return "";
}

void ShaderKeywordSet::FromString(const char* text)
{
    Clear();
    if (text == nullptr)
        return;
    // The names are cut apart in a scratch copy: on the stack for ordinary texts.
    const size_t length = std::strlen(text);
    const size_t scratchSize = length + 16;
    char stackScratch[2000];
    char* scratch = scratchSize <= sizeof(stackScratch)
                        ? stackScratch
                        : static_cast<char*>(AllocateWithLabel(scratchSize, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    std::memcpy(scratch, text, length + 1);
    for (char* name = scratch;;)
    {
        char* space = std::strchr(name, ' ');
        if (space != nullptr)
            *space = '\0';
        if (*name != '\0')
            Enable(ShaderKeywordMap::Create(name));
        if (space == nullptr)
            break;
        name = space + 1;
    }
    if (scratch != stackScratch)
        FreeWithLabel(scratch, kMemTempAlloc);
}

std::vector<std::string> ShaderKeywordSet::GetNames() const
{
    std::vector<std::string> names;
    names.reserve(size_t(Count()));
    for (int32_t i = 0; i < kMaxShaderKeywords; ++i)
        if (IsEnabled(i))
            names.push_back(ShaderKeywordMap::GetName(i));
    std::sort(names.begin(), names.end());
    return names;
}

std::string ShaderKeywordSet::ToString() const
{
    const std::vector<std::string> names = GetNames();
    size_t length = 0;
    for (const std::string& name : names)
        length += name.size() + 1;
    std::string text;
    text.reserve(length);
    for (const std::string& name : names)
    {
        if (!text.empty())
            text += ' ';
        text += name;
    }
    return text;
}
