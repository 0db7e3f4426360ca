// The GI kit's inputs from the scene: the environment capture, a system's material refresh, its
// albedo update and a renderer's emission. Their capture and transfer come with the GI inputs;
// until then each call is recorded here and answers as described, so the runtime manager's steps
// around them run.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Hash/Hash128.h"
#include "Runtime/Foundation/Math/Color.h"

struct RadiosityData;

struct GIInputCalls
{
    int32_t environmentCaptures = 0;
    int32_t materialRefreshes = 0;
    int32_t albedoIssues = 0;
    int32_t emissionSets = 0;
    Hash128 lastSystem;
    ColorRGBA lastEmission;
};
GIInputCalls& GetGIInputCalls();

// Recorded; false: nothing captured (the kit environment is cleared).
bool CaptureGIEnvironment(float* buffer, int32_t resolution);
// Recorded; true.
bool RefreshGISystemMaterials(const Hash128& systemGuid, RadiosityData* data);
// True when the system's data can make its material buffers; recorded.
bool IssueGIAlbedoUpdate(const Hash128& systemGuid, RadiosityData* data);
// Recorded; true.
bool SetGIRendererEmission(const Hash128& instanceHash, const Hash128& systemGuid, RadiosityData* data, const ColorRGBA& emission);
