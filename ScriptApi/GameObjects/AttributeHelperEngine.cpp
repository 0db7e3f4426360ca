#include "ScriptApi/GameObjects/AttributeHelperEngine.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/ComponentAttributes.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

namespace VexelEngine
{
    ManagedClassRecord AttributeHelperEngine_Class;

    namespace
    {
        // The class and its bases, nearest first, stopping before VexelEngine.MonoBehaviour or at
        // the root. Class records are static, so a local array holds them; depth is 8-bit.
        struct ClassWalk
        {
            ManagedClassRecord* classes[256];
            int count = 0;
        };

        void WalkBelowMonoBehaviour(ManagedClassRecord* klass, ClassWalk& walk)
        {
            for (ManagedClassRecord* c = klass; c != nullptr && c != &MonoBehaviour_Class && walk.count < 256; c = c->parent)
                walk.classes[walk.count++] = c;
        }

        ManagedArray* NewTypeArray(int32_t length)
        {
            return NewManagedArray(ArrayClassOf(&Type_Class), length);
        }

        ManagedArray* OneTypeArray(ManagedClassRecord* klass)
        {
            ManagedArray* array = NewTypeArray(1);
            ArrayStoreReference(array, 0, TypeFromHandle(klass));
            return array;
        }

        AttributeHelperEngine_Statics* Statics()
        {
            EnsureClassLayout(&AttributeHelperEngine_Class);
            return static_cast<AttributeHelperEngine_Statics*>(AttributeHelperEngine_Class.staticFields);
        }
    }

    void AttributeHelperEngine_cctor(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&Type_Class);
        AttributeHelperEngine_Statics* statics = Statics();
        statics->_disallowMultipleComponentArray = OneTypeArray(&SingleComponentAttribute_Class);
        statics->_executeInEditModeArray = OneTypeArray(&EditModeExecutionAttribute_Class);
        statics->_requireComponentArray = OneTypeArray(&RequiredComponentsAttribute_Class);
    }

    ManagedObjectHeader* AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        StaticConstructorGuard(&AttributeHelperEngine_Class);
        ClassWalk walk;
        WalkBelowMonoBehaviour(ClassFromSystemType(type), walk);
        // From the class nearest to MonoBehaviour down to the given one.
        for (int i = walk.count - 1; i >= 0; --i)
            if (ClassHasAttribute(walk.classes[i], &SingleComponentAttribute_Class))
                return TypeFromHandle(walk.classes[i]);
        return nullptr;
    }

    ManagedArray* AttributeHelperEngine_GetRequiredComponents(void*, ManagedObjectHeader* klass, const MethodRecord*)
    {
        StaticConstructorGuard(&AttributeHelperEngine_Class);
        ManagedClassRecord* start = ClassFromSystemType(klass);
        if (start == nullptr)
            return nullptr;
        ClassWalk walk;
        WalkBelowMonoBehaviour(start, walk);

        // Two passes over the same attributes stand in for the growing list: the first counts
        // the types (and answers the single direct attribute at once), the second fills the array.
        ManagedClassRecord* arrayClass = ArrayClassOf(&RequiredComponentsAttribute_Class);
        bool listCreated = false;
        int32_t typeCount = 0;
        for (int i = 0; i < walk.count; ++i)
        {
            ManagedArray* attributes = CastClass<ManagedArray>(GetOwnRequiredComponentsAttributes(walk.classes[i]), arrayClass);
            for (int32_t a = 0; a < attributes->GetLength(); ++a)
            {
                auto* attribute = ArrayElement<RequiredComponentsAttribute_Instance*>(attributes, a);
                if (!listCreated && attributes->GetLength() == 1 && walk.classes[i]->parent == &MonoBehaviour_Class)
                {
                    ManagedArray* direct = NewTypeArray(3);
                    ArrayStoreReference(direct, 0, attribute->m_Type0);
                    ArrayStoreReference(direct, 1, attribute->m_Type1);
                    ArrayStoreReference(direct, 2, attribute->m_Type2);
                    return direct;
                }
                listCreated = true;
                typeCount += (attribute->m_Type0 != nullptr) + (attribute->m_Type1 != nullptr) + (attribute->m_Type2 != nullptr);
            }
        }
        if (!listCreated)
            return nullptr;

        ManagedArray* result = NewTypeArray(typeCount);
        int32_t next = 0;
        for (int i = 0; i < walk.count; ++i)
        {
            ManagedArray* attributes = GetOwnRequiredComponentsAttributes(walk.classes[i]);
            for (int32_t a = 0; a < attributes->GetLength(); ++a)
            {
                auto* attribute = ArrayElement<RequiredComponentsAttribute_Instance*>(attributes, a);
                for (ManagedObjectHeader* type : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
                    if (type != nullptr)
                        ArrayStoreReference(result, next++, type);
            }
        }
        return result;
    }

    ManagedBool AttributeHelperEngine_CheckIsEditorScript(void*, ManagedObjectHeader* klass, const MethodRecord*)
    {
        StaticConstructorGuard(&AttributeHelperEngine_Class);
        ClassWalk walk;
        WalkBelowMonoBehaviour(ClassFromSystemType(klass), walk);
        for (int i = 0; i < walk.count; ++i)
            if (ClassHasAttribute(walk.classes[i], &EditModeExecutionAttribute_Class))
                return 1;
        return 0;
    }

    namespace
    {
        MethodRecord s_AttributeHelperEngine_cctor = MakeMethod<&AttributeHelperEngine_cctor>(".cctor", kMethodStatic);
        MethodRecord s_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion =
            MakeMethod<&AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion>("GetParentTypeDisallowingMultipleInclusion", kMethodStatic, &Type_Class);
        MethodRecord s_AttributeHelperEngine_GetRequiredComponents =
            MakeMethod<&AttributeHelperEngine_GetRequiredComponents>("GetRequiredComponents", kMethodStatic);
        MethodRecord s_AttributeHelperEngine_CheckIsEditorScript =
            MakeMethod<&AttributeHelperEngine_CheckIsEditorScript>("CheckIsEditorScript", kMethodStatic, &Boolean_Class);
    }

    void DefineAttributeHelperEngineClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, AttributeHelperEngine_Class, "VexelEngine", "AttributeHelperEngine", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("_disallowMultipleComponentArray", offsetof(AttributeHelperEngine_Statics, _disallowMultipleComponentArray), kTypeSzArray, nullptr, kFieldAttrPrivate | kFieldAttrStatic)
            .StaticField("_executeInEditModeArray", offsetof(AttributeHelperEngine_Statics, _executeInEditModeArray), kTypeSzArray, nullptr, kFieldAttrPrivate | kFieldAttrStatic)
            .StaticField("_requireComponentArray", offsetof(AttributeHelperEngine_Statics, _requireComponentArray), kTypeSzArray, nullptr, kFieldAttrPrivate | kFieldAttrStatic)
            .StaticSize(sizeof(AttributeHelperEngine_Statics))
            .StaticConstructor(s_AttributeHelperEngine_cctor)
            .Method(s_AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion)
            .Method(s_AttributeHelperEngine_GetRequiredComponents)
            .Method(s_AttributeHelperEngine_CheckIsEditorScript);
    }
}
