#include "Runtime/Player/PlayerGIViews.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Lighting/GI/GIDebugView.h"
#include "Runtime/Lighting/GI/GIInputs.h"

namespace
{
const GISkyDrawFunctions kSkyDraw = {&DrawSkyboxFace, &DrawSkyboxSphere};

void DrawGIDebugViewAfterCamera()
{
    if (GIDebugView::Exists())
        GIDebugView::Get().DrawAfterCamera();
}
}

void InstallRealtimeGIViews()
{
    SetGISkyDrawFunctions(&kSkyDraw);
    GIDebugView::Create();
    SetCameraGIDebugDraw(&DrawGIDebugViewAfterCamera);
}

void RemoveRealtimeGIViews()
{
    SetCameraGIDebugDraw(nullptr);
    GIDebugView::Destroy();
    SetGISkyDrawFunctions(nullptr);
}
