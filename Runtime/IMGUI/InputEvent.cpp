#include "Runtime/IMGUI/InputEvent.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    char* CopyName(const char* name)
    {
        if (name == nullptr)
            return nullptr;
        const size_t length = std::strlen(name);
        char* copy = static_cast<char*>(NewWithLabel(length + 1, kMemInput, 1, __FILE__, __LINE__));
        if (copy != nullptr)
            std::memcpy(copy, name, length + 1);
        return copy;
    }
}

InputEvent::InputEvent(int32_t display)
    : type(kIgnore), button(0), modifiers(0), pressure(0.0f), clickCount(0), character(0), keyCode(0), displayIndex(display),
      commandName(nullptr)
{
}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePosition(other.mousePosition), delta(other.delta), button(other.button), modifiers(other.modifiers),
      pressure(other.pressure), clickCount(other.clickCount), character(other.character), keyCode(other.keyCode),
      displayIndex(other.displayIndex), commandName(CopyName(other.commandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    if (this == &other)
        return *this;
    char* name = CopyName(other.commandName);
    if (commandName != nullptr)
        FreeWithLabel(commandName, kMemInput);
    type = other.type;
    mousePosition = other.mousePosition;
    delta = other.delta;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    character = other.character;
    keyCode = other.keyCode;
    displayIndex = other.displayIndex;
    commandName = name;
    return *this;
}

InputEvent::~InputEvent()
{
    if (commandName != nullptr)
        FreeWithLabel(commandName, kMemInput);
}

void InputEvent::SetCommandName(const char* name)
{
    char* copy = CopyName(name);
    if (commandName != nullptr)
        FreeWithLabel(commandName, kMemInput);
    commandName = copy;
}
