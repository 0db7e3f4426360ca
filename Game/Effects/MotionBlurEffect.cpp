#include "Game/Effects/MotionBlurEffect.h"
#include <algorithm>
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "Game/Effects/CameraEffectBase.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"

using namespace VexelEngine;

ManagedClassRecord MotionBlurEffect_Class;

namespace
{
    void MotionBlurEffect_ctor(MotionBlurEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->historyShare = 0.8f;
        self->blurHistory = 0;
    }

    void MotionBlurEffect_Start(MotionBlurEffect_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        StaticConstructorGuard(&SystemInfo_Class);
        if (VEXEL_ICALL(SystemInfo_get_supportsRenderTextures)() == 0)
        {
            Behaviour_set_enabled(self, 0, nullptr);
            return;
        }
        SingleShaderEffectBase_Start(self, nullptr);
    }

    void MotionBlurEffect_OnDisable(MotionBlurEffect_Instance* self, const MethodRecord*)
    {
        SingleShaderEffectBase_OnDisable(self, nullptr);
        if (WidgetKit::Alive(self->historyTexture))
            Object_DestroyImmediate(nullptr, self->historyTexture, nullptr);
    }

    void MotionBlurEffect_OnRenderImage(MotionBlurEffect_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(source);
        const int32_t width = RenderTexture_get_width(source, nullptr), height = RenderTexture_get_height(source, nullptr);
        // A new size restarts the history at the current frame.
        if (!WidgetKit::Alive(self->historyTexture) || RenderTexture_get_width(self->historyTexture, nullptr) != width ||
            RenderTexture_get_height(self->historyTexture, nullptr) != height)
        {
            if (WidgetKit::Alive(self->historyTexture))
                Object_DestroyImmediate(nullptr, self->historyTexture, nullptr);
            auto* history = static_cast<Object_Instance*>(NewManagedObject(&RenderTexture_Class));
            RenderTexture_ctor_Depth(history, width, height, 0, nullptr);
            Object_set_hideFlags(history, kSingleShaderHideFlags, nullptr);
            self->historyTexture = history;
            Graphics_Blit(nullptr, source, history, nullptr);
        }
        if (self->blurHistory != 0)
        {
            Object_Instance* small = RenderTexture_GetTemporary_Depth(nullptr, width / 4, height / 4, 0, nullptr);
            RenderTexture_MarkRestoreExpected(self->historyTexture, nullptr);
            Graphics_Blit(nullptr, self->historyTexture, small, nullptr);
            Graphics_Blit(nullptr, small, self->historyTexture, nullptr);
            RenderTexture_ReleaseTemporary(nullptr, small, nullptr);
        }
        self->historyShare = std::clamp(self->historyShare, 0.0f, kMaxHistoryShare);
        Object_Instance* material = SingleShaderEffectBase_GetMaterial(self, nullptr);
        Material_SetTexture_Name(material, Game::Text(kMotionSourceProperty), self->historyTexture, nullptr);
        Material_SetFloat_Name(material, Game::Text(kMotionWeightProperty), 1.0f - self->historyShare, nullptr);
        RenderTexture_MarkRestoreExpected(self->historyTexture, nullptr);
        Graphics_Blit_Material(nullptr, source, self->historyTexture, material, nullptr);
        Graphics_Blit(nullptr, self->historyTexture, destination, nullptr);
    }

    MethodRecord s_Methods[] = {
        MakeMethod<&MotionBlurEffect_ctor>(".ctor"),
        MakeMethod<&MotionBlurEffect_Start>("Start"),
        MakeMethod<&MotionBlurEffect_OnDisable>("OnDisable"),
        WithParameterClasses(MakeMethod<&MotionBlurEffect_OnRenderImage>("OnRenderImage"), kEffectImageParameters),
    };
}

void DefineMotionBlurEffectClass(ManagedImage* image)
{
    ManagedClassBuilder builder(image, MotionBlurEffect_Class, "", "MotionBlurEffect", &SingleShaderEffectBase_Class, sizeof(MotionBlurEffect_Instance));
    builder.Field("historyShare", offsetof(MotionBlurEffect_Instance, historyShare), kTypeR4, &::Single_Class, kFieldAttrPublic)
        .Field("blurHistory", offsetof(MotionBlurEffect_Instance, blurHistory), kTypeBoolean, &::Boolean_Class, kFieldAttrPublic)
        .Field("historyTexture", offsetof(MotionBlurEffect_Instance, historyTexture), kTypeClass, &RenderTexture_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    DeclareCameraEffect(builder);
}
