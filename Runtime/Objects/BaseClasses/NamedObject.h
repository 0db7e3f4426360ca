// Base of every named asset (meshes, textures, materials, shaders, clips, fonts, text assets).
#pragma once
#include <cstring>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/Misc/ConstantString.h"

class NamedObject : public EditorExtension
{
    VEXEL_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension, true)
public:
    NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // Stored under the object's own label, unless it equals the current name.
    void SetName(const char* name) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ConstantString m_Name;
};

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    EngineString name;
    if constexpr (TransferFunction::IsWriting() || !TransferFunction::IsReading())
        name.assign(m_Name.c_str());
    transfer.Transfer(name, "m_Name", 1);
    transfer.Align();
    // Names read from files live under the String label.
    if constexpr (TransferFunction::IsReading())
        m_Name.Set(name.c_str(), kMemString);
}
