#include "Tools/ContentBuilder/GameProbeContent.h"
#include <cctype>
#include <string>
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/VexelPlayer/GameProbe.h"

const char* const kGameProbeGameObjectName = "GameProbe";

Object* MakeGameProbeScript() { return MakeScript("Driven", "GameProbe", kDrivenScriptAssembly); }

Object* MakeGameProbeText()
{
    TextAsset* text = static_cast<TextAsset*>(Object::Produce(kClassID_TextAsset, 0, kMemBaseObject, kRegisterLocking));
    if (text == nullptr)
        return nullptr;
    text->SetDefaultValues();
    text->SetName(kGameProbeTextAsset);
    text->AssignScript(EngineString(kGameProbeDialectText));
    return text;
}

bool FillGameProbeResources(Object& manager, const Object& text)
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&manager);
    if (resources == nullptr)
        return false;
    // The table holds its paths in lower case, as lookups compare them.
    std::string path = kGameProbeTextAsset;
    for (char& c : path)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    resources->AddResource(path.c_str(), text.GetInstanceID());
    return true;
}
