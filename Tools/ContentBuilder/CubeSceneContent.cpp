#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Tools/ContentBuilder/MaterialContent.h"

namespace CubeScene
{
    std::vector<Vexel::Material*> MakeMaterials(InstanceID unlitColorShader)
    {
        std::vector<Vexel::Material*> materials;
        for (const Cube& cube : kCubes)
            if (Vexel::Material* material = MakeContentMaterial(cube.materialName, unlitColorShader, {{"_Color", cube.color}}, {}))
                materials.push_back(material);
        return materials;
    }

    bool AddToLevel(GameObject& cameraObject, InstanceID cubeMesh, const std::vector<Vexel::Material*>& materials,
                    std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        Camera* camera = cameraObject.QueryComponent<Camera>();
        if (camera == nullptr || materials.size() != std::size(kCubes))
            return false;
        cameraObject.GetTransform().SetLocalPosition(kCameraPosition);
        camera->SetClearFlags(kClearFlags);
        camera->SetBackgroundColor(kBackground);
        camera->SetOrthographic(false);

        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        for (size_t i = 0; i < std::size(kCubes); ++i)
        {
            const Cube& cube = kCubes[i];
            GameObject& gameObject = CreateGameObjectWithHideFlags(cube.name, true, 0, kComponents);
            roots.push_back(&gameObject);
            levelObjects.push_back(&gameObject);
            MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
            MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
            if (filter == nullptr || renderer == nullptr)
                return false;
            Transform& transform = gameObject.GetTransform();
            transform.SetLocalPosition(cube.position);
            transform.SetLocalRotation(EulerToQuaternion(cube.eulerDegrees * (3.14159265358979f / 180.0f), kOrderZXY));
            transform.SetLocalScale(Vector3f(cube.scale, cube.scale, cube.scale));
            filter->SetSharedMesh(cubeMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(materials[i]->GetInstanceID(), 0);
        }
        return true;
    }
}
