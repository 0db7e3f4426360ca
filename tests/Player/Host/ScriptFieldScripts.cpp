#include "tests/Player/Host/ScriptFieldScripts.h"
#include <array>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Gradient.h"
#include "Runtime/Foundation/Math/RectOffset.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptBindings/AnimationCurveScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/MathScriptBindings.h"
#include "tests/Mono/TestEngineClasses.h"

namespace
{
    ManagedClassRecord s_Vector3_Class;
    ManagedClassRecord s_AnimationCurve_Class;
    ManagedClassRecord s_Gradient_Class;
    ManagedClassRecord s_RectOffset_Class;
    ManagedClassRecord s_Receiver_Class;
    ManagedClassRecord s_FieldItem_Class;
    ManagedClassRecord s_FieldHolder_Class;
    ManagedClassRecord* s_PathList_Class = nullptr;

    // Every engine object the wrappers made; the stand-ins have no finalizers, so the scenario
    // frees them once the player has stopped.
    std::vector<AnimationCurve*> s_Curves;
    std::vector<GradientNEW*> s_Gradients;
    std::vector<RectOffset*> s_Offsets;

    // The stand-ins make their engine objects through the engine's own calls.
    void CurveCtor(FieldHolderWrapper* self, const MethodRecord*)
    {
        AnimationCurveScriptBindings::Init(self, nullptr);
        s_Curves.push_back(static_cast<AnimationCurve*>(self->native));
    }
    void GradientCtor(FieldHolderWrapper* self, const MethodRecord*)
    {
        GradientScriptBindings::Init(reinterpret_cast<VexelEngine::Gradient_Instance*>(self));
        s_Gradients.push_back(static_cast<GradientNEW*>(self->native));
    }
    void OffsetCtor(FieldHolderWrapper* self, const MethodRecord*)
    {
        RectOffsetScriptBindings::Init(self);
        s_Offsets.push_back(static_cast<RectOffset*>(self->native));
    }

    template<const char* Text>
    void Record(ManagedObjectHeader* self, const MethodRecord*) { FieldCallbacks().push_back({Text, self}); }
    constexpr char kItemBefore[] = "FieldItem.OnBeforeSerialize";
    constexpr char kItemAfter[] = "FieldItem.OnAfterDeserialize";
    constexpr char kHolderBefore[] = "FieldHolder.OnBeforeSerialize";
    constexpr char kHolderAfter[] = "FieldHolder.OnAfterDeserialize";

