#include "Tools/VexelPlayer/InputScript.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Platform/iOS/TouchInput.h"

namespace
{
    constexpr long kLastFrame = 999999999;
    constexpr int32_t kMaximumTaps = 1000;

    // A line split into words at spaces and tabs; each word's start is kept for the rest-of-line field.
    struct Words
    {
        std::vector<std::string> words;
        std::vector<size_t> starts;

        explicit Words(const std::string& line)
        {
            size_t at = 0;
            while (true)
            {
                at = line.find_first_not_of(" \t", at);
                if (at == std::string::npos)
                    break;
                const size_t end = std::min(line.find_first_of(" \t", at), line.size());
                words.push_back(line.substr(at, end - at));
                starts.push_back(at);
                at = end;
            }
        }
    };

    bool ParseWhole(const std::string& text, long minimum, long maximum, long& out)
    {
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long value = std::strtol(text.c_str(), nullptr, 10);
        if (value < minimum || value > maximum)
            return false;
        out = value;
        return true;
    }

    bool ParseFloat(const std::string& text, float minimum, float maximum, float& out)
    {
        if (text.empty())
            return false;
        errno = 0;
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value) || value < minimum || value > maximum)
            return false;
        out = value;
        return true;
    }

    struct ElementName
    {
        const char* name;
        ControllerElement element;
    };
    const ElementName kButtons[] = {{"buttonA", ControllerElement::kButtonA},         {"buttonB", ControllerElement::kButtonB},
                                    {"buttonX", ControllerElement::kButtonX},         {"buttonY", ControllerElement::kButtonY},
                                    {"leftShoulder", ControllerElement::kLeftShoulder}, {"rightShoulder", ControllerElement::kRightShoulder},
                                    {"leftTrigger", ControllerElement::kLeftTrigger},   {"rightTrigger", ControllerElement::kRightTrigger}};
    const ElementName kSticks[] = {{"dpad", ControllerElement::kDpad},
                                   {"leftThumbstick", ControllerElement::kLeftThumbstick},
                                   {"rightThumbstick", ControllerElement::kRightThumbstick}};

    template<size_t N>
    ControllerElement FindElement(const ElementName (&names)[N], const std::string& word)
    {
        for (const ElementName& entry : names)
            if (word == entry.name)
                return entry.element;
        return ControllerElement::kNone;
    }

    bool OnlyOnExtended(ControllerElement element)
    {
        return element == ControllerElement::kLeftTrigger || element == ControllerElement::kRightTrigger ||
               element == ControllerElement::kLeftThumbstick || element == ControllerElement::kRightThumbstick;
    }

    // What is known of the file so far: the live touches and the connected controllers' profiles.
    class Parser
    {
    public:
        // The reason the line is refused, or empty; a parsed event goes to events.
        std::string ParseLine(const std::string& line, int number, std::vector<InputScriptEvent>& events)
        {
            const Words fields(line);
            const std::vector<std::string>& w = fields.words;
            InputScriptEvent event;
            event.line = number;
            if (!ParseWhole(w[0], 0, kLastFrame, event.frame))
                return "\"" + w[0] + "\" is no frame number";
            if (event.frame < kInputScriptFirstFrame)
                return "frame " + w[0] + " comes too early: input reaches the game from frame " + std::to_string(kInputScriptFirstFrame);
            if (event.frame < m_LastFrame)
                return "frame " + w[0] + " comes after frame " + std::to_string(m_LastFrame);
            if (w.size() < 2)
                return "a frame needs an element: touch, controller, key, keyboard, sheet or gamecenter";
            std::string reason;
            if (w[1] == "touch")
                reason = ParseTouch(w, event);
            else if (w[1] == "controller")
                reason = ParseController(fields, line, event);
            else if (w[1] == "key")
                reason = ParseKey(w, event);
            else if (w[1] == "sheet" || w[1] == "gamecenter")
                reason = ParseSystemView(w, event);
            else if (w[1] == "keyboard")
                reason = ParseKeyboard(fields, line, event);
            else
                return "unknown element \"" + w[1] + "\" (touch, controller, key, keyboard, sheet or gamecenter)";
            if (!reason.empty())
                return reason;
            m_LastFrame = event.frame;
            events.push_back(std::move(event));
            return std::string();
        }

    private:
        std::string ParseTouch(const std::vector<std::string>& w, InputScriptEvent& event)
        {
            long id = 0;
            if (w.size() < 4 || !ParseWhole(w[2], 0, INT32_MAX, id))
                return "a touch needs an id (0 or more) and an event: began, moved, stationary, ended or cancelled";
            event.id = int32_t(id);
            const std::string& what = w[3];
            const bool live = m_Touches.count(event.id) != 0;
            if (what == "began")
            {
                long taps = 1;
                if ((w.size() != 6 && w.size() != 7) || !ParseFloat(w[4], -1e6f, 1e6f, event.x) || !ParseFloat(w[5], -1e6f, 1e6f, event.y) ||
                    (w.size() == 7 && !ParseWhole(w[6], 1, kMaximumTaps, taps)))
                    return "a touch begins with its position in points and, if any, its tap count: touch <id> began <x> <y> [<taps>]";
                if (live)
                    return "touch " + w[2] + " has begun already";
                if (m_Touches.size() >= size_t(kMaxTouchCount))
                    return "more than " + std::to_string(int(kMaxTouchCount)) + " touches at once";
                event.kind = InputEventKind::kTouchBegan;
                event.taps = int32_t(taps);
                m_Touches.insert(event.id);
                return std::string();
            }
            if (what == "moved")
            {
                if (w.size() != 6 || !ParseFloat(w[4], -1e6f, 1e6f, event.x) || !ParseFloat(w[5], -1e6f, 1e6f, event.y))
                    return "a touch moves to a position in points: touch <id> moved <x> <y>";
                event.kind = InputEventKind::kTouchMoved;
            }
            else if (what == "stationary" || what == "ended" || what == "cancelled")
            {
                if (w.size() != 4)
                    return "touch <id> " + what + " takes no values";
                event.kind = what == "stationary" ? InputEventKind::kTouchStationary
                             : what == "ended"    ? InputEventKind::kTouchEnded
                                                  : InputEventKind::kTouchCancelled;
            }
            else
                return "unknown touch event \"" + what + "\" (began, moved, stationary, ended or cancelled)";
            if (!live)
                return "touch " + w[2] + " has not begun";
            if (event.kind == InputEventKind::kTouchEnded || event.kind == InputEventKind::kTouchCancelled)
                m_Touches.erase(event.id);
            return std::string();
        }

        std::string ParseController(const Words& fields, const std::string& line, InputScriptEvent& event)
        {
            const std::vector<std::string>& w = fields.words;
            long id = 0;
            if (w.size() < 4 || !ParseWhole(w[2], 0, INT32_MAX, id))
                return "a controller needs an id (0 or more) and an event: connect, disconnect, pause, button or stick";
            event.id = int32_t(id);
            const std::string& what = w[3];
            const auto found = m_Controllers.find(event.id);
            if (what == "connect")
            {
                if (w.size() < 7 || (w[4] != "extended" && w[4] != "gamepad") || (w[5] != "wired" && w[5] != "wireless"))
                    return "a controller connects with its profile, its attachment and its vendor's name: "
                           "controller <id> connect extended|gamepad wired|wireless <vendor name>";
                if (found != m_Controllers.end())
                    return "controller " + w[2] + " is connected already";
                event.kind = InputEventKind::kControllerConnect;
                event.extended = w[4] == "extended";
                event.attached = w[5] == "wired";
                event.vendor = line.substr(fields.starts[6]);
                event.vendor.erase(event.vendor.find_last_not_of(" \t") + 1);
                // The name reaches scripts and their logs as the controller's.
                if (EscapeForLog(event.vendor) != event.vendor)
                    return "a vendor's name holds no control characters: \"" + event.vendor + "\"";
                m_Controllers[event.id] = event.extended;
                return std::string();
            }
            std::string reason;
            if (what == "disconnect" || what == "pause")
            {
                if (w.size() != 4)
                    return "controller <id> " + what + " takes no values";
                event.kind = what == "pause" ? InputEventKind::kControllerPause : InputEventKind::kControllerDisconnect;
            }
            else if (what == "button")
            {
                if (w.size() != 6)
                    return "a button takes its name and its value from 0 to 1: controller <id> button <name> <value>";
                event.kind = InputEventKind::kControllerButton;
                event.element = FindElement(kButtons, w[4]);
                if (event.element == ControllerElement::kNone)
                    return "unknown button \"" + w[4] + "\"";
                if (!ParseFloat(w[5], 0.0f, 1.0f, event.x))
                    return "a button's value is from 0 to 1, not \"" + w[5] + "\"";
            }
            else if (what == "stick")
            {
                if (w.size() != 7)
                    return "a stick takes its name and x and y from -1 to 1: controller <id> stick <name> <x> <y>";
                event.kind = InputEventKind::kControllerStick;
                event.element = FindElement(kSticks, w[4]);
                if (event.element == ControllerElement::kNone)
                    return "unknown stick \"" + w[4] + "\"";
                if (!ParseFloat(w[5], -1.0f, 1.0f, event.x) || !ParseFloat(w[6], -1.0f, 1.0f, event.y))
                    return "a stick's x and y are from -1 to 1";
            }
            else
                return "unknown controller event \"" + what + "\" (connect, disconnect, pause, button or stick)";
            if (found == m_Controllers.end())
                return "controller " + w[2] + " is not connected";
            if (OnlyOnExtended(event.element) && !found->second)
                return "controller " + w[2] + " is a gamepad: " + w[4] + " belongs to the extended profile";
            if (event.kind == InputEventKind::kControllerDisconnect)
                m_Controllers.erase(found);
            return std::string();
        }

        std::string ParseKey(const std::vector<std::string>& w, InputScriptEvent& event)
        {
            long code = 0;
            if (w.size() != 4 || !ParseWhole(w[2], 1, kKeyCodeCount - 1, code) || (w[3] != "down" && w[3] != "up"))
                return "a key takes its code from 1 to " + std::to_string(int(kKeyCodeCount) - 1) + " and down or up: key <code> down|up";
            event.id = int32_t(code);
            event.kind = w[3] == "down" ? InputEventKind::kKeyDown : InputEventKind::kKeyUp;
            return std::string();
        }

        // The system views the player answers: the shown sheet and the Game Center view.
        std::string ParseSystemView(const std::vector<std::string>& w, InputScriptEvent& event)
        {
            if (w[1] == "gamecenter")
            {
                if (w.size() != 3 || w[2] != "close")
                    return "the Game Center view is closed: gamecenter close";
                event.kind = InputEventKind::kGameCenterClose;
                return std::string();
            }
            if (w.size() == 3 && w[2] == "cancel")
            {
                event.kind = InputEventKind::kSheetCancel;
                return std::string();
            }
            if (w.size() != 4 || w[2] != "finish")
                return "a sheet finishes with an activity type or is cancelled: sheet finish <activity type> | sheet cancel";
            for (unsigned char c : w[3])
                if (c < 0x20 || c == 0x7F)
                    return "the activity type \"" + w[3] + "\" holds control characters";
            event.kind = InputEventKind::kSheetFinish;
            event.activityType = w[3];
            return std::string();
        }

        // The text is the rest of the line after "type", kept as it stands.
        std::string ParseKeyboard(const Words& fields, const std::string& line, InputScriptEvent& event)
        {
            const std::vector<std::string>& w = fields.words;
            if (w.size() == 3 && w[2] == "return")
            {
                event.kind = InputEventKind::kKeyboardReturn;
                return std::string();
            }
            if (w.size() >= 4 && w[2] == "type")
            {
                event.kind = InputEventKind::kKeyboardType;
                event.text = line.substr(fields.starts[3]);
                event.text.erase(event.text.find_last_not_of(" \t\r") + 1);
                // What is typed reaches scripts and their logs.
                if (EscapeForLog(event.text) != event.text)
                    return "typed text holds no control characters: \"" + event.text + "\"";
                return std::string();
            }
            return "the keyboard takes text or its return key: keyboard type <text> | keyboard return";
        }

        long m_LastFrame = 0;
        std::set<int32_t> m_Touches;
        std::map<int32_t, bool> m_Controllers;  // id to extended
    };
}

