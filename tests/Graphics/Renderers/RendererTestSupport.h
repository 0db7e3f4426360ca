// Shared pieces of the renderer tests: game objects with a mesh filter and renderer that go away
// with the test, a cube-like mesh with several submeshes, and the renderer scene's view of a
// renderer.
#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace RendererTest
{
    // Owns the game objects and meshes a test makes; starts and ends with empty renderer lists.
    class RendererFixture : public testing::Test
    {
    protected:
        void SetUp() override { Renderer::UpdatePendingRenderers(true); }
        void TearDown() override
        {
            for (InstanceID id : m_ObjectIDs)
                if (GameObject* gameObject = PPtr<GameObject>(id).Get())
                    DestroyObjectHighLevel(gameObject);
            for (InstanceID id : m_MeshIDs)
                if (Object* mesh = IDToPointer(id))
                    Object::DeleteObject(mesh);
            Renderer::UpdatePendingRenderers(true);
        }

        // A game object with a transform and the named components (null-terminated).
        GameObject& Make(std::initializer_list<const char*> components)
        {
            std::vector<const char*> names{"Transform"};
            names.insert(names.end(), components.begin(), components.end());
            names.push_back(nullptr);
            GameObject& gameObject = CreateGameObject("Renderer Test", names.data());
            m_ObjectIDs.push_back(gameObject.GetInstanceID());
            return gameObject;
        }
        GameObject& MakeMeshObject() { return Make({"MeshFilter", "MeshRenderer"}); }

        // A mesh of `subMeshes` quads side by side along x, one submesh each.
        Mesh& MakeMesh(int subMeshes = 1)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
            mesh->SetName("Quads");
            m_MeshIDs.push_back(mesh->GetInstanceID());
            std::vector<Vector3f> positions;
            for (int s = 0; s < subMeshes; ++s)
                for (Vector3f corner : {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)})
                    positions.push_back(corner + Vector3f(2.0f * float(s), 0, 0));
            mesh->SetVertices(positions.data(), uint32_t(positions.size()));
            mesh->SetSubMeshCount(uint32_t(subMeshes), false);
            for (int s = 0; s < subMeshes; ++s)
            {
                const uint32_t b = uint32_t(4 * s);
                const uint32_t triangles[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                mesh->SetTriangles(triangles, 6, uint32_t(s));
            }
            return *mesh;
        }

        static MeshRenderer& RendererOf(GameObject& gameObject) { return *gameObject.QueryComponent<MeshRenderer>(); }
        static MeshFilter& FilterOf(GameObject& gameObject) { return *gameObject.QueryComponent<MeshFilter>(); }
        static const AABB& SceneBounds(const Renderer& renderer) { return GetRendererScene().GetBounds()[size_t(renderer.GetSceneHandle())]; }

    private:
        std::vector<InstanceID> m_ObjectIDs;
        std::vector<InstanceID> m_MeshIDs;
    };
}
