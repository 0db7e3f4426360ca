#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include "Runtime/Camera/ProjectorScriptBindings.h"
#include "Runtime/Camera/QualitySettingsBindings.h"
#include "Runtime/Camera/Services/GLMatrixBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"

void RegisterCameraInternalCalls()
{
    VEXEL_CAMERA_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL)
}