    MethodRecord s_CurveCtor = MakeMethod<&CurveCtor>(".ctor");
    MethodRecord s_GradientCtor = MakeMethod<&GradientCtor>(".ctor");
    MethodRecord s_OffsetCtor = MakeMethod<&OffsetCtor>(".ctor");
    MethodRecord s_ReceiverBefore = MakeMethodWithoutCode("OnBeforeSerialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ReceiverAfter = MakeMethodWithoutCode("OnAfterDeserialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ItemBefore = MakeMethod<&Record<kItemBefore>>("OnBeforeSerialize", kMethodVirtual);
    MethodRecord s_ItemAfter = MakeMethod<&Record<kItemAfter>>("OnAfterDeserialize", kMethodVirtual);
    MethodRecord s_HolderBefore = MakeMethod<&Record<kHolderBefore>>("OnBeforeSerialize", kMethodVirtual);
    MethodRecord s_HolderAfter = MakeMethod<&Record<kHolderAfter>>("OnAfterDeserialize", kMethodVirtual);

    ManagedClassBuilder& Receives(ManagedClassBuilder& builder, MethodRecord& before, MethodRecord& after)
    {
        return builder.Virtual(int(kObjectVirtualSlotCount), before)
            .Virtual(int(kObjectVirtualSlotCount) + 1, after)
            .Implements(&s_Receiver_Class, kObjectVirtualSlotCount);
    }

    FieldHolderWrapper* NewConstructed(ManagedClassRecord& klass)
    {
        FieldHolderWrapper* wrapper = static_cast<FieldHolderWrapper*>(ScriptingObjectNew(&klass));
        ScriptingRunConstructorAndLog(wrapper);
        return wrapper;
    }
}

std::vector<FieldCallback>& FieldCallbacks()
{
    static std::vector<FieldCallback> s_Callbacks;
    return s_Callbacks;
}

void DefineScriptFieldScripts(ManagedImage* image)
{
    const char* engine = "VexelEngine";
    const char* ns = "PlayerTests";
    const uint16_t kPublic = kFieldAttrPublic;
    ManagedClassBuilder(image, s_Vector3_Class, engine, "Vector3", &ValueType_Class, 0, kTypeValueType)
        .ValueType(sizeof(FieldHolderVector))
        .TypeAttributes(kTypeAttrSerializable);
    ManagedClassBuilder(image, s_AnimationCurve_Class, engine, "AnimationCurve", &Object_Class, sizeof(FieldHolderWrapper)).Method(s_CurveCtor);
    ManagedClassBuilder(image, s_Gradient_Class, engine, "Gradient", &Object_Class, sizeof(FieldHolderWrapper)).Method(s_GradientCtor);
    ManagedClassBuilder(image, s_RectOffset_Class, engine, "RectOffset", &Object_Class, sizeof(FieldHolderWrapper)).Method(s_OffsetCtor);
    ManagedClassBuilder(image, s_Receiver_Class, engine, "ISerializationCallbackReceiver", nullptr, 0)
        .Interface()
        .Method(s_ReceiverBefore)
        .Method(s_ReceiverAfter);
    ManagedClassBuilder item(image, s_FieldItem_Class, ns, "FieldItem", &Object_Class, sizeof(FieldHolderItem));
    Receives(item, s_ItemBefore, s_ItemAfter)
        .TypeAttributes(kTypeAttrSerializable)
        .Field("value", offsetof(FieldHolderItem, value), kTypeI4, &Int32_Class, kPublic)
        .Field("label", offsetof(FieldHolderItem, label), kTypeString, &String_Class, kPublic);

    s_PathList_Class = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&s_Vector3_Class}.data(), 1);
    ManagedClassBuilder holder(image, s_FieldHolder_Class, ns, "FieldHolder", &EngineMonoBehaviour_Class, sizeof(FieldHolderInstance));
    Receives(holder, s_HolderBefore, s_HolderAfter)
        .Field("count", offsetof(FieldHolderInstance, count), kTypeI4, &Int32_Class, kPublic)
        .Field("title", offsetof(FieldHolderInstance, title), kTypeString, &String_Class, kPublic)
        .Field("speeds", offsetof(FieldHolderInstance, speeds), kTypeSzArray, ArrayClassOf(&Single_Class), kPublic)
        .Field("path", offsetof(FieldHolderInstance, path), kTypeGenericInst, s_PathList_Class, kPublic)
        .Field("nested", offsetof(FieldHolderInstance, nested), kTypeClass, &s_FieldItem_Class, kPublic)
        .Field("items", offsetof(FieldHolderInstance, items), kTypeSzArray, ArrayClassOf(&s_FieldItem_Class), kPublic)
        .Field("inside", offsetof(FieldHolderInstance, inside), kTypeClass, &EngineTransform_Class, kPublic)
        .Field("outside", offsetof(FieldHolderInstance, outside), kTypeClass, &EngineObject_Class, kPublic)
        .Field("curve", offsetof(FieldHolderInstance, curve), kTypeClass, &s_AnimationCurve_Class, kPublic)
        .Field("gradient", offsetof(FieldHolderInstance, gradient), kTypeClass, &s_Gradient_Class, kPublic)
        .Field("offset", offsetof(FieldHolderInstance, offset), kTypeClass, &s_RectOffset_Class, kPublic);
}

FieldHolderItem* NewFieldItem(int32_t value, const char* label)
{
    FieldHolderItem* item = static_cast<FieldHolderItem*>(ScriptingObjectNew(&s_FieldItem_Class));
    item->value = value;
    item->label = ScriptingStringNew(label);
    return item;
}

FieldHolderWrapper* NewFieldCurve() { return NewConstructed(s_AnimationCurve_Class); }
FieldHolderWrapper* NewFieldGradient() { return NewConstructed(s_Gradient_Class); }
FieldHolderWrapper* NewFieldOffset() { return NewConstructed(s_RectOffset_Class); }

ManagedObjectHeader* NewFieldPath(const std::vector<FieldHolderVector>& points, int32_t capacity)
{
    ManagedList* list = static_cast<ManagedList*>(ScriptingObjectNew(s_PathList_Class));
    list->_items = ScriptingArrayNew(&s_Vector3_Class, sizeof(FieldHolderVector), capacity);
    list->_size = int32_t(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        list->_items->At<FieldHolderVector>(uint32_t(i)) = points[i];
    return list;
}

std::vector<FieldHolderVector> FieldPathPoints(ManagedObjectHeader* path)
{
    std::vector<FieldHolderVector> points;
    const ManagedList* list = static_cast<const ManagedList*>(path);
    if (list != nullptr && list->_items != nullptr)
        for (int32_t i = 0; i < list->_size && i < list->_items->GetLength(); ++i)
            points.push_back(list->_items->At<FieldHolderVector>(uint32_t(i)));
    return points;
}

void FreeFieldNatives()
{
    for (AnimationCurve* curve : s_Curves)
        VEXEL_DELETE(curve, kMemDefault);
    for (GradientNEW* gradient : s_Gradients)
        VEXEL_DELETE(gradient, kMemDefault);
    for (RectOffset* offset : s_Offsets)
        VEXEL_DELETE(offset, kMemDefault);
    s_Curves.clear();
    s_Gradients.clear();
    s_Offsets.clear();
}
