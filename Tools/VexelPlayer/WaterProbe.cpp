#include "Tools/VexelPlayer/WaterProbe.h"
#include <cstdio>
#include <map>
#include <string>
#include "Game/Effects/Water/ReflectiveWater.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Tools/ContentBuilder/WaterSceneContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_WaterProbe_Class;
    // The renders of the box since the last Update, by camera name; one probe per run.
    std::map<std::string, int32_t> s_Renders;

    void WaterProbe_OnWillRenderObject(MonoBehaviour_Instance*, const MethodRecord*)
    {
        Camera* camera = GetRenderManager().GetCurrentCamera();
        ++s_Renders[camera != nullptr && camera->GetGameObjectPtr() != nullptr ? camera->GetGameObject().GetName() : ""];
    }

    // The target texture of the live camera whose game object's name starts with the prefix.
    RenderTexture* TargetOfCameraNamed(const std::string& prefix)
    {
        dynamic_array<Object*> cameras(kMemTempAlloc);
        Object::FindAllDerivedObjects(Camera::kClassID, cameras, false);
        for (Object* object : cameras)
        {
            Camera* camera = static_cast<Camera*>(object);
            if (camera->GetGameObjectPtr() != nullptr && std::string(camera->GetGameObject().GetName()).rfind(prefix, 0) == 0)
                return dynamic_pptr_cast<RenderTexture>(IDToPointer(camera->GetTargetTextureID()));
        }
        return nullptr;
    }

    void LogReflection()
    {
        RenderTexture* target = TargetOfCameraNamed(kWaterReflectionCameraName);
        if (target == nullptr)
        {
            ErrorString("Driven.WaterProbe: the water has no reflection camera with a target texture");
            return;
        }
        const int32_t width = target->GetWidth(), height = target->GetHeight();
        Texture2D* read = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        read->SetDefaultValues();
        RenderTexture* previous = RenderTexture::GetActive();
        if (read->InitTexture(width, height, kTexFormatARGB32, 0) && read->GetTextureData() != nullptr)
        {
            RenderTexture::SetActive(target);
            read->ReadPixels(0, 0, 0, width, height, 0, 0, false, false);
            RenderTexture::SetActive(previous);
            // ARGB bytes, logged as RGBA.
            const uint8_t* texels = read->GetTextureData()->GetData().data();
            std::string line = std::string(WaterScene::kProbeLogPrefix) + FormatString("reflection %d %d ", width, height);
            for (int32_t i = 0; i < width * height; ++i)
                line += FormatString("%02x%02x%02x%02x", texels[i * 4 + 1], texels[i * 4 + 2], texels[i * 4 + 3], texels[i * 4]);
            // Straight to the output: a data line, not a message of the log.
            std::printf("%s\n", line.c_str());
        }
        else
            ErrorString("Driven.WaterProbe: no texture to read the reflection into");
        DestroyObjectHighLevel(read);
    }

    void WaterProbe_Update(MonoBehaviour_Instance*, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        std::string line = std::string(WaterScene::kProbeLogPrefix) + FormatString("frame %d renders ", frame - 1);
        for (const auto& [camera, count] : s_Renders)
            line += FormatString("%s=%d;", camera.c_str(), count);
        s_Renders.clear();
        std::printf("%s\n", line.c_str());
        if (frame == WaterScene::kReadbackFrame)
            LogReflection();
        std::fflush(stdout);
    }

    MethodRecord s_Methods[] = {MakeMethod<&WaterProbe_OnWillRenderObject>("OnWillRenderObject"), MakeMethod<&WaterProbe_Update>("Update")};
}

void DefineWaterProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_WaterProbe_Class, "Driven", "WaterProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Methods[0]).Method(s_Methods[1]);
}
