#include "tests/Game/Effects/GameEffectsGLES.h"
#include "Game/GameScript.h"
#include "ScriptApi/Records/RecordAttributes.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Shader.h"

namespace gamefx
{
ManagedClassRecord OpaqueInvert_Class;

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

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, OpaqueInvert_Class, "GameEffectsTests", "OpaqueInvert", &MonoBehaviour_Class, sizeof(OpaqueInvert_Instance))
            .Field("material", offsetof(OpaqueInvert_Instance, material), kTypeClass, &Material_Class, kFieldAttrPrivate)
            .Method(s_RenderImage)
            .MethodAttribute(&ImageEffectOpaque_Class);
    }

    ManagedImage s_Image = {"GameEffectsTests.dll", &DefineClasses, nullptr, nullptr};
}

ManagedImage* GetGameEffectsTestImage() { return &s_Image; }
}
