// Every class of the script events and of the engine API records, callbacks and attributes exists
// in "VexelEngine.dll" with its base, its generic arity, its fields and its methods (name and
// parameter count) as the classes' signature list gives them.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace
{
    struct ClassSignature
    {
        const char* namespaze;
        const char* name;
        const char* base;   // full name, or null for an interface-free root check skipped
        int32_t arity;      // generic type arguments
        const char* fields; // blank-separated
        const char* methods; // blank-separated name/parameter count
        bool serializationCallbacks;  // implements ISerializationCallbackReceiver
    };

    const char* const kEvents = "VexelEngine.Events";
    const ClassSignature kSignatures[] = {
        // Script events.
        {kEvents, "ScriptEventBase", "System.Object", 0, "m_CallList m_PersistentCallGroup m_EventTypeName m_CallsDirty",
         ".ctor/0 OnBeforeSerialize/0 OnAfterDeserialize/0 DirtyPersistentCalls/0 ToString/0", true},
        {kEvents, "ScriptEvent", "VexelEngine.Events.ScriptEventBase", 0, "m_InvokeArguments", ".ctor/0", true},
        {kEvents, "ScriptEvent`1", "VexelEngine.Events.ScriptEventBase", 1, "m_InvokeArguments", ".ctor/0", true},
        {kEvents, "ScriptEvent`2", "VexelEngine.Events.ScriptEventBase", 2, "m_InvokeArguments", ".ctor/0", true},
        {kEvents, "ScriptEvent`3", "VexelEngine.Events.ScriptEventBase", 3, "m_InvokeArguments", ".ctor/0", true},
        {kEvents, "ScriptEvent`4", "VexelEngine.Events.ScriptEventBase", 4, "m_InvokeArguments", ".ctor/0", true},
        {kEvents, "ScriptEventCallList", "System.Object", 0, "m_PersistentCallList m_RuntimeCallList m_ExecutingCallList m_NeedsUpdate",
         ".ctor/0 ClearPersistent/0", false},
        {kEvents, "ScriptEventPersistentCallGroup", "System.Object", 0, "m_Calls", ".ctor/0", false},
        {kEvents, "ScriptEventPersistentCall", "System.Object", 0, "m_ArgumentCache m_CallState", ".ctor/0", false},
        {kEvents, "ScriptEventArgumentCache", "System.Object", 0, "m_ObjectArgumentTypeName",
         ".ctor/0 OnBeforeSerialize/0 OnAfterDeserialize/0 TidyAssemblyTypeName/0", true},
        // Records, callbacks and attributes.
        {"VexelEngine", "WordWrapLayoutEntry", "VexelEngine.LayoutEntry", 0,
         "content optionMinHeight optionMaxHeight minWidth maxWidth minHeight maxHeight rect m_Style", ".ctor/3 MeasureWidth/0 MeasureHeight/0", false},
        {"VexelEngine", "GUIStyle", "System.Object", 0,
         "m_Handle m_Normal m_Hover m_Active m_Focused m_OnNormal m_OnHover m_OnActive m_OnFocused m_Border m_Padding m_Margin m_Overflow "
         "m_CachedFont",
         "CalcMinMaxWidth/3 CalcHeight/2 CalcSize/1 CalcOuterSize/1 Draw/5 Draw/6 Draw/3 Draw/4 DrawWithTextSelection/6 "
         "DrawWithTextSelection/5 InternalOnAfterDeserialize/0 op_Implicit/1",
         false},
        {"VexelEngine", "RectOffset", "System.Object", 0, "m_Ptr m_SourceStyle", ".ctor/0 Finalize/0 ToString/0 Cleanup/0", false},
        {"VexelEngine", "RectTransform", "VexelEngine.Transform", 0, "reapplyDrivenProperties", "SendReapplyDrivenProperties/1", false},
        {"VexelEngine", "RectTransform/DrivenPropertiesCallback", "System.MulticastDelegate", 0, "", "Invoke/1 BeginInvoke/3 EndInvoke/1", false},
        {"VexelEngine", "HostData", "System.Object", 0,
         "m_Nat m_GameType m_GameName m_ConnectedPlayers m_PlayerLimit m_IP m_Port m_PasswordProtected m_Comment m_GUID",
         ".ctor/0 get_useNat/0 set_useNat/1 get_gameType/0 set_gameType/1 get_gameName/0 set_gameName/1 get_connectedPlayers/0 "
         "set_connectedPlayers/1 get_playerLimit/0 set_playerLimit/1 get_ip/0 set_ip/1 get_port/0 set_port/1 get_passwordProtected/0 "
         "set_passwordProtected/1 get_comment/0 set_comment/1 get_guid/0 set_guid/1",
         false},
        {"VexelEngine", "HumanBone", "System.ValueType", 0, "m_BoneName m_HumanName limit", "get_boneName/0 set_boneName/1 get_humanName/0 set_humanName/1",
         false},
        {"VexelEngine", "HumanBoneLimit", "System.ValueType", 0, "m_Min m_Max m_Center m_AxisLength m_UseDefaultValues", "", false},
        {"VexelEngine", "SkeletonBone", "System.ValueType", 0, "name position rotation scale transformModified", "", false},
        {"VexelEngine", "HideInInspector", "System.Attribute", 0, "", ".ctor/0", false},
        {"VexelEngine", "ImageEffectOpaque", "System.Attribute", 0, "", ".ctor/0", false},
        {"VexelEngine", "ImageEffectTransformsToLDR", "System.Attribute", 0, "", ".ctor/0", false},
        {"VexelEngine", "SharedBetweenAnimatorsAttribute", "System.Attribute", 0, "", ".ctor/0", false},
        {"VexelEngine", "RequiredComponentsAttribute", "System.Attribute", 0, "m_Type0 m_Type1 m_Type2", ".ctor/1 .ctor/2", false},
    };

    std::string FullName(ManagedClassRecord* klass)
    {
        char* name = ClassGetFullName(klass);
        std::string text = name;
        FreeNative(name);
        return text;
    }

    bool HasOwnMethod(ManagedClassRecord* klass, const std::string& name, int32_t parameters)
    {
        for (int32_t i = 0; i < klass->methodCount; ++i)
            if (name == klass->methods[i]->name && klass->methods[i]->parameterCount == parameters)
                return true;
        return false;
    }
}

