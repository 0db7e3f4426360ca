#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUISystemCopyBuffer.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

namespace
{
    class IMGUIModule : public IIMGUI
    {
    public:
        bool CallOnGUI(int d, ObjectGUIState& objectState, int layoutType, int skinMode, ScriptingMethodPtr method, int methodFlag,
                       InstanceID instanceID) override
        {
            (void)methodFlag;
            MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(::IDToPointer(instanceID));
            GUIState* statePointer = GetGUIState(d);
            if (behaviour == nullptr || statePointer == nullptr || method == nullptr)
                return false;
            ScriptingObject instance = behaviour->GetInstance();
            if (instance == nullptr)
                return false;
            GUIState& S = *statePointer;
            const IMGUIScriptingClasses& classes = GetIMGUIScriptingClasses();
            S.m_ClipState.Begin(S, S.GetEvent());
            S.BeginOnGUI(objectState);
            if (classes.guiUtility_BeginGUI != nullptr)
            {
                ScriptingInvocation begin(classes.guiUtility_BeginGUI);
                begin.Arguments().AddInt(skinMode);
                begin.Arguments().AddInt(instanceID);
                begin.Arguments().AddInt(layoutType);
                begin.objectInstanceIDContextForException = instanceID;
                begin.Invoke();
            }
            ScriptingInvocationNoArgs call(method);
            call.object = instance;
            call.objectInstanceIDContextForException = instanceID;
            call.logException = false;
            ScriptingExceptionPtr exception = nullptr;
            call.Invoke(&exception);
            if (exception != nullptr)
            {
                bool handled = false;
                if (classes.guiUtility_EndGUIFromException != nullptr)
                {
                    ScriptingInvocation end(classes.guiUtility_EndGUIFromException);
                    end.Arguments().AddObject(exception);
                    end.logException = false;
                    ScriptingExceptionPtr second = nullptr;
                    handled = end.InvokeBoolean(&second) && second == nullptr;
                }
                // The next event starts with only the top-level clip.
                S.m_ClipState.Clear();
                S.EndOnGUI();
                if (!handled)
                {
                    LogScriptingException(exception, instanceID, nullptr);
                    return false;
                }
                return S.GetEvent().type == InputEvent::kUsed;
            }
            if (classes.guiUtility_EndGUI != nullptr)
            {
                ScriptingInvocation end(classes.guiUtility_EndGUI);
                end.Arguments().AddInt(layoutType);
                end.objectInstanceIDContextForException = instanceID;
                end.Invoke();
            }
            S.EndOnGUI();
            S.m_ClipState.End(S, S.GetEvent());
            return S.GetEvent().type == InputEvent::kUsed;
        }

        void AddGUIBehaviour(ListNode<MonoBehaviour>& node) override
        {
            if (GUIManager* manager = GetGUIManager())
                manager->AddGUIBehaviour(node);
        }

        ScriptingClassPtr GetGUIStyleClass() override { return GetIMGUIScriptingClasses().guiStyle; }

        int GetGUITargetDisplayMask(ScriptingClassPtr scriptClass) override
        {
            ScriptingMethodPtr method = GetIMGUIScriptingClasses().guiTargetAttribute_GetGUITargetAttrValue;
            if (scriptClass == nullptr || method == nullptr)
                return 1;
            ScriptingInvocation invocation(method);
            invocation.Arguments().AddObject(ScriptingClassGetSystemType(scriptClass));
            invocation.Arguments().AddString("OnGUI");
            invocation.logException = false;
            ScriptingExceptionPtr exception = nullptr;
            const int32_t mask = invocation.InvokeInt(&exception);
            return exception != nullptr || mask == -1 ? 1 : mask;
        }
    };

    IMGUIModule* s_Module = nullptr;  // main thread only
}

void CreateIMGUIModule()
{
    if (s_Module == nullptr)
        s_Module = VEXEL_NEW(IMGUIModule, kMemInput);
    SetIIMGUI(s_Module);
    InitGUIManager();
    SetCameraGUILayerRender(&RenderCameraGUILayer);
}

void DestroyIMGUIModule()
{
    SetCameraGUILayerRender(nullptr);
    CleanupGUIManager();
    ClearGUISystemCopyBuffer();
    VEXEL_DELETE(s_Module, kMemInput);
    s_Module = nullptr;
    SetIIMGUI(nullptr);
}

void RegisterIMGUIModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&CreateIMGUIModule);
    callbacks.moduleStop.Register(&DestroyIMGUIModule);
}
