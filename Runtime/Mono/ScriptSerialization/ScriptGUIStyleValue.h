// Slot 25: script fields of the managed GUI style class hold a native GUI style, which belongs to
// the immediate-mode GUI module above this layer. The module installs the operations the
// commands need on it (made, copied, freed, and moved by each backend through its own transfer);
// a ScriptGUIStyleValue is one such native style held for the span of a command, so the slot's
// commands share the code of the other wrapped slots.
#pragma once
#include <type_traits>
#include "Runtime/Foundation/Memory/MemoryManager.h"

class PPtrRemapper;
class StreamedDataReader;
class StreamedDataWriter;
class SwappedStreamedDataReader;
class TypeTreeBuilder;
class TypeTreeMatchReader;

struct ScriptGUIStyleOperations
{
    void* (*create)();  // a style with the defaults of a new one
    void (*destroy)(void* style);
    void (*assign)(void* style, const void* source);  // every field, as the style's own copy
    void (*readStreamed)(void* style, StreamedDataReader& reader);
    void (*readSwapped)(void* style, SwappedStreamedDataReader& reader);
    void (*write)(void* style, StreamedDataWriter& writer);
    void (*buildTypeTree)(void* style, TypeTreeBuilder& builder);
    void (*matchRead)(void* style, TypeTreeMatchReader& reader);
    void (*remap)(void* style, PPtrRemapper& remapper);
};

// The operations over a native style type with a default constructor, copy assignment and a
// Transfer template (instantiated for the six backends where this is called).
template<class Style>
const ScriptGUIStyleOperations& MakeScriptGUIStyleOperations()
{
    static const ScriptGUIStyleOperations s_Operations = {
        []() -> void* { return VEXEL_NEW(Style, kMemTempAlloc); },
        [](void* style) { VEXEL_DELETE(static_cast<Style*>(style), kMemTempAlloc); },
        [](void* style, const void* source) { *static_cast<Style*>(style) = *static_cast<const Style*>(source); },
        [](void* style, StreamedDataReader& reader) { static_cast<Style*>(style)->Transfer(reader); },
        [](void* style, SwappedStreamedDataReader& reader) { static_cast<Style*>(style)->Transfer(reader); },
        [](void* style, StreamedDataWriter& writer) { static_cast<Style*>(style)->Transfer(writer); },
        [](void* style, TypeTreeBuilder& builder) { static_cast<Style*>(style)->Transfer(builder); },
        [](void* style, TypeTreeMatchReader& reader) { static_cast<Style*>(style)->Transfer(reader); },
        [](void* style, PPtrRemapper& remapper) { static_cast<Style*>(style)->Transfer(remapper); },
    };
    return s_Operations;
}

// Installed by whoever links the GUI module (the player), with the class getter of
// ScriptTransferBuilder.h; null removes them. Without operations, fields of the GUI style class get
// no command (reported when the reading list is built). Start-up only, before script fields move.
void SetScriptGUIStyleOperations(const ScriptGUIStyleOperations* operations);
const ScriptGUIStyleOperations* GetScriptGUIStyleOperations();

// One native style made through the installed operations, which must be there.
class ScriptGUIStyleValue
{
public:
    ScriptGUIStyleValue();
    ScriptGUIStyleValue(const ScriptGUIStyleValue& other);
    ScriptGUIStyleValue& operator=(const ScriptGUIStyleValue& other);
    ~ScriptGUIStyleValue();

    static const char* GetTypeString() { return "GUIStyle"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, StreamedDataReader>)
            m_Operations->readStreamed(m_Style, transfer);
        else if constexpr (std::is_same_v<TransferFunction, SwappedStreamedDataReader>)
            m_Operations->readSwapped(m_Style, transfer);
        else if constexpr (std::is_same_v<TransferFunction, StreamedDataWriter>)
            m_Operations->write(m_Style, transfer);
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
            m_Operations->buildTypeTree(m_Style, transfer);
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeMatchReader>)
            m_Operations->matchRead(m_Style, transfer);
        else
        {
            static_assert(std::is_same_v<TransferFunction, PPtrRemapper>, "no GUI style operation for this backend");
            m_Operations->remap(m_Style, transfer);
        }
    }

    // Between this value and the native style a managed GUI style wraps.
    void CopyFromNative(const void* native) { m_Operations->assign(m_Style, native); }
    void CopyToNative(void* native) const { m_Operations->assign(native, m_Style); }

private:
    const ScriptGUIStyleOperations* m_Operations;
    void* m_Style;
};
