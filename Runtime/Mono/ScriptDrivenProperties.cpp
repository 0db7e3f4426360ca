#include "Runtime/Mono/ScriptDrivenProperties.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/RectTransform.h"

void SendReapplyDrivenPropertiesToScripts(RectTransform& transform)
{
    if (GetManagerFromContext(kMonoManager) == nullptr)
        return;
    if (ScriptingMethodPtr method = GetCommonScriptingClasses().rectTransform_SendReapplyDrivenProperties)
        InvokeStaticWithEngineObject(method, &transform);
}

void InstallScriptDrivenProperties() { SetRectTransformReapplyHook(&SendReapplyDrivenPropertiesToScripts); }

void UninstallScriptDrivenProperties()
{
    if (GetRectTransformReapplyHook() == &SendReapplyDrivenPropertiesToScripts)
        SetRectTransformReapplyHook(nullptr);
}
