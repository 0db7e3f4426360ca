// The class between Object and the concrete object families (GameObject, Component, NamedObject);
// it adds no data in the runtime.
#pragma once
#include "Runtime/Objects/BaseClasses/Object.h"

class EditorExtension : public Object
{
    VEXEL_DECLARE_OBJECT_CLASS(EditorExtension, Object, false)
public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};
