#include "Runtime/Player/PlayerScriptBindings.h"
#include <algorithm>
#include <string_view>
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Player/PlayerPause.h"

void RegisterPlayerInternalCalls() { VEXEL_PLAYER_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }

namespace ApplicationPlayerScriptBindings
{
    namespace
    {
        // A name stays inside the documents folder: relative, without a ".." component.
        bool StaysInsideFolder(std::string_view name)
        {
            if (name.empty() || name.front() == '/')
                return false;
            size_t start = 0;
            while (start <= name.size())
            {
                const size_t end = std::min(name.find('/', start), name.size());
                if (name.substr(start, end - start) == "..")
                    return false;
                start = end + 1;
            }
            return true;
        }
    }

    void CaptureScreenshot(ManagedString* fileName, int32_t superSize)
    {
        const EngineString name = ScriptingStringToUtf8(ScriptingCheckNotNull(fileName));
        if (!StaysInsideFolder(std::string_view(name.c_str(), name.size())))
            ScriptingRaiseArgumentException("The screenshot file name '%s' does not name a file inside the documents folder", name.c_str());
        RequestScreenshot(name.c_str(), superSize);
    }

    void set_runInBackground(ManagedBool value) { SetPlayerRunInBackground(value != 0); }
}
