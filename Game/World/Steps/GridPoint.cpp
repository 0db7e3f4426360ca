#include "Game/World/Steps/GridPoint.h"

ManagedClassRecord GridPoint_Class;

namespace
{
    ManagedClassRecord* const s_IntInt[] = {&::Int32_Class, &::Int32_Class};
    MethodRecord s_Ctor = WithParameterClasses(MakeMethod<&GridPoint_ctor>(".ctor"), s_IntInt);
}

void GridPoint_ctor(GridPoint_Instance* self, int32_t row, int32_t column, const MethodRecord*)
{
    NullCheck(self);
    self->row = row;
    self->column = column;
}

void DefineGridPointClass(ManagedImage* image)
{
    ManagedClassBuilder(image, GridPoint_Class, "", "GridPoint", &::Object_Class, sizeof(GridPoint_Instance))
        .Field("row", offsetof(GridPoint_Instance, row), kTypeI4, &::Int32_Class)
        .Field("column", offsetof(GridPoint_Instance, column), kTypeI4, &::Int32_Class)
        .Method(s_Ctor);
}
