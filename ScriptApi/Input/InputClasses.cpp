#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Input/Touch.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"

// The enumerations first: Touch's fields and the keyboard's constructor use them.
void DefineInputClasses(ManagedImage* image)
{
    VexelEngine::DefineInputEnumClasses(image);
    VexelEngine::DefineTouchClass(image);
    VexelEngine::DefineInputClass(image);
    VexelEngine::DefineTouchScreenKeyboardClasses(image);
}
