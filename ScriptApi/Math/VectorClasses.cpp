#include "ScriptApi/Math/VectorClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/Application/TextFormat.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/FieldRangeAttribute.h"
#include "ScriptApi/Math/Gradient.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/MathClasses.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/MethodModeAttribute.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

namespace VexelEngine
{
    ManagedString* FormatBoxedComponents(ManagedString* format, ManagedClassRecord* componentClass, const void* components,
                                         size_t componentSize, int32_t count)
    {
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), count);
        const char* component = static_cast<const char*>(components);
        for (int32_t i = 0; i < count; ++i)
            ArrayStoreReference(arguments, i, BoxValue(componentClass, component + static_cast<size_t>(i) * componentSize));
        StaticConstructorGuard(&TextFormat_Class);
        return TextFormat_Format(nullptr, format, arguments, nullptr);
    }

    void RaiseIndexOutOfRangeWithMessage(ManagedString* message)
    {
        RaiseWithMessage(&IndexOutOfRangeException_Class, message);
    }

    // Scalar math first (the vectors' members lean on it), then the vectors, the colours (which
    // convert to Vector4), masks, random numbers, gradients and the attribute classes.
    void DefineVectorClasses(ManagedImage* image)
    {
        DefineMathfClasses(image);
        DefineVector2Class(image);
        DefineVector3Class(image);
        DefineVector4Class(image);
        DefineColorClasses(image);
        DefineLayerMaskClass(image);
        DefineRandomClass(image);
        DefineGradientClass(image);
        DefineFieldRangeAttributeClass(image);
        DefineMethodModeAttributeClass(image);
    }
}
