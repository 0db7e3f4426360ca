// Writes the content the player loads. Usage: vexel_content_builder <output file>
// For now the content is one demo text asset.
#include <cstdio>
#include <string>
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Objects/BaseClasses/ClassRegistration.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // A named block of text.
    class DemoTextAsset : public NamedObject
    {
        VEXEL_DECLARE_OBJECT_CLASS(DemoTextAsset, NamedObject, 49, false)
    public:
        DemoTextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            Super::Transfer(transfer);
            transfer.Transfer(m_Script, "m_Script");
        }

        std::string m_Script;
    };
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    RuntimeInitialize();
    RegisterAllClasses();
    RegisterClassCallbacks(DemoTextAsset::kClassID, &DemoTextAsset::RegisterClass, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<DemoTextAsset>();

    int status = 1;
    {
        ContentIdentifiers identifiers;
        DemoTextAsset* asset = static_cast<DemoTextAsset*>(Object::Produce(DemoTextAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
        asset->SetName("Readme");
        asset->m_Script = "Built by the Vexel content builder.";
        SerializedFileWriter writer(identifiers, "sharedassets0.assets", true);
        writer.AddObject(*asset, 1);
        if (writer.WriteToFile(argv[1]))
            status = 0;
        Object::DeleteObject(asset);
    }
    RuntimeCleanup();
    return status;
}
