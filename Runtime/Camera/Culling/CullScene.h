// The scene cull: renderer lists split into ranges over the job system, an output job that builds
// the visible renderers' records, and the callbacks after culling.
#pragma once
#include "Runtime/Camera/Culling/CullResults.h"

class IntermediateRenderers;
class RendererScene;

// Fills the camera-side fields of the parameters: planes, masks, layer distances, LOD camera data.
void SetupSceneCullingParameters(const Camera& camera, SceneCullingParameters& parameters);
// Points the five renderer lists at the scene, the frame's and the camera's intermediate renderers.
void SetRendererLists(RendererScene& scene, const IntermediateRenderers* cameraRenderers, SceneCullingParameters& parameters);
// Transposes the parameters' culling planes into their optimized form.
void PrepareOptimizedPlanes(SceneCullingParameters& parameters);
// Selects the LOD groups of the global manager for the camera into results.lodDataArray.
void PrepareLODData(const Camera& camera, float deltaTime, CullResults& results);

// Culls results.sceneCullingParameters' renderer lists; camera may be null (callbacks get null).
void CullScene(Camera* camera, CullResults& results);
