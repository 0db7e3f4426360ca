#include "Tools/ContentBuilder/BatchSceneContent.h"
#include <string>
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace BatchScene
{
    bool AddToLevel(InstanceID cubeMesh, InstanceID material, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        for (int i = 0; i < kCubeCount; ++i)
        {
            const std::string name = "Batch Cube " + std::to_string(i);
            GameObject& gameObject = CreateGameObjectWithHideFlags(name.c_str(), true, 0, kComponents);
            roots.push_back(&gameObject);
            levelObjects.push_back(&gameObject);
            MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
            MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
            if (filter == nullptr || renderer == nullptr)
                return false;
            Transform& transform = gameObject.GetTransform();
            transform.SetLocalPosition(CubePosition(i));
            transform.SetLocalScale(Vector3f(kCubeScale, kCubeScale, kCubeScale));
            filter->SetSharedMesh(cubeMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material, 0);
        }
        return true;
    }
}
