// VexelEngine.RaycastHit: the layout the engine fills in place, the accessors, and the copying
// marshaling stubs, which refuse the reference field.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/RaycastHit.h"
#include "tests/ScriptApi/Objects/ObjectTestSupport.h"

using namespace VexelEngine;
using ObjectTests::Catch;
using ObjectTests::Utf8;

namespace
{
    TEST(RaycastHitRecord, AccessorsReadWhatTheEngineFilledIn)
    {
        ManagedObjectHeader* collider = NewManagedObject(&::Object_Class);
        RaycastHit hit{{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, 7, 4.5f, {0.25f, 0.75f}, collider};
        const Vector3 point = RaycastHit_get_point(&hit, nullptr);
        EXPECT_TRUE(point.x == 1.0f && point.y == 2.0f && point.z == 3.0f);
        EXPECT_EQ(RaycastHit_get_distance(&hit, nullptr), 4.5f);
        EXPECT_EQ(RaycastHit_get_collider(&hit, nullptr), collider);
        RaycastHit nothing{};
        EXPECT_EQ(RaycastHit_get_collider(&nothing, nullptr), nullptr);

        ManagedClassRecord* klass = FindClass("VexelEngine", "RaycastHit");
        ASSERT_EQ(klass, &RaycastHit_Class);
        EnsureClassLayout(klass);
        EXPECT_TRUE(klass->IsValueType());
        EXPECT_TRUE(klass->HasFlag(kClassHasReferences)) << "the collector must see m_Collider";
        const FieldRecord* field = FindField(klass, "m_Collider");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->offset, 16u + 40u);
        ASSERT_NE(FindField(klass, "m_UV"), nullptr);
        EXPECT_EQ(FindField(klass, "m_UV")->offset, 16u + 32u);
    }

    TEST(RaycastHitRecord, CopyingStubsRaiseMarshalDirectiveException)
    {
        RaycastHit hit{};
        unsigned char native[sizeof(RaycastHit)] = {};
        const char* expected = "Cannot marshal field 'm_Collider' of type 'RaycastHit': Reference type field marshaling is not supported.";
        for (int direction = 0; direction < 2; ++direction)
        {
            hit.m_Distance = 2.0f;
            ManagedException* e = Catch([&] {
                if (direction == 0)
                    RaycastHit_MarshalToNative(&hit, native);
                else
                    RaycastHit_MarshalFromNative(native, &hit);
            });
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->klass, &MarshalDirectiveException_Class);
            EXPECT_EQ(Utf8(e->message), expected);
            EXPECT_EQ(hit.m_Distance, 2.0f) << "nothing copied back";
        }
        RaycastHit_MarshalCleanup(native);
    }
}
