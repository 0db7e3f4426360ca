#include "Tools/ContentBuilder/InputProbeContent.h"
#include <memory>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

Object* MakeInputProbeScript() { return MakeScript("Driven", "InputProbe", kDrivenScriptAssembly); }

void SetInputProbeFields(SerializedFileWriter& writer, InstanceID script)
{
    struct Fields
    {
        std::vector<int32_t> keys{std::begin(kInputProbeWatchedKeys), std::end(kInputProbeWatchedKeys)};
        std::vector<EngineString> axes{std::begin(kInputProbeWatchedAxes), std::end(kInputProbeWatchedAxes)};
    };
    std::shared_ptr<Fields> stored = std::make_shared<Fields>();
    ScriptFieldData fields;
    fields.write = [stored](StreamedDataWriter& transfer) {
        transfer.Transfer(stored->keys, "watchedKeys");
        transfer.Transfer(stored->axes, "watchedAxes");
    };
    fields.describe = [stored](TypeTreeBuilder& transfer) {
        transfer.Transfer(stored->keys, "watchedKeys");
        transfer.Transfer(stored->axes, "watchedAxes");
    };
    writer.SetScriptFields(script, std::move(fields));
}
