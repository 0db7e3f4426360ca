#include "tests/Game/Effects/GameEffectsGLES.h"
#include "Game/GameScript.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/GameObjects/Component.h"

namespace gamefx
{
ManagedClassRecord OpaqueInvert_Class;
ManagedClassRecord RenderWitness_Class;

std::vector<WitnessedRender>& WitnessedRenders()
{
    static std::vector<WitnessedRender> renders;
    return renders;
}

namespace
{
    using namespace VexelEngine;

    struct OpaqueInvert_Instance : MonoBehaviour_Instance
    {
        Object_Instance* material;
    };

    void OpaqueInvert_OnRenderImage(OpaqueInvert_Instance* self, Object_Instance* source, Object_Instance* destination, const MethodRecord*)
    {
        if (!WidgetKit::Alive(self->material))
        {
            self->material = static_cast<Object_Instance*>(NewManagedObject(&Material_Class));
            Material_ctor_Shader(self->material, Shader_Find(nullptr, Game::Text("Hidden/InvertColors"), nullptr), nullptr);
        }
        Graphics_Blit_Material(nullptr, source, destination, self->material, nullptr);
    }

    ManagedClassRecord* const s_ImageParameters[] = {&RenderTexture_Class, &RenderTexture_Class};
    MethodRecord s_RenderImage = WithParameterClasses(MakeMethod<&OpaqueInvert_OnRenderImage>("OnRenderImage"), s_ImageParameters);

    void RenderWitness_OnWillRenderObject(MonoBehaviour_Instance*, const MethodRecord*)
    {
        Camera_Instance* camera = Camera_get_current(nullptr, nullptr);
        WitnessedRenders().push_back({WidgetKit::Alive(camera) ? Game::Utf8(Object_get_name(Component_get_gameObject(camera, nullptr), nullptr)) : "",
                                      QualitySettings_get_pixelLightCount(nullptr, nullptr)});
    }
    MethodRecord s_Witness = MakeMethod<&RenderWitness_OnWillRenderObject>("OnWillRenderObject");

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, OpaqueInvert_Class, "GameEffectsTests", "OpaqueInvert", &MonoBehaviour_Class, sizeof(OpaqueInvert_Instance))
            .Field("material", offsetof(OpaqueInvert_Instance, material), kTypeClass, &Material_Class, kFieldAttrPrivate)
            .Method(s_RenderImage)
            .MethodAttribute(&ImageEffectOpaque_Class);
        ManagedClassBuilder(image, RenderWitness_Class, "GameEffectsTests", "RenderWitness", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
            .Method(s_Witness);
    }

    ManagedImage s_Image = {"GameEffectsTests.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetGameEffectsTestImage() { return &s_Image; }
}
