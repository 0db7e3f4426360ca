#include "Runtime/Graphics/Shaders/ShaderPropertyNames.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"

int32_t ShaderPropertyNameToID(ScriptingStringPtr name)
{
    if (ScriptingStringRefIsNull(name))
        return -1;
    FastPropertyName property;
    property.Init(ScriptingStringToUtf8(name).c_str());
    return property.index;
}
