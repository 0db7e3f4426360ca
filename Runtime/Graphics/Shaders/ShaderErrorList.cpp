#include "Runtime/Graphics/Shaders/ShaderErrorList.h"

namespace Tincture
{
void ShaderErrorList::AddError(const std::string& message, int32_t line, bool warning, bool programError)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.programError = programError;
    m_Errors.insert(error);
}

bool ShaderErrorList::HasErrors() const
{
    for (const ShaderError& error : m_Errors)
        if (!error.warning)
            return true;
    return false;
}

void ShaderErrorList::ClearNonProgramErrors()
{
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->programError ? std::next(it) : m_Errors.erase(it);
}
}
