// The side ray scanner against a wall on the side-ray layer to its right: the right ray reports
// the wall's point and waits the scan interval; the left ray, meeting nothing, reports nothing;
// the same wall point within the spacing reports nothing and is retried every second frame with
// its next-scan time left alone; moved on by more than the spacing it reports again; a wall on
// another layer is never seen; without the layer the scanner says so once and casts nothing.
#include <gtest/gtest.h>
#include "Game/World/SideRayScanner.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;

    constexpr int32_t kScannerTestLayer = 10;
    std::vector<Vector3> s_Shown;
    void RecordShown(Vector3 point, float lifetime)
    {
        EXPECT_EQ(lifetime, 0.0f);
        s_Shown.push_back(point);
    }

    class SideRayScannerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            PhysicsManager::CleanupPhysics();
            PhysicsManager::InitializePhysics();
            m_Manager = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
            SetManagerInContext(kPhysicsManager, m_Manager);
            s_Shown.clear();
            SetSideRayEffectShower(&RecordShown);
        }
        void TearDown() override
        {
            SetSideRayEffectShower(nullptr);
            // The layer name stays with the tests that give it.
            GetTagManager()->Reset();
            for (GameObject_Instance* object : m_Objects)
                Object_DestroyImmediate(nullptr, object, nullptr);
            m_Objects.clear();
            GameSceneTest::TearDown();
            SetManagerInContext(kPhysicsManager, nullptr);
            Object::DeleteObject(m_Manager);
            PhysicsManager::CleanupPhysics();
        }
        static void NameLayer()
        {
            if (GetTagManager()->LayerFromName(kSideRayLayerName) == -1)
                GetTagManager()->RegisterLayer(kScannerTestLayer, kSideRayLayerName);
        }
        GameObject_Instance* NewObject(const char* name)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, Text(name), nullptr);
            m_Objects.push_back(object);
            return object;
        }
        // A wall along z whose face looks at the scanner from x = 9.5.
        void NewWall(int32_t layer)
        {
            GameObject_Instance* wall = NewObject("Wall");
            GameObject_set_layer(wall, layer, nullptr);
            Transform_set_position(WidgetKit::TransformOf(wall), Vector3{10.0f, 0.0f, 0.0f}, nullptr);
            auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(wall, TypeFromHandle(&BoxCollider_Class), nullptr));
            BoxCollider_set_size(box, Vector3{1.0f, 10.0f, 60.0f}, nullptr);
        }
        SideRayScanner_Instance* NewScanner()
        {
            return static_cast<SideRayScanner_Instance*>(GameObject_AddComponent(NewObject("Scanner"), TypeFromHandle(&SideRayScanner_Class), nullptr));
        }

        PhysicsManager* m_Manager = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
    };

    TEST_F(SideRayScannerTest, EachSideReportsAWallPointOnceUntilItMovesOnByMoreThanTheSpacing)
    {
        NameLayer();
        NewWall(kScannerTestLayer);
        SideRayScanner_Instance* scanner = NewScanner();
        EXPECT_EQ(scanner->rayLength, 50.0f);
        EXPECT_EQ(scanner->rayAngle, 45.0f);
        EXPECT_EQ(scanner->minSpacing, 5.0f);
        EXPECT_FLOAT_EQ(SideRayScannerStatics()->scanInterval, 0.15f);

        RunFrame();  // the right side first: the wall at 45 degrees
        ASSERT_EQ(s_Shown.size(), 1u);
        EXPECT_NEAR(s_Shown[0].x, 9.5f, 1e-3f);
        EXPECT_NEAR(s_Shown[0].z, 9.5f, 1e-3f);
        const float waitUntil = scanner->nextRightTime;
        EXPECT_GT(waitUntil, 0.0f);
        EXPECT_EQ(scanner->nextLeftTime, 0.0f);

        // The same wall point, frame after frame: nothing new, and the right side's time stays.
        for (int frame = 0; frame < 20; ++frame)
            RunFrame();
        EXPECT_EQ(s_Shown.size(), 1u);
        EXPECT_EQ(scanner->nextRightTime, waitUntil) << "a refused point does not advance the side's time";
        EXPECT_EQ(scanner->nextLeftTime, 0.0f) << "the left ray meets nothing";

        // Ten units on, the wall point lies ten from the last one: reported again.
        Transform_set_position(WidgetKit::TransformOf(scanner), Vector3{0.0f, 0.0f, 10.0f}, nullptr);
        RunFrame();
        RunFrame();
        ASSERT_EQ(s_Shown.size(), 2u);
        EXPECT_NEAR(s_Shown[1].z, 19.5f, 1e-3f);
        EXPECT_GT(scanner->nextRightTime, waitUntil);
        EXPECT_TRUE(Errors().empty());
    }

    TEST_F(SideRayScannerTest, WithoutItsLayerOrAgainstAnotherLayerNothingIsReported)
    {
        // The data names no side-ray layer: said once, nothing cast.
        NewWall(kScannerTestLayer);
        SideRayScanner_Instance* scanner = NewScanner();
        for (int frame = 0; frame < 4; ++frame)
            RunFrame();
        EXPECT_TRUE(s_Shown.empty());
        EXPECT_EQ(LoggedWith(kSideRayNoLayerMessage).size(), 1u);
        EXPECT_EQ(scanner->nextRightTime, 0.0f);

        // Named, but the wall stands on the default layer.
        NameLayer();
        GameObject_Instance* other = NewObject("Other");
        GameObject_set_layer(other, 0, nullptr);
        Transform_set_position(WidgetKit::TransformOf(other), Vector3{-10.0f, 0.0f, 0.0f}, nullptr);
        auto* box = static_cast<BoxCollider_Instance*>(GameObject_AddComponent(other, TypeFromHandle(&BoxCollider_Class), nullptr));
        BoxCollider_set_size(box, Vector3{1.0f, 10.0f, 60.0f}, nullptr);
        Vector3 last = Transform_get_position(WidgetKit::TransformOf(scanner), nullptr);
        EXPECT_EQ(SideRayScanner_Scan(scanner, &last, -45.0f, nullptr), 0) << "the left wall is on the default layer";
        EXPECT_NE(SideRayScanner_Scan(scanner, &last, 45.0f, nullptr), 0) << "the right wall is on the side-ray layer";
        EXPECT_EQ(s_Shown.size(), 1u);
    }
}
