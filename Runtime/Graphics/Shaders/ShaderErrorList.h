// The errors and warnings that parsing a shader collects: errors before warnings, then by line,
// then by message; an equal record is kept once.
#pragma once
#include <cstdint>
#include <set>
#include <string>

namespace Tincture
{
struct ShaderError
{
    std::string message;
    std::string file;         // always empty here
    std::string stackTrace;   // always empty here
    int32_t line = 0;
    int32_t platform = -1;    // always -1 here
    bool warning = false;
    bool programError = false;

    bool operator<(const ShaderError& o) const
    {
        if (warning != o.warning)
            return !warning;
        if (line != o.line)
            return line < o.line;
        return message < o.message;
    }
};

class ShaderErrorList
{
public:
    void AddError(const std::string& message, int32_t line, bool warning, bool programError);
    bool HasErrors() const;
    // Drops every record that did not come from a program (before parsing again).
    void ClearNonProgramErrors();
    const std::set<ShaderError>& GetErrors() const { return m_Errors; }

private:
    std::set<ShaderError> m_Errors;
};
}
