#include "Runtime/Camera/CameraSuperSampling.h"
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
    struct SavedCameraViewport
    {
        InstanceID camera;
        Rectf viewport;
    };
    // Main thread only; lives for one capture.
    std::vector<SavedCameraViewport> s_Saved;
}

void BeginCameraSuperSampling()
{
    s_Saved.clear();
    if (RenderManager* manager = GetRenderManagerPtr())
        for (InstanceID id : manager->GetOnscreenCameras())
            if (Camera* camera = PPtr<Camera>(id).Get())
                s_Saved.push_back(SavedCameraViewport{id, camera->GetNormalizedViewportRect()});
}

void OffsetCamerasForSubFrame(int32_t row, int32_t column, int32_t superSize)
{
    if (superSize <= 0)
        return;
    for (const SavedCameraViewport& saved : s_Saved)
    {
        Camera* camera = PPtr<Camera>(saved.camera).Get();
        if (camera == nullptr)
            continue;
        camera->ResetProjectionMatrix();
        Matrix4x4f projection = camera->GetProjectionMatrix();
        const Rectf viewport = camera->GetScreenViewportRect();
        if (viewport.width <= 0.0f || viewport.height <= 0.0f)
            continue;
        const float dx = (float(column) / float(superSize) - 0.5f) / (viewport.width * 0.5f);
        const float dy = (float(row) / float(superSize) - 0.5f) / (viewport.height * 0.5f);
        if (camera->GetOrthographic())
        {
            projection.Get(0, 3) -= dx;
            projection.Get(1, 3) -= dy;
        }
        else
        {
            projection.Get(0, 2) += dx;
            projection.Get(1, 2) += dy;
        }
        camera->SetProjectionMatrix(projection);
    }
}

void EndCameraSuperSampling()
{
    for (const SavedCameraViewport& saved : s_Saved)
    {
        if (Camera* camera = PPtr<Camera>(saved.camera).Get())
        {
            camera->SetNormalizedViewportRect(saved.viewport);
            camera->ResetProjectionMatrix();
        }
    }
    s_Saved.clear();
}

void RenderDisplayCameras(int32_t displayIndex)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderCameras(displayIndex);
}
