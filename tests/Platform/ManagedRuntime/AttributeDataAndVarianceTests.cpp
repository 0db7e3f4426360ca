// Reflection over custom-attribute data (constructor arguments, named fields and properties) and
// the declared variance of generic interfaces and delegates in type tests and casts.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::Utf8;

    struct TagAttribute : ManagedObjectHeader
    {
        int32_t number;
        ManagedString* label;
        ManagedObjectHeader* type;
        float weight;
        int32_t m_Order;
        ManagedBool flag;
    };

    struct TaggedObject : ManagedObjectHeader
    {
        int32_t legs;
    };

    ManagedClassRecord s_Tag_Class;
    ManagedClassRecord s_Marker_Class;
    ManagedClassRecord s_Tagged_Class;
    ManagedClassRecord s_TaggedChild_Class;
    ManagedClassRecord s_WrongArguments_Class;
    ManagedClassRecord s_UnknownField_Class;
    ManagedClassRecord s_RaisingConstructor_Class;

    // Defined here: this image is defined before the runtime tests' own image.
    ManagedClassRecord s_Creature_Class;
    ManagedClassRecord s_Bird_Class;  // a Creature
    ManagedClassRecord s_Fish_Class;  // a Creature
    ManagedClassRecord s_IProducer_Class;  // out T
    ManagedClassRecord s_IConsumer_Class;  // in T
    ManagedClassRecord s_IBox_Class;       // invariant
    ManagedClassRecord s_Producer_Class;   // delegate, out T
    ManagedClassRecord s_StringSource_Class;
    ManagedClassRecord s_IntSource_Class;
    ManagedClassRecord s_CreatureSink_Class;

    void Tag_ctor(TagAttribute* self, int32_t number, ManagedString* label, const MethodRecord*)
    {
        NullCheck(self);
        if (number < 0)
            RaiseManagedException(GetArgumentOutOfRangeException("negative tag"));
        self->number = number;
        self->label = label;
    }
    void Tag_ctor_Type(TagAttribute* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        NullCheck(self);
        self->type = type;
    }
    void Tag_set_order(TagAttribute* self, int32_t order, const MethodRecord*) { self->m_Order = order * 10; }
    void Marker_ctor(ManagedObjectHeader*, const MethodRecord*) {}
    void Tagged_Run(ManagedObjectHeader*, const MethodRecord*) {}

    ManagedClassRecord* const s_IntString[] = {&Int32_Class, &String_Class};
    ManagedClassRecord* const s_OneType[] = {&Type_Class};
    ManagedClassRecord* const s_OneInt[] = {&Int32_Class};
    MethodRecord s_TagCtor = WithParameterClasses(MakeMethod<&Tag_ctor>(".ctor"), s_IntString);
    MethodRecord s_TagCtorType = WithParameterClasses(MakeMethod<&Tag_ctor_Type>(".ctor"), s_OneType);
    MethodRecord s_TagSetOrder = WithParameterClasses(MakeMethod<&Tag_set_order>("set_order"), s_OneInt);
    MethodRecord s_MarkerCtor = MakeMethod<&Marker_ctor>(".ctor");
    MethodRecord s_TaggedRun = MakeMethod<&Tagged_Run>("Run");

    ManagedClassRecord* Instance(ManagedClassRecord& definition, ManagedClassRecord* argument)
    {
        return MakeGenericClass(&definition, &argument, 1);
    }

    void DefineClasses(ManagedImage* image)
    {
        const char* ns = "Tests.Reflection";
        ManagedClassBuilder(image, s_Tag_Class, ns, "TagAttribute", &Attribute_Class, sizeof(TagAttribute))
            .Field("number", offsetof(TagAttribute, number), kTypeI4, &Int32_Class)
            .Field("label", offsetof(TagAttribute, label), kTypeString, &String_Class)
            .Field("type", offsetof(TagAttribute, type), kTypeClass, &Type_Class)
            .Field("weight", offsetof(TagAttribute, weight), kTypeR4, &Single_Class)
            .Field("m_Order", offsetof(TagAttribute, m_Order), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Field("flag", offsetof(TagAttribute, flag), kTypeBoolean, &Boolean_Class)
            .Method(s_TagCtor)
            .Method(s_TagCtorType)
            .Method(s_TagSetOrder);
        ManagedClassBuilder(image, s_Marker_Class, ns, "MarkerAttribute", &Attribute_Class, sizeof(ManagedObjectHeader)).Method(s_MarkerCtor);
        ManagedClassBuilder(image, s_Tagged_Class, ns, "Tagged", &Object_Class, sizeof(TaggedObject))
            .Attribute(&s_Tag_Class, {AttributeInt32(7), AttributeString("seven")},
                       {AttributeField("weight", AttributeSingle(2.5f)), AttributeProperty("order", AttributeInt32(3)),
                        AttributeField("flag", AttributeBool(true))})
            .Attribute(&s_Marker_Class)
            .Attribute(&s_Tag_Class, {AttributeType(&String_Class)})
            .Field("legs", offsetof(TaggedObject, legs), kTypeI4, &Int32_Class)
            .FieldAttribute(&s_Tag_Class, {AttributeInt32(1), AttributeString(nullptr)})
            .Method(s_TaggedRun)
            .MethodAttribute(&s_Tag_Class, {AttributeType(nullptr)});
        ManagedClassBuilder(image, s_TaggedChild_Class, ns, "TaggedChild", &s_Tagged_Class, sizeof(TaggedObject)).Attribute(&s_Marker_Class);
        ManagedClassBuilder(image, s_WrongArguments_Class, ns, "WrongArguments", &Object_Class, sizeof(ManagedObjectHeader))
            .Attribute(&s_Tag_Class, {AttributeBool(true)});
        ManagedClassBuilder(image, s_UnknownField_Class, ns, "UnknownField", &Object_Class, sizeof(ManagedObjectHeader))
            .Attribute(&s_Tag_Class, {AttributeType(&String_Class)}, {AttributeField("missing", AttributeInt32(1))});
        ManagedClassBuilder(image, s_RaisingConstructor_Class, ns, "RaisingConstructor", &Object_Class, sizeof(ManagedObjectHeader))
            .Attribute(&s_Tag_Class, {AttributeInt32(-1), AttributeString("x")});

        ManagedClassBuilder(image, s_Creature_Class, ns, "Creature", &Object_Class, sizeof(ManagedObjectHeader));
        ManagedClassBuilder(image, s_Bird_Class, ns, "Bird", &s_Creature_Class, sizeof(ManagedObjectHeader)).Sealed();
        ManagedClassBuilder(image, s_Fish_Class, ns, "Fish", &s_Creature_Class, sizeof(ManagedObjectHeader)).Sealed();
        ManagedClassBuilder(image, s_IProducer_Class, ns, "IProducer`1", nullptr, 0).Interface().GenericDefinition(1).Variance(0, kVarianceCovariant);
        ManagedClassBuilder(image, s_IConsumer_Class, ns, "IConsumer`1", nullptr, 0).Interface().GenericDefinition(1).Variance(0, kVarianceContravariant);
        ManagedClassBuilder(image, s_IBox_Class, ns, "IBox`1", nullptr, 0).Interface().GenericDefinition(1);
        ManagedClassBuilder(image, s_Producer_Class, ns, "Producer`1", &MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .GenericDefinition(1)
            .Variance(0, kVarianceCovariant);
        ManagedClassBuilder(image, s_StringSource_Class, ns, "StringSource", &Object_Class, sizeof(ManagedObjectHeader))
            .Implements(Instance(s_IProducer_Class, &String_Class), kObjectVirtualSlotCount)
            .Implements(Instance(s_IBox_Class, &String_Class), kObjectVirtualSlotCount)
            .Implements(Instance(IEnumerableOfT_Class, &String_Class), kObjectVirtualSlotCount);
        ManagedClassBuilder(image, s_IntSource_Class, ns, "IntSource", &Object_Class, sizeof(ManagedObjectHeader))
            .Implements(Instance(s_IProducer_Class, &Int32_Class), kObjectVirtualSlotCount);
        ManagedClassBuilder(image, s_CreatureSink_Class, ns, "CreatureSink", &Object_Class, sizeof(ManagedObjectHeader))
            .Implements(Instance(s_IConsumer_Class, &s_Creature_Class), kObjectVirtualSlotCount);
    }

    ManagedImage s_Image = {"ReflectionTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Registered = (RegisterManagedImage(&s_Image), true);

    TagAttribute* TagAt(ManagedArray* attributes, uint32_t index)
    {
        return static_cast<TagAttribute*>(attributes->At<ManagedObjectHeader*>(index));
    }
}

TEST(ManagedAttributeData, ReflectionMakesEachAttributeWithItsArgumentsAndNamedValues)
{
    ManagedArray* all = GetClassCustomAttributes(&s_Tagged_Class, nullptr, false);
    ASSERT_EQ(all->GetLength(), 3);
    EXPECT_EQ(all->klass, ArrayClassOf(&Object_Class));
    TagAttribute* first = TagAt(all, 0);
    ASSERT_EQ(first->klass, &s_Tag_Class);
    EXPECT_EQ(first->number, 7);
    EXPECT_EQ(Utf8(first->label), "seven");
    EXPECT_EQ(first->weight, 2.5f);
    EXPECT_EQ(first->m_Order, 30) << "the named property goes through its setter";
    EXPECT_EQ(first->flag, 1);
    EXPECT_EQ(all->At<ManagedObjectHeader*>(1)->klass, &s_Marker_Class);
    TagAttribute* third = TagAt(all, 2);
    EXPECT_EQ(third->type, TypeFromHandle(&String_Class)) << "the System.Type constructor was chosen by its argument";
    EXPECT_EQ(third->label, nullptr);

    // A filter keeps the order and gives an array of the filter class; every request makes new objects.
    ManagedArray* tags = GetClassCustomAttributes(&s_Tagged_Class, &s_Tag_Class, false);
    ASSERT_EQ(tags->GetLength(), 2);
    EXPECT_EQ(tags->klass, ArrayClassOf(&s_Tag_Class));
    EXPECT_NE(TagAt(tags, 0), first);
    EXPECT_EQ(TagAt(tags, 0)->number, 7);

    // Fields and methods carry their own data; a null string and a null type stay null.
    ManagedArray* onField = GetFieldCustomAttributes(FindField(&s_Tagged_Class, "legs"), nullptr);
    ASSERT_EQ(onField->GetLength(), 1);
    EXPECT_EQ(TagAt(onField, 0)->number, 1);
    EXPECT_EQ(TagAt(onField, 0)->label, nullptr);
    ManagedArray* onMethod = GetMethodCustomAttributes(FindMethod(&s_Tagged_Class, "Run", 0), &s_Tag_Class);
    ASSERT_EQ(onMethod->GetLength(), 1);
    EXPECT_EQ(TagAt(onMethod, 0)->type, nullptr);
    EXPECT_EQ(GetFieldCustomAttributes(nullptr, nullptr)->GetLength(), 0);
}

TEST(ManagedAttributeData, InheritAddsTheBaseClassesAttributesAfterTheOwn)
{
    EXPECT_EQ(GetClassCustomAttributes(&s_TaggedChild_Class, nullptr, false)->GetLength(), 1);
    ManagedArray* inherited = GetClassCustomAttributes(&s_TaggedChild_Class, nullptr, true);
    ASSERT_EQ(inherited->GetLength(), 4);
    EXPECT_EQ(inherited->At<ManagedObjectHeader*>(0)->klass, &s_Marker_Class);
    EXPECT_EQ(TagAt(inherited, 1)->number, 7);
    EXPECT_EQ(GetClassCustomAttributes(&s_TaggedChild_Class, &s_Marker_Class, true)->GetLength(), 2);
}

TEST(ManagedAttributeData, TypeGetCustomAttributesIsTheManagedEntry)
{
    ManagedObjectHeader* type = TypeFromHandle(&s_Tagged_Class);
    ManagedArray* tags = Type_GetCustomAttributes_Type(type, TypeFromHandle(&s_Tag_Class), 0, nullptr);
    ASSERT_EQ(tags->GetLength(), 2);
    EXPECT_EQ(TagAt(tags, 0)->number, 7);
    EXPECT_EQ(Type_GetCustomAttributes(TypeFromHandle(&s_TaggedChild_Class), 1, nullptr)->GetLength(), 4);
    ManagedException* e = Catch([&] { Type_GetCustomAttributes_Type(type, nullptr, 0, nullptr); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &ArgumentNullException_Class);
}

TEST(ManagedAttributeData, DataThatFitsNoMemberOrAConstructorThatRaisesFailsTheRequest)
{
    struct Case
    {
        ManagedClassRecord* owner;
        ManagedClassRecord* raised;
        const char* message;
    };
    const Case cases[] = {
        {&s_WrongArguments_Class, &MissingMethodException_Class,
         "The custom attribute 'Tests.Reflection.TagAttribute' has no constructor that takes its arguments."},
        {&s_UnknownField_Class, &MissingMethodException_Class, "The custom attribute 'Tests.Reflection.TagAttribute' has no field 'missing'."},
        {&s_RaisingConstructor_Class, &ArgumentOutOfRangeException_Class, "negative tag"},
    };
    for (const Case& c : cases)
    {
        ManagedException* e = Catch([&] { GetClassCustomAttributes(c.owner, nullptr, false); });
        ASSERT_NE(e, nullptr) << c.owner->name;
        EXPECT_EQ(e->klass, c.raised) << c.owner->name;
        EXPECT_EQ(Utf8(e->message), c.message);
    }
}

TEST(ManagedVariance, CastsFollowTheDeclaredVarianceOfInterfaces)
{
    ManagedObjectHeader* strings = NewManagedObject(&s_StringSource_Class);
    ManagedObjectHeader* ints = NewManagedObject(&s_IntSource_Class);
    ManagedObjectHeader* sink = NewManagedObject(&s_CreatureSink_Class);
    struct Case
    {
        ManagedObjectHeader* object;
        ManagedClassRecord* target;
        bool allowed;
    };
    const Case cases[] = {
        {strings, Instance(s_IProducer_Class, &String_Class), true},
        {strings, Instance(s_IProducer_Class, &Object_Class), true},      // out: string -> object
        {strings, Instance(s_IProducer_Class, &s_Creature_Class), false},
        {strings, Instance(IEnumerableOfT_Class, &Object_Class), true},  // the class library's IEnumerable<out T>
        {strings, Instance(s_IBox_Class, &String_Class), true},
        {strings, Instance(s_IBox_Class, &Object_Class), false},         // invariant
        {ints, Instance(s_IProducer_Class, &Object_Class), false},       // value-type arguments never vary
        {sink, Instance(s_IConsumer_Class, &s_Bird_Class), true},           // in: takes animals, so takes dogs
        {sink, Instance(s_IConsumer_Class, &s_Creature_Class), true},
        {sink, Instance(s_IConsumer_Class, &Object_Class), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsInst(c.object, c.target) != nullptr, c.allowed) << c.object->klass->name << " as " << c.target->name;
        ManagedException* e = Catch([&] { CastClass(c.object, c.target); });
        EXPECT_EQ(e == nullptr, c.allowed);
        if (e != nullptr)
        {
            EXPECT_EQ(e->klass, &InvalidCastException_Class);
        }
    }
    ManagedException* e = Catch([&] { CastClass(strings, Instance(s_IProducer_Class, &s_Creature_Class)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Utf8(e->message), "Unable to cast object of type 'Tests.Reflection.StringSource' to type "
                                "'Tests.Reflection.IProducer`1<Tests.Reflection.Creature>'.");
}

TEST(ManagedVariance, DelegatesAndArraysOfVariantInterfaces)
{
    ManagedObjectHeader* producer = NewManagedObject(Instance(s_Producer_Class, &s_Bird_Class));
    EXPECT_EQ(CastClass(producer, Instance(s_Producer_Class, &s_Creature_Class)), producer);
    ManagedException* e = Catch([&] { CastClass(producer, Instance(s_Producer_Class, &s_Fish_Class)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &InvalidCastException_Class);
    EXPECT_FALSE(IsAssignableFrom(Instance(s_Producer_Class, &s_Bird_Class), Instance(s_Producer_Class, &s_Creature_Class)));

    // Array covariance composes with variance: IProducer<string>[] stores where IProducer<object>[] is expected.
    ManagedClassRecord* stringProducers = ArrayClassOf(Instance(s_IProducer_Class, &String_Class));
    EXPECT_TRUE(IsAssignableFrom(ArrayClassOf(Instance(s_IProducer_Class, &Object_Class)), stringProducers));
    EXPECT_FALSE(IsAssignableFrom(ArrayClassOf(Instance(s_IBox_Class, &Object_Class)), ArrayClassOf(Instance(s_IBox_Class, &String_Class))));
    ManagedArray* array = NewManagedArray(ArrayClassOf(Instance(s_IProducer_Class, &Object_Class)), 1);
    EXPECT_EQ(Catch([&] { ArrayStoreReference(array, 0, NewManagedObject(&s_StringSource_Class)); }), nullptr);
    e = Catch([&] { ArrayStoreReference(array, 0, NewManagedObject(&s_IntSource_Class)); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->klass, &ArrayTypeMismatchException_Class);
}
