#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <string>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    const ClassTableEntry* FindRow(const ClassTableEntry* rows, size_t count, int classID, const char* name)
    {
        for (size_t i = 0; i < count; ++i)
            if (rows[i].classID == classID && std::strcmp(rows[i].name, name) == 0)
                return &rows[i];
        return nullptr;
    }
}

// Every class the environment registered (linked classes, stand-ins, test classes) has its row.
TEST(ClassTable, EveryRegisteredClassAgreesWithItsRow)
{
    dynamic_array<int> registered(kMemTempJobAlloc);
    Object::FindAllDerivedClasses(kClassID_Object, registered, false);
    ASSERT_FALSE(registered.empty());
    for (int id : registered)
    {
        const ClassInfo* info = Object::FindClassInfo(id);
        ASSERT_NE(info, nullptr) << id;
        const ClassTableEntry* row = FindRow(kClassTable, kClassTableCount, id, info->name);
        const bool engineClass = row != nullptr;
        if (row == nullptr)
            row = FindRow(kTestClassTable, std::size(kTestClassTable), id, info->name);
        ASSERT_NE(row, nullptr) << id << " " << info->name << " has no row with that id and name";
        EXPECT_EQ(info->base != nullptr ? info->base->classID : kClassID_None, row->baseClassID) << info->name;
        if (engineClass)
        {
            EXPECT_EQ(info->isAbstract, row->isAbstract) << info->name;
        }
    }
}

TEST(ClassTable, ManagerSlotsComeFromTheTable)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        const int classID = ManagerSlotClassID(slot);
        const ClassTableEntry* row = FindClassTableEntry(classID);
        if (row != nullptr)
        {
            EXPECT_STREQ(row->name, kManagerSlotClassNames[slot]) << slot;
            EXPECT_EQ(row->managerSlot, slot);
        }
        const bool registered = classID != kClassID_None && Object::FindClassInfo(classID) != nullptr;
        EXPECT_EQ(GetManagerTable().classIDs[slot], registered ? classID : -1) << kManagerSlotClassNames[slot];
    }
    // The slots whose class this system lacks keep their names and no id.
    EXPECT_STREQ(kManagerSlotClassNames[kNavMeshAreas], "NavMeshAreas");
    EXPECT_EQ(ManagerSlotClassID(kSceneSettings), kClassID_None);
    EXPECT_EQ(ManagerSlotClassID(kRenderSettings), kClassID_RenderSettings);
}

// A stand-in of a class that is already registered leaves the real record in place.
TEST(ClassTable, StandInStepsAsideForARegisteredClass)
{
    StandInClass<kClassID_Transform>::RegisterClass();
    const ClassInfo* info = Object::FindClassInfo(kClassID_Transform);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->size, int(sizeof(Transform)));
    Object* produced = Object::Produce(kClassID_Transform, 0, kMemBaseObject, kRegisterLocking);
    ASSERT_NE(produced, nullptr);
    EXPECT_NE(dynamic_cast<Transform*>(produced), nullptr);
    Object::DeleteObject(produced);

    // A stand-in registered here takes its row's name and base, and its missing bases first.
    const ClassInfo* stood = Object::FindClassInfo(kClassID_MonoScript);
    ASSERT_NE(stood, nullptr);
    EXPECT_STREQ(stood->name, "MonoScript");
    ASSERT_NE(stood->base, nullptr);
    EXPECT_EQ(stood->base->classID, kClassID_TextAsset);
    EXPECT_EQ(stood->size, int(sizeof(StandInClass<kClassID_MonoScript>)));
}
