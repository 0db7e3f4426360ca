#include "tests/ScriptApi/GameObjects/GameObjectTestClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "tests/ScriptApi/ScriptApiTestEnvironment.h"

namespace GameObjectTests
{
    ManagedClassRecord Rigid_Class;
    ManagedClassRecord Other_Class;
    ManagedClassRecord Recorder_Class;
    ManagedClassRecord Direct_Class;
    ManagedClassRecord Middle_Class;
    ManagedClassRecord Deeper_Class;
    ManagedClassRecord TwoOnDirect_Class;
    ManagedClassRecord MiddleRequires_Class;
    ManagedClassRecord BelowRequires_Class;
    ManagedClassRecord SingleBase_Class;
    ManagedClassRecord SingleSub_Class;
    ManagedClassRecord SingleLeaf_Class;
    ManagedClassRecord EditBase_Class;
    ManagedClassRecord EditSub_Class;

    namespace
    {
        using namespace VexelEngine;

        std::vector<std::string>& RecorderEvents()
        {
            static std::vector<std::string> events;
            return events;
        }

        template<const char* Name>
        void Record(ManagedObjectHeader*, const MethodRecord*)
        {
            RecorderEvents().push_back(Name);
        }

        constexpr char kAwake[] = "Awake";
        constexpr char kOnEnable[] = "OnEnable";
        constexpr char kStart[] = "Start";
        constexpr char kUpdate[] = "Update";
        constexpr char kOnDestroy[] = "OnDestroy";
        MethodRecord s_Awake = MakeMethod<&Record<kAwake>>("Awake");
        MethodRecord s_OnEnable = MakeMethod<&Record<kOnEnable>>("OnEnable");
        MethodRecord s_Start = MakeMethod<&Record<kStart>>("Start");
        MethodRecord s_Update = MakeMethod<&Record<kUpdate>>("Update");
        MethodRecord s_OnDestroy = MakeMethod<&Record<kOnDestroy>>("OnDestroy");


        void DefineTestClasses(ManagedImage* image)
        {
            const char* ns = "GameObjectTests";
            const uint32_t size = sizeof(Object_Instance);
            ManagedClassBuilder(image, Rigid_Class, ns, "Rigid", &Component_Class, size);
            ManagedClassBuilder(image, Other_Class, ns, "Other", &Component_Class, size);
            ManagedClassBuilder(image, Recorder_Class, ns, "Recorder", &MonoBehaviour_Class, size)
                .Method(s_Awake)
                .Method(s_OnEnable)
                .Method(s_Start)
                .Method(s_Update)
                .Method(s_OnDestroy);
            {
                ManagedClassBuilder builder(image, Direct_Class, ns, "Direct", &MonoBehaviour_Class, size);
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Rigid_Class), AttributeType(nullptr)},
                                  {AttributeField("m_Type2", AttributeType(&Other_Class))});
            }
            ManagedClassBuilder(image, Middle_Class, ns, "Middle", &MonoBehaviour_Class, size);
            {
                ManagedClassBuilder builder(image, Deeper_Class, ns, "Deeper", &Middle_Class, size);
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Rigid_Class), AttributeType(nullptr)},
                                  {AttributeField("m_Type2", AttributeType(&Other_Class))});
            }
            {
                ManagedClassBuilder builder(image, TwoOnDirect_Class, ns, "TwoOnDirect", &MonoBehaviour_Class, size);
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Rigid_Class)});
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Other_Class)});
            }
            {
                ManagedClassBuilder builder(image, MiddleRequires_Class, ns, "MiddleRequires", &MonoBehaviour_Class, size);
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Other_Class)});
            }
            {
                ManagedClassBuilder builder(image, BelowRequires_Class, ns, "BelowRequires", &MiddleRequires_Class, size);
                builder.Attribute(&RequiredComponentsAttribute_Class, {AttributeType(&Rigid_Class)});
            }
            ManagedClassBuilder(image, SingleBase_Class, ns, "SingleBase", &MonoBehaviour_Class, size).Attribute(&SingleComponentAttribute_Class);
            ManagedClassBuilder(image, SingleSub_Class, ns, "SingleSub", &SingleBase_Class, size).Attribute(&SingleComponentAttribute_Class);
            ManagedClassBuilder(image, SingleLeaf_Class, ns, "SingleLeaf", &Middle_Class, size).Attribute(&SingleComponentAttribute_Class);
            ManagedClassBuilder(image, EditBase_Class, ns, "EditBase", &MonoBehaviour_Class, size).Attribute(&EditModeExecutionAttribute_Class);
            ManagedClassBuilder(image, EditSub_Class, ns, "EditSub", &EditBase_Class, size);
        }

        ManagedImage s_Image = {"GameObjectsTests.dll", &DefineTestClasses, nullptr, nullptr};
        const bool s_Added = AddScriptApiTestImage(&s_Image);
    }

    std::vector<std::string> TakeRecorderEvents()
    {
        std::vector<std::string> events;
        events.swap(RecorderEvents());
        return events;
    }

    ManagedString* NewString(const char* text)
    {
        return StringFromUtf8(text);
    }

    std::string ReadString(ManagedString* string)
    {
        if (string == nullptr)
            return "(null)";
        char* text = StringToUtf8(string);
        std::string result(text);
        FreeNative(text);
        return result;
    }

    ManagedException* Raised(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            return wrapper.exception;
        }
        return nullptr;
    }

    std::string ExceptionMessage(ManagedException* exception)
    {
        return exception != nullptr ? ReadString(exception->message) : "(no exception)";
    }

    GenericInstance::GenericInstance(void* code, ManagedClassRecord* typeArgument, const MethodRecord* forward)
        : context{typeArgument, forward}, record{}
    {
        record.code = code;
        record.genericContext = context;
        record.name = "generic instance";
    }
}
