#include "ScriptApi/Records/RecordAttributes.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"

namespace VexelEngine
{
    ManagedClassRecord HideInInspector_Class;
    ManagedClassRecord ImageEffectOpaque_Class;
    ManagedClassRecord ImageEffectTransformsToLDR_Class;
    ManagedClassRecord SharedBetweenAnimatorsAttribute_Class;

    namespace
    {
        // System.Attribute's constructor does nothing.
        void Attribute_ctor(ManagedObjectHeader* self, const MethodRecord*) { NullCheck(self); }

        MethodRecord s_Ctors[4] = {MakeMethod<&Attribute_ctor>(".ctor"), MakeMethod<&Attribute_ctor>(".ctor"), MakeMethod<&Attribute_ctor>(".ctor"),
                                   MakeMethod<&Attribute_ctor>(".ctor")};
    }

    void DefineRecordAttributeClasses(ManagedImage* image)
    {
        struct Definition
        {
            ManagedClassRecord* klass;
            const char* name;
        };
        const Definition definitions[4] = {{&HideInInspector_Class, "HideInInspector"},
                                           {&ImageEffectOpaque_Class, "ImageEffectOpaque"},
                                           {&ImageEffectTransformsToLDR_Class, "ImageEffectTransformsToLDR"},
                                           {&SharedBetweenAnimatorsAttribute_Class, "SharedBetweenAnimatorsAttribute"}};
        for (int i = 0; i < 4; ++i)
            ManagedClassBuilder(image, *definitions[i].klass, "VexelEngine", definitions[i].name, &::Attribute_Class, sizeof(ManagedObjectHeader))
                .Sealed()
                .Method(s_Ctors[i]);
    }
}
