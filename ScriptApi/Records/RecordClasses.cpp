#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Records/BoneRecords.h"
#include "ScriptApi/Records/HostData.h"
#include "ScriptApi/Records/RecordAttributes.h"

void DefineRecordClasses(ManagedImage* image)
{
    VexelEngine::DefineHostDataClass(image);
    VexelEngine::DefineBoneRecordClasses(image);
    VexelEngine::DefineRecordAttributeClasses(image);
}
