#include "Tools/ContentBuilder/LitSceneContent.h"
#include <iterator>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"

namespace LitScene
{
    std::vector<Vexel::Material*> MakeMaterials(InstanceID litColorShader)
    {
        std::vector<Vexel::Material*> materials;
        for (size_t i = 0; i < std::size(kCubeColors); ++i)
            if (Vexel::Material* material = MakeContentMaterial(kMaterialNames[i], litColorShader, {{"_Color", kCubeColors[i]}}, {}))
                materials.push_back(material);
        return materials;
    }

    bool AddToLevel(GameObject& camera, GameObject& lightObject, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        if (!CubeScene::AddToLevel(camera, cubeMesh, materials, levelObjects, roots))
            return false;
        Light* light = static_cast<Light*>(AddComponentByName(lightObject, "Light", nullptr));
        if (light == nullptr)
            return false;
        lightObject.GetTransform().SetLocalRotation(EulerToQuaternion(kLightEulerDegrees * (3.14159265358979f / 180.0f), kOrderZXY));
        light->GetWritableLightData().m_Type = kLightDirectional;
        light->SetColor(kLightColor);
        light->SetIntensity(kLightIntensity);
        return true;
    }

    void FillRenderSettings(RenderSettings& settings)
    {
        settings.m_AmbientMode = RenderSettings::kAmbientFlat;
        settings.m_AmbientSkyColor = kAmbientColor;
        settings.m_AmbientIntensity = 1.0f;
        settings.m_Fog = true;
        settings.m_FogMode = RenderSettings::kFogExponential;
        settings.m_FogColor = kFogColor;
        settings.m_FogDensity = kFogDensity;
    }
}
