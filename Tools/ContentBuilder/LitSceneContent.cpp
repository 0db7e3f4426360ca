#include "Tools/ContentBuilder/LitSceneContent.h"
#include <iterator>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/LensFlare.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"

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

    std::vector<Vexel::Material*> MakeSkyMaterials(InstanceID gradientSkyShader)
    {
        std::vector<Vexel::Material*> materials;
        for (const GradientSky* sky : {&kSceneSky, &kCameraSky})
            if (Vexel::Material* material = MakeContentMaterial(
                    sky->materialName, gradientSkyShader,
                    {{"_SkyColor", sky->sky}, {"_HorizonColor", sky->horizon}, {"_GroundColor", sky->ground}}, {}))
                materials.push_back(material);
        return materials;
    }

    Vexel::Material* MakeProjectorMaterial(InstanceID projectorShader)
    {
        return MakeContentMaterial(kProjector.materialName, projectorShader, {{"_Color", kProjector.color}}, {});
    }

    FlareAssets MakeFlareAssets()
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return {nullptr, nullptr};
        texture->SetDefaultValues();
        texture->SetName(kFlareTextureName);
        if (!texture->InitTexture(kFlareTextureSize, kFlareTextureSize, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
            return {texture, nullptr};
        texture->GetSettings().m_FilterMode = 1;
        texture->GetSettings().m_WrapMode = 1;
        uint8_t* pixels = texture->GetTextureData()->GetData().data();
        for (int32_t y = 0; y < kFlareTextureSize; ++y)
            for (int32_t x = 0; x < kFlareTextureSize; ++x)
            {
                uint8_t* p = pixels + (y * kFlareTextureSize + x) * 4;
                p[0] = p[1] = p[2] = p[3] = FlareTexel(x, y);
            }
        Flare* flare = static_cast<Flare*>(Object::Produce(Flare::kClassID, 0, kMemBaseObject, kRegisterLocking));
        if (flare == nullptr)
            return {texture, nullptr};
        flare->SetDefaultValues();
        flare->SetName(kFlareName);
        flare->SetTextureID(texture->GetInstanceID());
        flare->SetTextureLayout(kFlareTextureLayout);
        flare->SetUseFog(false);
        FlareElement& element = flare->GetElements()[0];
        element.m_ImageIndex = 0;
        element.m_Position = 0.0f;
        element.m_Size = kFlareElementSize;
        element.m_Color = kFlareElementColor;
        element.m_UseLightColor = false;
        element.m_Rotate = false;
        element.m_Zoom = false;
        element.m_Fade = true;
        return {texture, flare};
    }

    Object* MakeFlareMoverScript() { return MakeScript("Driven", "FlareMover", kDrivenScriptAssembly); }

    namespace
    {
    constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

    Light* AddLight(GameObject& lightObject)
    {
        return static_cast<Light*>(AddComponentByName(lightObject, "Light", nullptr));
    }
    }

    bool AddToLevel(GameObject& camera, GameObject& lightObject, const LevelObjects& objects, InstanceID cubeMesh,
                    const std::vector<Vexel::Material*>& materials, const std::vector<Vexel::Material*>& skyMaterials,
                    Vexel::Material& projectorMaterial, const Flare& flare, Object& flareMover, std::vector<GameObject*>& levelObjects,
                    std::vector<GameObject*>& roots)
    {
        const size_t firstCube = levelObjects.size();
        if (skyMaterials.size() != 2 || !CubeScene::AddToLevel(camera, cubeMesh, materials, levelObjects, roots))
            return false;
        camera.QueryComponent<Camera>()->SetClearFlags(Camera::kClearSkybox);
        // The near cube stops the flare's occlusion ray: a box of the unit cube's size.
        GameObject* nearCube = levelObjects.size() == firstCube + std::size(CubeScene::kCubes) ? levelObjects[firstCube + 1] : nullptr;
        if (nearCube == nullptr || AddComponentByName(*nearCube, "BoxCollider", nullptr) == nullptr ||
            AddComponentByName(camera, "FlareLayer", nullptr) == nullptr)
            return false;
        Light* light = AddLight(lightObject);
        LensFlare* lensFlare = static_cast<LensFlare*>(AddComponentByName(lightObject, "LensFlare", nullptr));
        if (light == nullptr || lensFlare == nullptr || AddScriptComponent(lightObject, flareMover) == nullptr)
            return false;
        lensFlare->SetFlare(flare.GetInstanceID());
        lensFlare->SetDirectional(false);
        lensFlare->SetFadeSpeed(kFlareFadeSpeed);
        lightObject.GetTransform().SetLocalPosition(FlareSourceAt(0));
        lightObject.GetTransform().SetLocalRotation(EulerToQuaternion(kLightEulerDegrees * kRadiansPerDegree, kOrderZXY));
        light->GetWritableLightData().m_Type = kLightDirectional;
        light->SetColor(kLightColor);
        light->SetIntensity(kLightIntensity);

        for (size_t i = 0; i < std::size(kLocalLights); ++i)
        {
            const LocalLight& description = kLocalLights[i];
            GameObject& localObject = *objects.localLights[i];
            Light* local = AddLight(localObject);
            if (local == nullptr)
                return false;
            localObject.GetTransform().SetLocalPosition(description.position);
            localObject.GetTransform().SetLocalRotation(EulerToQuaternion(description.eulerDegrees * kRadiansPerDegree, kOrderZXY));
            SharedLightData& data = local->GetWritableLightData();
            data.m_Type = description.type;
            data.m_Range = description.range;
            data.m_SpotAngle = description.spotAngle;
            data.m_RenderMode = kLightRenderModeImportant;
            data.m_DrawHalo = i == kHaloLight;
            local->SetColor(description.color);
            local->SetIntensity(description.intensity);
            levelObjects.push_back(&localObject);
        }

        GameObject& skyObject = *objects.skyCamera;
        Camera* skyCamera = static_cast<Camera*>(AddComponentByName(skyObject, "Camera", nullptr));
        Skybox* skybox = static_cast<Skybox*>(AddComponentByName(skyObject, "Skybox", nullptr));
        if (skyCamera == nullptr || skybox == nullptr)
            return false;
        skyObject.GetTransform().SetLocalPosition(CubeScene::kCameraPosition);
        skyObject.GetTransform().SetLocalRotation(EulerToQuaternion(kSkyCameraEulerDegrees * kRadiansPerDegree, kOrderZXY));
        skyCamera->SetClearFlags(Camera::kClearSkybox);
        skyCamera->SetCullingMask(0);
        skyCamera->SetDepth(1.0f);
        skyCamera->SetNormalizedViewportRect(Rectf(kSkyCameraRect[0], kSkyCameraRect[1], kSkyCameraRect[2], kSkyCameraRect[3]));
        skybox->SetMaterial(skyMaterials[1]);
        levelObjects.push_back(&skyObject);

        GameObject& projectorObject = *objects.projector;
        Projector* projector = static_cast<Projector*>(AddComponentByName(projectorObject, "Projector", nullptr));
        if (projector == nullptr)
            return false;
        projectorObject.GetTransform().SetLocalPosition(kProjector.position);
        projector->m_FieldOfView = kProjector.fieldOfView;
        projector->m_AspectRatio = kProjector.aspect;
        projector->m_NearClipPlane = kProjector.nearClip;
        projector->m_FarClipPlane = kProjector.farClip;
        projector->m_Orthographic = false;
        projector->SetMaterialID(projectorMaterial.GetInstanceID());
        levelObjects.push_back(&projectorObject);
        return true;
    }

    void FillRenderSettings(RenderSettings& settings, Vexel::Material* skyMaterial)
    {
        settings.m_AmbientMode = RenderSettings::kAmbientFlat;
        settings.m_AmbientSkyColor = kAmbientColor;
        settings.m_AmbientIntensity = 1.0f;
        settings.m_Fog = true;
        settings.m_FogMode = RenderSettings::kFogExponential;
        settings.m_FogColor = kFogColor;
        settings.m_FogDensity = kFogDensity;
        settings.m_HaloStrength = kHaloStrength;
        settings.SetSkyboxMaterial(skyMaterial);
    }
}
