#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
RuntimeStatic<GlobalShaderState> gGlobalShaderState(kMemShader, 16, "Shaders", "GlobalShaderState",
                                                    kRuntimeStaticCreateOnInit, -1);
}

void GlobalShaderState::CopyFrom(const GlobalShaderState& source)
{
    stateWord = source.stateWord;
    keywords = source.keywords;
    properties.CopyFrom(source.properties);
}

GlobalShaderState* GetGlobalShaderState() { return gGlobalShaderState.Get(); }
