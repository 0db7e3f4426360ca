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
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Resources.h"
#include "ScriptApi/Transforms/Transform.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Web/WWW.h"
#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include "Tools/ContentBuilder/ShowcaseParticlesContent.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include <cstdlib>
#include <string>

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

    ManagedClassRecord s_WebFetcher_Class;

    std::string Utf8(ManagedString* text)
    {
        char* bytes = text != nullptr ? StringToUtf8(text) : nullptr;
        const std::string result = bytes != nullptr ? bytes : "";
        FreeNative(bytes);
        return result;
    }

    struct WebFetcher_Instance : MonoBehaviour_Instance
    {
        WWW_Instance* www;  // the fetch under way, null before and after it
    };

    // new WWW(url) of the address the player's environment names (kWebFetcherURLVariable); with
    // none set the script fetches nothing, so the showcase's frames never depend on a network.
    void WebFetcher_Start(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        const char* url = std::getenv(Showcase::kWebFetcherURLVariable);
        if (url == nullptr || *url == 0)
            return;
        auto* www = static_cast<WWW_Instance*>(NewManagedObject(&WWW_Class));
        WWW_ctor(www, StringFromUtf8(url), nullptr);
        static_cast<WebFetcher_Instance*>(self)->www = www;
    }

    // In the first frame after the start, waits for the transfer as the engine's blocking reads do,
    // then logs its body and the status line of its response headers, and lets the transfer go.
    void WebFetcher_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        WebFetcher_Instance* fetcher = static_cast<WebFetcher_Instance*>(self);
        WWW_Instance* www = fetcher->www;
        if (www == nullptr)
            return;
        fetcher->www = nullptr;
        if (WWW* native = static_cast<WWW*>(www->m_NativePtr))
            native->WaitForCompletion();
        if (ManagedString* error = WWW_get_error(www, nullptr))
        {
            Debug_Log(nullptr, StringFromUtf8(("Driven.WebFetcher error: " + Utf8(error)).c_str()), nullptr);
            WWW_Dispose(www, nullptr);
            return;
        }
        // The status line among the response's header lines ("Status: HTTP/1.1 200 ...").
        const std::string headers = "\n" + Utf8(WWW_get_responseHeadersString(www, nullptr));
        const size_t status = headers.find("\nStatus: ");
        const std::string statusLine = status == std::string::npos ? std::string() : headers.substr(status + 1, headers.find('\n', status + 1) - status - 1);
        Debug_Log(nullptr, StringFromUtf8(("Driven.WebFetcher body: " + Utf8(WWW_get_text(www, nullptr))).c_str()), nullptr);
        Debug_Log(nullptr, StringFromUtf8(("Driven.WebFetcher header: " + statusLine).c_str()), nullptr);
        WWW_Dispose(www, nullptr);
    }

    ManagedClassRecord s_CornerView_Class;

    // Once a corner's key goes down: that corner's viewpoint, looking along +z (F1 the particles
    // corner, F2 the animation corner, F3 the services corner).
    void CornerView_Update(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        StaticConstructorGuard(&Input_Class);
        const Vector3f* corner = nullptr;
        if (Input_GetKeyDown(nullptr, ShowcaseParticles::kCornerViewKey, nullptr))
            corner = &ShowcaseParticles::kViewpoint;
        else if (Input_GetKeyDown(nullptr, ShowcaseAnimation::kCornerViewKey, nullptr))
            corner = &ShowcaseAnimation::kViewpoint;
        else if (Input_GetKeyDown(nullptr, ShowcaseServices::kCornerViewKey, nullptr))
            corner = &ShowcaseServices::kViewpoint;
        if (corner == nullptr)
            return;
        Transform_Instance* transform = static_cast<Transform_Instance*>(Component_get_transform(self, nullptr));
        NullCheck(transform);
        const Vector3f& viewpoint = *corner;
        Transform_set_position(transform, Vector3{viewpoint.x, viewpoint.y, viewpoint.z}, nullptr);
        Transform_set_rotation(transform, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    }

    MethodRecord s_CornerViewUpdate = MakeMethod<&CornerView_Update>("Update");

    MethodRecord s_WebFetcherStart = MakeMethod<&WebFetcher_Start>("Start");
    MethodRecord s_WebFetcherUpdate = MakeMethod<&WebFetcher_Update>("Update");
}

void DefineShowcaseScriptClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_CircleMover_Class, "Driven", "CircleMover", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_CircleMoverUpdate);
    ManagedClassBuilder(image, s_BoneTurner_Class, "Driven", "BoneTurner", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_BoneTurnerStart);
    ManagedClassBuilder(image, s_ImageLoader_Class, "Driven", "ImageLoader", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_ImageLoaderStart);
    ManagedClassBuilder(image, s_WebFetcher_Class, "Driven", "WebFetcher", &MonoBehaviour_Class, sizeof(WebFetcher_Instance))
        .Field("www", offsetof(WebFetcher_Instance, www), kTypeClass, &WWW_Class, kFieldAttrPrivate)
        .Method(s_WebFetcherStart)
        .Method(s_WebFetcherUpdate);
    ManagedClassBuilder(image, s_CornerView_Class, "Driven", "CornerView", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
        .Method(s_CornerViewUpdate);
}
