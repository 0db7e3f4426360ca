#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"

namespace
{
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i)
        {
            const char x = ToLowerAscii(a[i]), y = ToLowerAscii(b[i]);
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

struct TagRegistry
{
    std::map<std::string, int32_t, CaseInsensitiveLess,
             StlLabelAllocator<std::pair<const std::string, int32_t>, kMemShader>> ids;
    std::vector<const std::string*> names;
};
TagRegistry* g_Tags = nullptr;

const char* const kFixedTags[] = {"LIGHTMODE", "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex", "VertexLM",
                                  "VertexLMRGBM", "true", "QUEUE", "REQUIREOPTIONS", "FORCENOSHADOWCASTING",
                                  "IGNOREPROJECTOR", "SHADOWSUPPORT"};

const char* const kLightModeNames[kLightModeCount] = {
    "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE", "FORWARDADD", "PREPASSBASE", "PREPASSFINAL",
    "SHADOWCASTER", "SHADOWCOLLECTOR", "DEFERRED", "META"};

const RenderPathGroup kLightModeGroups[kLightModeCount] = {
    kRenderPathNone, kRenderPathVertex, kRenderPathVertexLightmapped, kRenderPathVertexLightmapped,
    kRenderPathForward, kRenderPathForward, kRenderPathPrepass, kRenderPathPrepass, kRenderPathNone,
    kRenderPathNone, kRenderPathDeferred, kRenderPathNone};

struct QueueName { const char* name; int32_t queue; };
const QueueName kQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};
}

bool EqualsIgnoreCaseAscii(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (ToLowerAscii(*a) != ToLowerAscii(*b))
            return false;
    return *a == *b;
}

const char* GetLightModeName(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeNames[lightMode] : "";
}

RenderPathGroup GetRenderPathGroup(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? kLightModeGroups[lightMode] : kRenderPathNone;
}

void InitShaderTagIDs()
{
    if (g_Tags != nullptr)
        return;
    g_Tags = VEXEL_NEW(TagRegistry, kMemShader);
    for (const char* text : kFixedTags)
        GetShaderTagID(text);
}

void CleanupShaderTagIDs()
{
    if (g_Tags == nullptr)
        return;
    VEXEL_DELETE(g_Tags, kMemShader);
    g_Tags = nullptr;
}

int32_t GetShaderTagID(const char* text)
{
    if (g_Tags == nullptr)
        InitShaderTagIDs();
    auto found = g_Tags->ids.find(text);
    if (found != g_Tags->ids.end())
        return found->second;
    const int32_t id = int32_t(g_Tags->names.size());
    auto inserted = g_Tags->ids.emplace(text, id).first;
    g_Tags->names.push_back(&inserted->first);
    return id;
}

const char* GetShaderTagName(int32_t id)
{
    if (g_Tags == nullptr || id < 0 || size_t(id) >= g_Tags->names.size())
        return "<unknown tag>";
    return g_Tags->names[size_t(id)]->c_str();
}

bool ParseRenderQueue(const char* text, int32_t& queue)
{
    std::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    for (const QueueName& entry : kQueues)
    {
        const size_t length = std::char_traits<char>::length(entry.name);
        if (upper.size() < length || upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.queue;
            return true;
        }
        const char* rest = upper.c_str() + length;
        char* end = nullptr;
        const long number = std::strtol(rest, &end, 10);
        if (end != rest)
        {
            queue = entry.queue + int32_t(number);
            return true;
        }
    }
    return false;
}
