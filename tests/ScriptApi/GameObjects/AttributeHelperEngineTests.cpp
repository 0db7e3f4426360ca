// AttributeHelperEngine: the component rules the engine reads from a script class's attributes,
// called directly and through the engine's table of script methods.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "ScriptApi/GameObjects/AttributeHelperEngine.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"

using namespace VexelEngine;
using namespace GameObjectTests;

namespace
{
    ManagedObjectHeader* TypeOf(ManagedClassRecord* klass) { return TypeFromHandle(klass); }

    std::vector<ManagedClassRecord*> ClassesOf(ManagedArray* types)
    {
        std::vector<ManagedClassRecord*> classes;
        for (int32_t i = 0; i < types->GetLength(); ++i)
            classes.push_back(ClassFromSystemType(types->At<ManagedObjectHeader*>(i)));
        return classes;
    }
}

TEST(AttributeHelperEngine, RequiredComponentsOfTheClassAndItsBases)
{
    typedef std::vector<ManagedClassRecord*> Classes;
    struct Case
    {
        ManagedClassRecord* klass;
        bool isNull;
        Classes expected;
    };
    const Case cases[] = {
        // One attribute directly below MonoBehaviour: its three fields as they are, null included.
        {&Direct_Class, false, {&Rigid_Class, nullptr, &Other_Class}},
        // The same attribute a level further down: only the types that are set.
        {&Deeper_Class, false, {&Rigid_Class, &Other_Class}},
        // Two attributes directly below MonoBehaviour: the list, in attribute order.
        {&TwoOnDirect_Class, false, {&Rigid_Class, &Other_Class}},
        // Attributes on a class and its base: the subclass's first.
        {&BelowRequires_Class, false, {&Rigid_Class, &Other_Class}},
        {&Middle_Class, true, {}},
        {&Recorder_Class, true, {}},
        {&MonoBehaviour_Class, true, {}},
        {nullptr, true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass != nullptr ? c.klass->name : "null");
        ManagedArray* types = AttributeHelperEngine_GetRequiredComponents(nullptr, TypeOf(c.klass), nullptr);
        if (c.isNull)
        {
            EXPECT_EQ(nullptr, types);
            continue;
        }
        ASSERT_NE(nullptr, types);
        EXPECT_EQ(ArrayClassOf(&Type_Class), types->klass);
        EXPECT_EQ(c.expected, ClassesOf(types));
    }
}

TEST(AttributeHelperEngine, SingleComponentAndEditModeWalkStopsAtMonoBehaviour)
{
    struct Case
    {
        ManagedClassRecord* klass;
        ManagedClassRecord* singleComponentClass;
        bool editMode;
    };
    const Case cases[] = {
        // Both carry the attribute: the one nearest to MonoBehaviour wins.
        {&SingleSub_Class, &SingleBase_Class, false},
        {&SingleBase_Class, &SingleBase_Class, false},
        {&SingleLeaf_Class, &SingleLeaf_Class, false},
        {&EditSub_Class, nullptr, true},
        {&EditBase_Class, nullptr, true},
        {&Recorder_Class, nullptr, false},
        {&MonoBehaviour_Class, nullptr, false},
        // A class that is no script component walks to the root.
        {&Rigid_Class, nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass != nullptr ? c.klass->name : "null");
        ManagedObjectHeader* single = AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion(nullptr, TypeOf(c.klass), nullptr);
        EXPECT_EQ(c.singleComponentClass, ClassFromSystemType(single));
        EXPECT_EQ(c.editMode ? 1 : 0, AttributeHelperEngine_CheckIsEditorScript(nullptr, TypeOf(c.klass), nullptr));
    }
}

TEST(AttributeHelperEngine, TheEngineFindsAndInvokesTheHelpersByName)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ASSERT_NE(nullptr, common.attributeHelperEngine_CheckIsEditorScript);
    ASSERT_NE(nullptr, common.attributeHelperEngine_GetParentTypeDisallowingMultipleInclusion);
    ASSERT_NE(nullptr, common.attributeHelperEngine_GetRequiredComponents);

    auto invoke = [](ScriptingMethodPtr method, ManagedClassRecord* klass) {
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(TypeOf(klass));
        return invocation.Invoke();
    };
    ScriptingObject editor = invoke(common.attributeHelperEngine_CheckIsEditorScript, &EditSub_Class);
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(1, *static_cast<ManagedBool*>(UnboxValue(editor)));
    EXPECT_EQ(TypeOf(&SingleBase_Class), invoke(common.attributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, &SingleSub_Class));
    auto* required = static_cast<ManagedArray*>(invoke(common.attributeHelperEngine_GetRequiredComponents, &Deeper_Class));
    ASSERT_NE(nullptr, required);
    EXPECT_EQ(2, required->GetLength());

    // The static constructor kept one attribute type in each of its arrays.
    auto* statics = static_cast<AttributeHelperEngine_Statics*>(AttributeHelperEngine_Class.staticFields);
    ASSERT_NE(nullptr, statics->_requireComponentArray);
    EXPECT_EQ(TypeOf(&RequiredComponentsAttribute_Class), statics->_requireComponentArray->At<ManagedObjectHeader*>(0));
    EXPECT_EQ(TypeOf(&SingleComponentAttribute_Class), statics->_disallowMultipleComponentArray->At<ManagedObjectHeader*>(0));
    EXPECT_EQ(TypeOf(&EditModeExecutionAttribute_Class), statics->_executeInEditModeArray->At<ManagedObjectHeader*>(0));
}
