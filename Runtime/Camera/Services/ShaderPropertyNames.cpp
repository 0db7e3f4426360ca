#include "Runtime/Camera/Services/ShaderPropertyNames.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"

int32_t ShaderPropertyNameToID(ScriptingStringPtr name)
{
    if (ScriptingStringRefIsNull(name))
        return -1;
    FastPropertyName property;
    property.Init(ScriptingStringToUtf8(name).c_str());
    return property.index;
}