TEST(ScriptApiSignatureList, EveryClassHasItsBaseArityFieldsAndMethods)
{
    for (const ClassSignature& signature : kSignatures)
    {
        const std::string where = std::string(signature.namespaze) + "." + signature.name;
        ManagedClassRecord* klass = ClassFromName(GetImageByName("VexelEngine.dll"), signature.namespaze, signature.name);
        ASSERT_NE(klass, nullptr) << where;
        EnsureClassLayout(klass);
        ASSERT_NE(klass->parent, nullptr) << where;
        EXPECT_EQ(FullName(klass->parent), signature.base) << where;
        EXPECT_EQ(klass->genericArgumentCount, signature.arity) << where;
        EXPECT_EQ(klass->genericArgumentCount != 0, klass->HasFlag(kClassGenericDefinition)) << where;
        EXPECT_EQ(ClassIsSubclassOf(klass, &VexelEngine::ISerializationCallbackReceiver_Class), signature.serializationCallbacks) << where;

        std::istringstream fields(signature.fields);
        for (std::string field; fields >> field;)
            EXPECT_NE(FindField(klass, field.c_str()), nullptr) << where << " field " << field;
        std::istringstream methods(signature.methods);
        for (std::string method; methods >> method;)
        {
            const size_t slash = method.find('/');
            const std::string name = method.substr(0, slash);
            const int32_t parameters = std::stoi(method.substr(slash + 1));
            EXPECT_TRUE(HasOwnMethod(klass, name, parameters)) << where << " method " << method;
        }
    }
}
