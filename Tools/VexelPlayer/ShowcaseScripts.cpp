#include "Tools/VexelPlayer/ShowcaseScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "ScriptApi/Application/EnvironmentClasses.h"
#include "ScriptApi/Coroutines/TextAsset.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/Transforms/Transform.h"

namespace
{
    using namespace VexelEngine;

    ManagedClassRecord s_CircleMover_Class;

    // transform.position, as the frame count gives it.
    void CircleMover_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Time_Class);
        const Vector3f position = CircleMoverPositionAt(VEXEL_ICALL(Time_get_frameCount)());
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_position(transform, Vector3{position.x, position.y, position.z}, nullptr);
    }

    MethodRecord s_CircleMoverUpdate = MakeMethod<&CircleMover_Update>("Update");

    ManagedClassRecord s_BoneTurner_Class;

    // transform.localRotation: the turn about z.
    void BoneTurner_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        const double half = double(Showcase::kBarBendDegrees) * M_PI / 360.0;
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        Transform_set_localRotation(transform, Quaternion{0.0f, 0.0f, float(std::sin(half)), float(std::cos(half))}, nullptr);
    }

    MethodRecord s_BoneTurnerStart = MakeMethod<&BoneTurner_Start>("Start");

    ManagedClassRecord s_ImageLoader_Class;

    // The file named as the game object, from the resources, decoded into the texture of its
    // renderer's material. The script API has no image decoding, so it asks the engine's
    // Texture2D::LoadImage, as the device's image callers do. A missing piece is an error of the
    // data: the frame shows the placeholder.
    void ImageLoader_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(IDToPointer(ScriptingObjectGetInstanceID(self)));
        GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            return;
        auto* asset = IsInst<Object_Instance>(Resources_Load_Path(nullptr, StringFromUtf8(gameObject->GetName()), nullptr), &TextAsset_Class);
        const TextAsset* file = dynamic_pptr_cast<TextAsset>(IDToPointer(ScriptingObjectGetInstanceID(asset)));
        Renderer* renderer = gameObject->QueryComponent<Renderer>();
        if (file == nullptr || renderer == nullptr || renderer->GetMaterialCount() < 1)
            return;
        Vexel::Material* material = dynamic_pptr_cast<Vexel::Material>(IDToPointer(renderer->GetMaterialID(0)));
        Texture2D* texture = material != nullptr ? dynamic_pptr_cast<Texture2D>(material->GetTexture(PropertyNameToID("_MainTex"))) : nullptr;
        if (texture == nullptr)
            return;
        const EngineString& bytes = file->GetScriptText();
        texture->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false, false);
    }

    MethodRecord s_ImageLoaderStart = MakeMethod<&ImageLoader_Start>("Start");
}

void DefineShowcaseScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CircleMover_Class, "Driven", "CircleMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_CircleMoverUpdate);
    ManagedClassBuilder(image, s_BoneTurner_Class, "Driven", "BoneTurner", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_BoneTurnerStart);
    ManagedClassBuilder(image, s_ImageLoader_Class, "Driven", "ImageLoader", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_ImageLoaderStart);
}
