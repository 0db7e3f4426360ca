#include "Runtime/IMGUI/GUIStyleScriptTransfer.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Serialization/Transfer/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedDataReader.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

ScriptingClassPtr GetGUIModuleStyleClass()
{
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetGUIStyleClass() : nullptr;
}

const ScriptGUIStyleOperations& GetGUIStyleScriptOperations() { return MakeScriptGUIStyleOperations<GUIStyle>(); }
