#include "Tools/VexelPlayer/RenderCallbackScripts.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_InvertEffect_Class;
    ManagedClassRecord s_RenderObjectCounter_Class;

    struct InvertEffect_Instance : MonoBehaviour_Instance
    {
        Object_Instance* material;
    };

    int32_t FrameCount()
    {
        StaticConstructorGuard(&Time_Class);
        return VEXEL_ICALL(Time_get_frameCount)();
    }

    void Log(const std::string& line) { Debug_Log(nullptr, StringFromUtf8(line.c_str()), nullptr); }

    // The material is made on the first call, from the shader the script mapper names.
    void InvertEffect_OnRenderImage(InvertEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (self->material == nullptr)
        {
            Object_Instance* shader = Shader_Find(nullptr, StringFromUtf8("Hidden/InvertColors"), nullptr);
            NullCheck(shader);
            Object_Instance* material = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
            Material_ctor_Shader(material, shader, nullptr);
            self->material = material;
        }
        Graphics_Blit_Material(nullptr, source, destination, self->material, nullptr);
    }

    void RenderObjectCounter_OnRenderObject(MonoBehaviour_Instance*, const MethodRecord*)
    {
        Camera_Instance* camera = Camera_get_current(nullptr, nullptr);
        const EngineString name = camera != nullptr ? ScriptingStringToUtf8(Object_get_name(camera, nullptr)) : EngineString("none");
        Log(FormatString("Driven.RenderObjectCounter: frame %d, camera %s", FrameCount(), name.c_str()));
    }

    void RenderObjectCounter_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        if (FrameCount() != kRenderObjectCounterLastFrame + 1)
            return;
        GameObject_Instance* gameObject = Component_get_gameObject(self, nullptr);
        NullCheck(gameObject);
        GameObject_SetActive(gameObject, 0, nullptr);
        Log("Driven.RenderObjectCounter: inactive");
    }

    ManagedClassRecord* const s_ImageParameters[] = {&RenderTexture_Class, &RenderTexture_Class};
    MethodRecord s_RenderImage = WithParameterClasses(MakeMethod<&InvertEffect_OnRenderImage>("OnRenderImage"), s_ImageParameters);
    MethodRecord s_RenderObject = MakeMethod<&RenderObjectCounter_OnRenderObject>("OnRenderObject");
    MethodRecord s_CounterUpdate = MakeMethod<&RenderObjectCounter_Update>("Update");
}

void DefineRenderCallbackClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_InvertEffect_Class, "Driven", "InvertEffect", &MonoBehaviour_Class, sizeof(InvertEffect_Instance))
        .Field("material", offsetof(InvertEffect_Instance, material), kTypeClass, &Material_Class, kFieldAttrPrivate)
        .Method(s_RenderImage);
    ManagedClassBuilder(image, s_RenderObjectCounter_Class, "Driven", "RenderObjectCounter", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_RenderObject)
        .Method(s_CounterUpdate);
}
