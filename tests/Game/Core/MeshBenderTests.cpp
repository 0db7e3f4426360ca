// The mesh bender on real meshes: a strip of three vertices at x = -1, 0 and 1 (width 2) about a
// pivot at its origin. A bend of 90 turns the ends by -45 and +45 degrees about z and keeps the
// middle; 0 restores the rest shape; the angle is compared with the last applied one only; an
// object without a mesh in the middle of the list stops the bend there with its index logged.
#include <cmath>
#include <gtest/gtest.h>
#include "Game/Core/MeshBender.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    class MeshBenderTest : public GameSceneTest
    {
    protected:
        void TearDown() override
        {
            for (GameObject_Instance* object : m_Objects)
                Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
        }

        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        // An object with a mesh filter over a fresh three-vertex strip along x.
        GameObject_Instance* NewStrip(const char* name)
        {
            GameObject_Instance* object = NewObject(name);
            auto* filter = static_cast<MeshFilter_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
            auto* mesh = static_cast<Mesh_Instance*>(NewManagedObject(&Mesh_Class));
            Mesh_ctor(mesh, nullptr);
            ManagedArray* vertices = NewManagedArray(ArrayClassOf(&Vector3_Class), 3);
            vertices->At<Vector3>(0) = Vector3{-1.0f, 0.0f, 0.0f};
            vertices->At<Vector3>(1) = Vector3{0.0f, 0.0f, 0.0f};
            vertices->At<Vector3>(2) = Vector3{1.0f, 0.0f, 0.0f};
            Mesh_set_vertices(mesh, vertices, nullptr);
            MeshFilter_set_sharedMesh(filter, mesh, nullptr);
            return object;
        }
        MeshBender_Instance* NewBender(std::vector<GameObject_Instance*> objects)
        {
            GameObject_Instance* holder = NewObject("Bender");
            auto* bender = static_cast<MeshBender_Instance*>(GameObject_AddComponent(holder, TypeFromHandle(&MeshBender_Class), nullptr));
            bender->objects = NewManagedArray(ArrayClassOf(&GameObject_Class), int32_t(objects.size()));
            for (size_t i = 0; i < objects.size(); ++i)
                ArrayStoreReference(bender->objects, int32_t(i), objects[i]);
            bender->pivot = static_cast<Transform_Instance*>(GameObject_get_transform(holder, nullptr));
            MeshBender_Start(bender, nullptr);
            return bender;
        }
        static Vector3 VertexOf(GameObject_Instance* object, uint32_t index)
        {
            auto* filter = static_cast<MeshFilter_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&MeshFilter_Class), nullptr));
            ManagedArray* vertices = Mesh_get_vertices(static_cast<Mesh_Instance*>(MeshFilter_get_mesh(filter, nullptr)), nullptr);
            return vertices->At<Vector3>(index);
        }
        static void ExpectVertex(Vector3 v, float x, float y)
        {
            EXPECT_NEAR(v.x, x, 1e-5f);
            EXPECT_NEAR(v.y, y, 1e-5f);
            EXPECT_NEAR(v.z, 0.0f, 1e-5f);
        }

        std::vector<GameObject_Instance*> m_Objects;
    };

    TEST_F(MeshBenderTest, ABendOfNinetyTurnsTheEndsByFortyFiveDegreesAndZeroRestores)
    {
        GameObject_Instance* strip = NewStrip("Strip");
        MeshBender_Instance* bender = NewBender({strip});
        const float r = std::sqrt(0.5f);
        bender->angle = 90.0f;
        MeshBender_Update(bender, nullptr);
        ExpectVertex(VertexOf(strip, 0), -r, r);  // -45 degrees
        ExpectVertex(VertexOf(strip, 1), 0.0f, 0.0f);
        ExpectVertex(VertexOf(strip, 2), r, r);  // +45 degrees
        bender->angle = 0.0f;
        MeshBender_Update(bender, nullptr);
        ExpectVertex(VertexOf(strip, 0), -1.0f, 0.0f);
        ExpectVertex(VertexOf(strip, 2), 1.0f, 0.0f);
        // Back to 90: compared with the last applied angle (0), so it bends again.
        bender->angle = 90.0f;
        MeshBender_Update(bender, nullptr);
        ExpectVertex(VertexOf(strip, 2), r, r);
    }

    TEST_F(MeshBenderTest, AnObjectWithoutAMeshStopsTheBendOfTheObjectsAfterIt)
    {
        GameObject_Instance* first = NewStrip("First");
        GameObject_Instance* bare = NewObject("Bare");
        GameObject_Instance* last = NewStrip("Last");
        MeshBender_Instance* bender = NewBender({first, bare, last});
        bender->angle = 90.0f;
        MeshBender_Update(bender, nullptr);
        const float r = std::sqrt(0.5f);
        ExpectVertex(VertexOf(first, 2), r, r);
        ExpectVertex(VertexOf(last, 2), 1.0f, 0.0f);
        EXPECT_EQ(LoggedWith(kMeshBenderNoMeshMessage + std::string("1")).size(), 1u);
        EXPECT_TRUE(Errors().empty());
    }
}
