#include "Tools/VexelPlayer/GIProbe.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDebugView.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Transforms/Transform.h"
#include "Tools/ContentBuilder/GISceneContent.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_GIProbe_Class;
    // The texels logged last; one probe per run.
    std::vector<uint32_t> s_LastLogged;

    // The named light off (intensity 0); nothing when it is gone.
    void TurnOff(const char* lightName)
    {
        GameObject_Instance* light = GameObject_Find(nullptr, StringFromUtf8(lightName), nullptr);
        Component_Instance* component = light != nullptr ? GameObject_GetComponentByName(light, StringFromUtf8("Light"), nullptr) : nullptr;
        if (component != nullptr)
            Light_set_intensity(static_cast<Light_Instance*>(static_cast<ManagedObjectHeader*>(component)), 0.0f, nullptr);
    }

    void GIProbe_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const int32_t frame = VEXEL_ICALL(Time_get_frameCount)();
        // Without the sky the ambient is the render settings' flat sky colour.
        if (frame == GIScene::kFlatAmbientFrame)
            VEXEL_ICALL(RenderSettings_set_skybox)(nullptr);
        // The debug view shows the wall's system from now on.
        if (frame == GIScene::kDebugViewFrame && GIDebugView::Exists())
            GIDebugView::Get().Step(GIScene::kWallSurface);
        if (frame == GIScene::kDarkFrame)
        {
            TurnOff(GIScene::kPointLightName);
            TurnOff(GIScene::kDirectionalLightName);
            Color black{0.0f, 0.0f, 0.0f, 1.0f};
            VEXEL_ICALL(RenderSettings_INTERNAL_set_ambientSkyColor)(&black);
        }
        if (frame == GIScene::kMoveFrameCount)
        {
            Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
            NullCheck(transform);
            const Vector3f& moved = GIScene::kPointMoved;
            Transform_set_position(transform, Vector3{moved.x, moved.y, moved.z}, nullptr);
        }
        EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
        if (frame == GIScene::kAlbedoFetchFrame && manager != nullptr)
            if (Texture2D* albedo = manager->FetchDebugTexture(GIScene::InputSystemHash(), 1))
            {
                const dynamic_array<uint8_t>& bytes = albedo->GetTextureData()->GetData();
                const size_t texelBytes = std::min(bytes.size(), size_t(albedo->GetStoredWidth()) * size_t(albedo->GetStoredHeight()) * 4);
                std::string line = std::string(GIScene::kAlbedoLogPrefix) + FormatString("%d ", frame);
                for (size_t i = 0; i + 4 <= texelBytes; i += 4)
                {
                    uint32_t texel;
                    std::memcpy(&texel, &bytes[i], 4);
                    line += FormatString("%08x", texel);
                }
                std::printf("%s %s\n", line.c_str(), albedo->GetName());
                std::fflush(stdout);
                Object::DeleteObject(albedo);
            }
        Texture2D* atlas = manager != nullptr ? manager->GetAtlasTexture(GIScene::DataKey(), 0) : nullptr;
        const SharedTextureData* data = atlas != nullptr ? atlas->GetTextureData() : nullptr;
        const size_t texels = size_t(GIScene::kAtlasSize) * size_t(GIScene::kAtlasSize);
        if (data == nullptr || data->GetData().size() < texels * 4)
            return;
        std::vector<uint32_t> current(texels);
        std::memcpy(current.data(), data->GetData().data(), texels * 4);
        if (current == s_LastLogged)
            return;
        s_LastLogged = current;
        std::string line = std::string(GIScene::kProbeLogPrefix) + FormatString("frame %d atlas %d ", frame, GIScene::kAtlasSize);
        for (uint32_t texel : current)
            line += FormatString("%08x", texel);
        // Straight to the output: a data line, not a message of the log.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    MethodRecord s_Update = MakeMethod<&GIProbe_Update>("Update");
}

void DefineGIProbeClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_GIProbe_Class, "Driven", "GIProbe", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Update);
}
