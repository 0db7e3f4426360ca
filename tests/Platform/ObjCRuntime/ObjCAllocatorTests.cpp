#include <gtest/gtest.h>
#include <memory>
#include "Platform/ObjCRuntime/ObjCRuntime.h"

namespace
{
    struct AllocatedThing
    {
        int marker = 7;
    };
    void* AllocateThing() { return new AllocatedThing(); }
}

TEST(ObjCRuntimeAllocators, OnlyAClassOwnAllocatorMakesItsInstancesAndAncestryIsByClass)
{
    ObjCRuntimeResetForTests();
    ObjCClass* root = ObjCRegisterClass("AllocRoot", nullptr);
    ObjCClass* child = ObjCRegisterClass("AllocChild", root);
    ObjCClass* other = ObjCRegisterClass("AllocOther", nullptr);
    ObjCClassSetAllocator(root, &AllocateThing);

    std::unique_ptr<AllocatedThing> made(static_cast<AllocatedThing*>(ObjCClassCreateInstance(root)));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(7, made->marker);
    EXPECT_EQ(nullptr, ObjCClassCreateInstance(child)) << "a subclass does not inherit the allocator";
    EXPECT_EQ(nullptr, ObjCClassCreateInstance(nullptr));

    EXPECT_TRUE(ObjCClassIsSubclassOf(child, root));
    EXPECT_TRUE(ObjCClassIsSubclassOf(root, root));
    EXPECT_FALSE(ObjCClassIsSubclassOf(root, child));
    EXPECT_FALSE(ObjCClassIsSubclassOf(other, root));
    EXPECT_FALSE(ObjCClassIsSubclassOf(nullptr, root));
    ObjCRuntimeResetForTests();
}
