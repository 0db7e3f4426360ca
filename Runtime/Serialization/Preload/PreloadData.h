// PreloadData: the asset listing what a scene or the global managers file must have loaded
// first (m_Assets), and the asset bundles whose preload tables it also needs (m_Dependencies).
#pragma once
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class PreloadData : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(PreloadData, NamedObject, false)
public:
    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    bool IsLeafAsset() const override { return true; }

    void GetAssetInstanceIDs(dynamic_array<InstanceID>& out) const;

    std::vector<PPtr<Object>> m_Assets;
    std::vector<std::string> m_Dependencies;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Assets, "m_Assets");
        transfer.Transfer(m_Dependencies, "m_Dependencies");
    }
};

// Registers the class and its transfers and rebuilds the class tables, for environments without
// the player, whose class list registers the class.
void RegisterPreloadDataClass();
