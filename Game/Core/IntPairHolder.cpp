#include "Game/Core/IntPairHolder.h"

ManagedClassRecord IntPair_Class;
ManagedClassRecord IntPairHolder_Class;

namespace
{
    MethodRecord s_Ctor = MakeMethod<&IntPairHolder_ctor>(".ctor");
}

void IntPairHolder_ctor(IntPairHolder_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->pairs = NewManagedArray(ArrayClassOf(&IntPair_Class), 1);
    ArrayElement<IntPair>(self->pairs, 0) = IntPair{0, 0};
}

void DefineIntPairHolderClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, IntPair_Class, "", "IntPair", &::ValueType_Class, 0)
        .ValueType(sizeof(IntPair), alignof(IntPair))
        .Field("first", uint32_t(ManagedBox::kValueOffset + offsetof(IntPair, first)), kTypeI4, &::Int32_Class)
        .Field("second", uint32_t(ManagedBox::kValueOffset + offsetof(IntPair, second)), kTypeI4, &::Int32_Class);
    ManagedClassBuilder(image, IntPairHolder_Class, "", "IntPairHolder", &::Object_Class, sizeof(IntPairHolder_Instance))
        .Field("pairs", offsetof(IntPairHolder_Instance, pairs), kTypeSzArray, ArrayClassOf(&IntPair_Class))
        .Method(s_Ctor);
}
