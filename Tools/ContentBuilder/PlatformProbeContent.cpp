#include "Tools/ContentBuilder/PlatformProbeContent.h"
#include <memory>
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

Object* MakePlatformProbeScript() { return MakeScript("Driven", "PlatformProbe", kDrivenScriptAssembly); }

void SetPlatformProbeFields(SerializedFileWriter& writer, InstanceID script)
{
    // The field as a script's curve stores it: the engine curve's own transfer.
    std::shared_ptr<AnimationCurve> curve = std::make_shared<AnimationCurve>();
    for (const PlatformProbeStoredKey& stored : kPlatformProbeStoredCurve)
    {
        Keyframe key(stored.time, stored.value);
        key.inSlope = stored.inSlope;
        key.outSlope = stored.outSlope;
        curve->InsertKey(key);
    }
    ScriptFieldData fields;
    fields.write = [curve](StreamedDataWriter& transfer) { transfer.Transfer(*curve, "storedCurve"); };
    fields.describe = [curve](TypeTreeBuilder& transfer) { transfer.Transfer(*curve, "storedCurve"); };
    writer.SetScriptFields(script, std::move(fields));
}