bool ParseInputScript(const std::string& text, const std::string& fileName, InputScript& script, std::string& error)
{
    std::vector<InputScriptEvent> events;
    Parser parser;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string reason = parser.ParseLine(line, number, events);
        if (!reason.empty())
        {
            // The reason quotes the line's words: outside text, printed escaped.
            error = PathForLog(fileName) + ":" + std::to_string(number) + ": " + EscapeForLog(reason);
            return false;
        }
    }
    script.fileName = fileName;
    script.events = std::move(events);
    return true;
}

bool ReadInputScript(const std::filesystem::path& file, InputScript& script, std::string& error)
{
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(file, failed);
    if (failed || !std::filesystem::is_regular_file(status))
    {
        error = PathForLog(file.string()) + ": " + (failed ? "cannot be read: " + failed.message() : std::string("is not a regular file"));
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(file, failed);
    if (failed || size > kInputScriptMaximumBytes)
    {
        error = PathForLog(file.string()) + ": " + (failed ? "cannot be read: " + failed.message() : "is larger than " + std::to_string(kInputScriptMaximumBytes >> 20) + " MiB");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(size_t(size), '\0');
    if (!in.is_open() || !in.read(text.data(), std::streamsize(text.size())))
    {
        error = PathForLog(file.string()) + ": cannot be read";
        return false;
    }
    return ParseInputScript(text, file.string(), script, error);
}
