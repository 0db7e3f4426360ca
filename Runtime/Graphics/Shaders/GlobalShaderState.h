// The one process-wide shader state every pass reads beside its material: the global keywords, the
// global property sheet and the flag that allows passes to set stencil state. Created and destroyed
// through the static callback registry.
#pragma once
#include <cstdint>
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"

struct GlobalShaderState
{
    uint32_t stateWord = 0;
    ShaderKeywordSet keywords;
    ShaderPropertySheet properties{kMemShader};
    // Cleared by the legacy-deferred loop during part of its work: passes then set only the
    // stencil reference.
    uint8_t stencilAllowed = 1;

    // Copies everything but the stencil flag (render work handed to jobs takes such a copy).
    void CopyFrom(const GlobalShaderState& source);
};

// What a pass application reads: the current keywords, the global sheet and the stencil flag.
typedef GlobalShaderState ShaderStateContext;

// The process-wide state; null before the static callbacks ran and after their cleanup.
GlobalShaderState* GetGlobalShaderState();
