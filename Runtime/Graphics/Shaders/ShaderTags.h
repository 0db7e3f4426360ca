// Shader tags: the process-wide registry that interns tag names and values case-insensitively,
// the render queue texts and the pass light modes they select.
#pragma once
#include <cstdint>

// Fixed ids, registered first.
enum ShaderTagId : int32_t
{
    kShaderTagLightMode = 0,
    kShaderTagShadowCaster = 1,
    kShaderTagShadowCollector = 2,
    kShaderTagVertex = 3,
    kShaderTagVertexLM = 4,
    kShaderTagVertexLMRGBM = 5,
    kShaderTagTrue = 6,
    kShaderTagQueue = 7,
    kShaderTagRequireOptions = 8,
    kShaderTagForceNoShadowCasting = 9,
    kShaderTagIgnoreProjector = 10,
    kShaderTagShadowSupport = 11
};

enum ShaderLightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrepassBase,
    kLightModePrepassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeDeferred,
    kLightModeMeta,
    kLightModeCount
};

enum RenderPathGroup : int32_t
{
    kRenderPathVertex = 0,
    kRenderPathVertexLightmapped = 1,
    kRenderPathForward = 2,
    kRenderPathPrepass = 3,
    kRenderPathDeferred = 4,
    kRenderPathNone = 5,
    kRenderPathGroupCount = 5
};

// Shader texts compare ASCII letters without case; other bytes as they are.
inline char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
inline char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }
bool EqualsIgnoreCaseAscii(const char* a, const char* b);

const char* GetLightModeName(int32_t lightMode);
// The render path group of a light mode (kRenderPathNone for the unlit modes).
RenderPathGroup GetRenderPathGroup(int32_t lightMode);

void InitShaderTagIDs();
void CleanupShaderTagIDs();
// The id of a text, registering it when new (ASCII case is ignored).
int32_t GetShaderTagID(const char* text);
// The registered text of an id, or "<unknown tag>".
const char* GetShaderTagName(int32_t id);
// The id of a replacement tag name (GetShaderTagID); -1 for a null or empty name.
inline int32_t GetReplacementTagID(const char* tag) { return tag != nullptr && tag[0] != '\0' ? GetShaderTagID(tag) : -1; }

// "Geometry+1" 2001, "Transparent-100" 2900; false for texts no queue name begins.
bool ParseRenderQueue(const char* text, int32_t& queue);
