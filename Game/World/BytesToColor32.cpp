#include "Game/World/BytesToColor32.h"

using namespace VexelEngine;

ManagedClassRecord BytesToColor32_Class;

namespace
{
    ManagedClassRecord* const s_Bytes[] = {&::Object_Class};  // byte[]
    MethodRecord s_Convert = WithParameterClasses(MakeMethod<&BytesToColor32_Convert>("Convert", kMethodStatic), s_Bytes);
}

ManagedArray* BytesToColor32_Convert(void*, ManagedArray* bytes, const MethodRecord*)
{
    if (bytes == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: bytes"));
    const int32_t count = int32_t(bytes->GetLength()) / 4;
    ManagedArray* colors = NewManagedArray(ArrayClassOf(&Color32_Class), count);
    const uint8_t* in = bytes->Data<uint8_t>();
    for (int32_t k = 0; k < count; ++k)
        colors->At<Color32>(uint32_t(k)) = Color32{in[4 * k], in[4 * k + 1], in[4 * k + 2], in[4 * k + 3]};
    return colors;
}

void DefineBytesToColor32Class(ManagedImage* image)
{
    ManagedClassBuilder(image, BytesToColor32_Class, "", "BytesToColor32", &::Object_Class, sizeof(ManagedObjectHeader))
        .Abstract()
        .Sealed()
        .Method(s_Convert);
}
