#include "ScriptApi/IMGUI/TextEditState.h"
#include <algorithm>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord TextEditState_Class;
    ManagedClassRecord TextEditOperation_Class;

    namespace
    {
        using Self = TextEditState_Instance;

        std::atomic<uint8_t> s_TextsMetadata{0};
        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_TextEditStateTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        // Character classes of the word operations.
        constexpr int kClassWord = 0;
        constexpr int kClassSymbol = 1;
        constexpr int kClassSpace = 3;
        // How far right of a line's cursor position its end is searched for.
        constexpr float kVisualLineEndReach = 5000;

        ManagedString* Text(const Self* self)
        {
            NullCheck(self->content);
            return self->content->m_Text;
        }
        int32_t Length(const Self* self)
        {
            ManagedString* text = Text(self);
            return text != nullptr ? text->length : 0;
        }
        ManagedChar At(const Self* self, int32_t index) { return Text(self)->chars[index]; }
        void SetText(Self* self, ManagedString* text) { self->content->m_Text = text; }
        ManagedString* Empty()
        {
            StaticConstructorGuard(&::String_Class);
            return String_get_Empty(nullptr, nullptr);
        }

        int32_t Clamp(const Self* self, int32_t index) { return std::clamp(index, 0, Length(self)); }
        int32_t C(const Self* self) { return self->cursorIndex; }
        int32_t A(const Self* self) { return self->selectionIndex; }
        void Cursor(Self* self, int32_t value) { TextEditState_set_cursorIndex(self, value, nullptr); }
        void Anchor(Self* self, int32_t value) { TextEditState_set_selectionIndex(self, value, nullptr); }
        void Both(Self* self, int32_t value)
        {
            Cursor(self, value);
            Anchor(self, value);
        }
        bool HasSelection(const Self* self) { return self->cursorIndex != self->selectionIndex; }

        bool IsWhiteSpace(ManagedChar c) { return Char_IsWhiteSpace(nullptr, c, nullptr) != 0; }
        int CharacterClass(ManagedChar c)
        {
            if (Char_IsLetterOrDigit(nullptr, c, nullptr) != 0 || c == '\'')
                return kClassWord;
            return IsWhiteSpace(c) ? kClassSpace : kClassSymbol;
        }
        bool IsWordCharacter(ManagedChar c) { return CharacterClass(c) == kClassWord; }

        // Forward: the end of p's run of one class; backward: its start.
        int32_t ClassRunEnd(const Self* self, int32_t p, int direction)
        {
            const int32_t n = Length(self);
            if (p < 0 || p >= n)
                return p;
            const int k = CharacterClass(At(self, p));
            for (int32_t i = p + direction;; i += direction)
            {
                if (i < 0)
                    return 0;
                if (i >= n)
                    return n;
                if (CharacterClass(At(self, i)) != k)
                    return direction > 0 ? i : i + 1;
            }
        }

        int32_t WordEndAfter(const Self* self, int32_t p)
        {
            const int32_t n = Length(self);
            int32_t i = std::max(p, 0);
            while (i < n && !IsWordCharacter(At(self, i)))
                ++i;
            while (i < n && IsWordCharacter(At(self, i)))
                ++i;
            return i;
        }

        int32_t WordStartBefore(const Self* self, int32_t p)
        {
            if (p <= 0)
                return 0;
            int32_t i = p - 1;
            while (i > 0 && !IsWordCharacter(At(self, i)))
                --i;
            while (i >= 0 && IsWordCharacter(At(self, i)))
                --i;
            return i + 1;
        }

        int32_t LineEndFrom(const Self* self, int32_t p)
        {
            const int32_t n = Length(self);
            for (int32_t i = std::max(p, 0); i < n; ++i)
                if (At(self, i) == '\n')
                    return i;
            return n;
        }

        // The index of the last line feed at or before p, or -1.
        int32_t LastLineFeedAtOrBefore(const Self* self, int32_t p)
        {
            for (int32_t i = std::min(p, Length(self) - 1); i >= 0; --i)
                if (At(self, i) == '\n')
                    return i;
            return -1;
        }
        int32_t LineStartBefore(const Self* self, int32_t p) { return LastLineFeedAtOrBefore(self, p - 1) + 1; }

        GUIStyle_Instance* Style(const Self* self)
        {
            NullCheck(self->style);
            return self->style;
        }
        Vector2 PixelPosition(const Self* self, Rect rect, int32_t index)
        {
            return GUIStyle_GetCursorPixelPosition(Style(self), rect, self->content, index, nullptr);
        }
        int32_t StringIndex(const Self* self, Vector2 point)
        {
            return GUIStyle_GetCursorStringIndex(Style(self), self->position, self->content, point, nullptr);
        }
        Rect AtOrigin(const Self* self) { return Rect{0, 0, self->position.width, self->position.height}; }

        int32_t VisualLineStart(const Self* self, int32_t p)
        {
            const Vector2 at = PixelPosition(self, self->position, p);
            return StringIndex(self, Vector2{0, at.y});
        }
        int32_t VisualLineEnd(const Self* self, int32_t p)
        {
            const Vector2 at = PixelPosition(self, self->position, p);
            return StringIndex(self, Vector2{at.x + kVisualLineEndReach, at.y});
        }

        void UpdateGraphicalCursorPositions(Self* self) { self->cursorPixelPosition = PixelPosition(self, self->position, self->cursorIndex); }

        void RemoveRange(Self* self, int32_t start, int32_t end) { SetText(self, String_Remove(Text(self), start, end - start, nullptr)); }

        Event_Instance* CurrentEvent() { return Event_get_current(nullptr, nullptr); }

        // ---- the operations of the enumeration ----
        void MoveLeft(Self* self)
        {
            if (!HasSelection(self))
            {
                Cursor(self, C(self) - 1);
                Anchor(self, C(self));
            }
            else if (C(self) > A(self))
                Cursor(self, A(self));
            else
                Anchor(self, C(self));
        }
        void MoveRight(Self* self)
        {
            if (!HasSelection(self))
            {
                Cursor(self, C(self) + 1);
                TextEditState_DetectFocusChange(self, nullptr);
                Anchor(self, C(self));
            }
            else if (C(self) < A(self))
                Cursor(self, A(self));
            else
                Anchor(self, C(self));
        }
        void MoveVertically(Self* self, bool up)
        {
            if (up ? A(self) < C(self) : C(self) < A(self))
                Anchor(self, C(self));
            else
                Cursor(self, A(self));
            UpdateGraphicalCursorPositions(self);
            self->cursorPixelPosition.y += up ? -1 : GUIStyle_get_lineHeight(Style(self), nullptr) + 5;
            Both(self, StringIndex(self, self->cursorPixelPosition));
        }
        void SelectVertically(Self* self, bool up)
        {
            UpdateGraphicalCursorPositions(self);
            self->cursorPixelPosition.y += up ? -1 : GUIStyle_get_lineHeight(Style(self), nullptr) + 5;
            Cursor(self, StringIndex(self, self->cursorPixelPosition));
        }
        void MoveWordLeft(Self* self)
        {
            Cursor(self, std::min(C(self), A(self)));
            Cursor(self, WordStartBefore(self, C(self)));
            Anchor(self, C(self));
        }
        void MoveWordRight(Self* self)
        {
            Cursor(self, std::max(C(self), A(self)));
            const int32_t v = WordEndAfter(self, C(self));
            Anchor(self, v);
            Cursor(self, v);
        }
        void MoveParagraphForward(Self* self)
        {
            Cursor(self, std::max(C(self), A(self)));
            if (C(self) < Length(self))
                Both(self, LineEndFrom(self, C(self) + 1));
        }
        void MoveParagraphBackward(Self* self)
        {
            Cursor(self, std::min(C(self), A(self)));
            Both(self, C(self) > 1 ? LastLineFeedAtOrBefore(self, C(self) - 2) + 1 : 0);
        }
        void SelectParagraphBackward(Self* self)
        {
            const int32_t old = C(self);
            if (old > 1)
            {
                Cursor(self, LastLineFeedAtOrBefore(self, old - 2) + 1);
                if (old > A(self) && C(self) < A(self))
                    Cursor(self, A(self));
            }
            else
                Cursor(self, 0);
        }
        void SelectParagraphForward(Self* self)
        {
            const int32_t old = C(self);
            if (old < Length(self))
            {
                Cursor(self, LineEndFrom(self, old + 1));
                if (old < A(self) && C(self) > A(self))
                    Cursor(self, A(self));
            }
        }
        void SelectWordLeft(Self* self)
        {
            const int32_t anchor = A(self), old = C(self);
            Anchor(self, old);
            MoveWordLeft(self);
            Anchor(self, anchor);
            if (anchor < old)
                Cursor(self, std::max(C(self), anchor));
        }
        void SelectWordRight(Self* self)
        {
            const int32_t anchor = A(self), old = C(self);
            Anchor(self, old);
            MoveWordRight(self);
            Anchor(self, anchor);
            if (old < anchor)
                Cursor(self, std::min(C(self), anchor));
        }
        void SelectSideways(Self* self, bool left)
        {
            if (self->wordJustSelected && (left ? C(self) > A(self) : C(self) < A(self)))
            {
                const int32_t old = C(self);
                Cursor(self, A(self));
                Anchor(self, old);
            }
            self->wordJustSelected = false;
            Cursor(self, C(self) + (left ? -1 : 1));
        }
        void ExtendToVisualLine(Self* self, bool start)
        {
            const int32_t old = C(self);
            if (start ? old < A(self) : old > A(self))
                Cursor(self, start ? VisualLineStart(self, old) : VisualLineEnd(self, old));
            else
            {
                Cursor(self, start ? VisualLineStart(self, A(self)) : VisualLineEnd(self, A(self)));
                Anchor(self, old);
            }
        }

        bool Delete(Self* self)
        {
            if (HasSelection(self))
                return TextEditState_DeleteSelection(self, nullptr) != 0;
            if (C(self) >= Length(self))
                return false;
            RemoveRange(self, C(self), C(self) + 1);
            return true;
        }
        bool Backspace(Self* self)
        {
            if (HasSelection(self))
                return TextEditState_DeleteSelection(self, nullptr) != 0;
            const int32_t c = C(self);
            if (c <= 0)
                return false;
            RemoveRange(self, c - 1, c);
            Both(self, c - 1);
            return true;
        }
        bool DeleteBackTo(Self* self, int32_t v)
        {
            const int32_t c = C(self);
            if (v == c)
                return false;
            RemoveRange(self, v, c);
            Both(self, v);
            return true;
        }
        bool DeleteWordForward(Self* self)
        {
            if (HasSelection(self))
                return TextEditState_DeleteSelection(self, nullptr) != 0;
            const int32_t v = TextEditState_NextWordStart(self, C(self), nullptr);
            if (C(self) >= Length(self))
                return false;
            RemoveRange(self, C(self), v);
            return true;
        }

        bool Dispatch(Self* self, int32_t operation)
        {
            switch (operation)
            {
                case kMoveLeft: MoveLeft(self); return false;
                case kMoveRight: MoveRight(self); return false;
                case kMoveUp: MoveVertically(self, true); return false;
                case kMoveDown: MoveVertically(self, false); return false;
                case kMoveLineStart: Both(self, LineStartBefore(self, std::min(C(self), A(self)))); return false;
                case kMoveLineEnd: Both(self, LineEndFrom(self, std::max(C(self), A(self)))); return false;
                case kMoveTextStart: Both(self, 0); return false;
                case kMoveTextEnd: Both(self, Length(self)); return false;
                case kMoveVisualLineStart:
                {
                    const int32_t v = VisualLineStart(self, std::min(C(self), A(self)));
                    Anchor(self, v);
                    Cursor(self, v);
                    return false;
                }
                case kMoveVisualLineEnd:
                {
                    const int32_t v = VisualLineEnd(self, std::max(C(self), A(self)));
                    Anchor(self, v);
                    Cursor(self, v);
                    return false;
                }
                case kMoveWordLeft: MoveWordLeft(self); return false;
                case kMoveWordRight: MoveWordRight(self); return false;
                case kMoveParagraphForward: MoveParagraphForward(self); return false;
                case kMoveParagraphBackward: MoveParagraphBackward(self); return false;
                case kMoveToNextWordStart:
                    if (HasSelection(self))
                        MoveRight(self);
                    else
                    {
                        const int32_t v = TextEditState_NextWordStart(self, C(self), nullptr);
                        Anchor(self, v);
                        Cursor(self, v);
                    }
                    return false;
                case kMoveToPreviousWordStart:
                    if (HasSelection(self))
                        MoveLeft(self);
                    else
                    {
                        const int32_t v = TextEditState_PreviousWordStart(self, C(self), nullptr);
                        Anchor(self, v);
                        Cursor(self, v);
                    }
                    return false;
                case kSelectLeft: SelectSideways(self, true); return false;
                case kSelectRight: SelectSideways(self, false); return false;
                case kSelectUp: SelectVertically(self, true); return false;
                case kSelectDown: SelectVertically(self, false); return false;
                case kSelectTextStart: Cursor(self, 0); return false;
                case kSelectTextEnd: Cursor(self, Length(self)); return false;
                case kExtendSelectionToVisualLineStart: ExtendToVisualLine(self, true); return false;
                case kExtendSelectionToVisualLineEnd: ExtendToVisualLine(self, false); return false;
                case kSelectToVisualLineStart: Cursor(self, VisualLineStart(self, C(self))); return false;
                case kSelectToVisualLineEnd: Cursor(self, VisualLineEnd(self, C(self))); return false;
                case kSelectWordLeft: SelectWordLeft(self); return false;
                case kSelectWordRight: SelectWordRight(self); return false;
                case kSelectToPreviousWordStart: Cursor(self, TextEditState_PreviousWordStart(self, C(self), nullptr)); return false;
                case kSelectToNextWordStart: Cursor(self, TextEditState_NextWordStart(self, C(self), nullptr)); return false;
                case kSelectParagraphBackward: SelectParagraphBackward(self); return false;
                case kSelectParagraphForward: SelectParagraphForward(self); return false;
                case kDelete: return Delete(self);
                case kBackspace: return Backspace(self);
                case kDeleteWordBackward:
                    if (HasSelection(self))
                        return TextEditState_DeleteSelection(self, nullptr) != 0;
                    return DeleteBackTo(self, TextEditState_PreviousWordStart(self, C(self), nullptr));
                case kDeleteWordForward: return DeleteWordForward(self);
                case kDeleteToLineStart:
                    if (HasSelection(self))
                        return TextEditState_DeleteSelection(self, nullptr) != 0;
                    return DeleteBackTo(self, LineStartBefore(self, C(self)));
                case kCut: return TextEditState_Cut(self, nullptr) != 0;
                case kCopy: return TextEditState_Copy(self, nullptr) != 0;
                case kPaste: return TextEditState_Paste(self, nullptr) != 0;
                case kSelectAll: TextEditState_SelectAll(self, nullptr); return false;
                case kSelectNone: TextEditState_SelectNone(self, nullptr); return false;
                default:
                {
                    int32_t value = operation;
                    Debug_Log(nullptr, String_Concat(nullptr, Literal(kSlot_TextEditUnimplementedOperation), Int32_ToString(&value, nullptr), nullptr),
                              nullptr);
                    return false;
                }
            }
        }

        // ---- the key map ----
        struct Binding
        {
            const char* key;
            int32_t operation;
        };
        // Prefixes: "&" Alt, "^" Control, "%" Command, "#" Shift.
        const Binding kAlways[] = {
            {"left", kMoveLeft},     {"right", kMoveRight},     {"up", kMoveUp},       {"down", kMoveDown},
            {"#left", kSelectLeft},  {"#right", kSelectRight},  {"#up", kSelectUp},    {"#down", kSelectDown},
            {"delete", kDelete},     {"backspace", kBackspace}, {"#backspace", kBackspace},
        };
        // Desktop systems with a Command key.
        const Binding kCommandKeyGroup[] = {
            {"%left", kMoveVisualLineStart},
            {"%right", kMoveVisualLineEnd},
            {"&left", kMoveWordLeft},
            {"&right", kMoveWordRight},
            {"&up", kMoveParagraphBackward},
            {"&down", kMoveParagraphForward},
            {"^left", kMoveVisualLineStart},
            {"^right", kMoveVisualLineEnd},
            {"%up", kMoveTextStart},
            {"%down", kMoveTextEnd},
            {"#home", kSelectTextStart},
            {"#end", kSelectTextEnd},
            {"#^left", kExtendSelectionToVisualLineStart},
            {"#^right", kExtendSelectionToVisualLineEnd},
            {"#^up", kSelectParagraphBackward},
            {"#^down", kSelectParagraphForward},
            {"#&left", kSelectWordLeft},
            {"#&right", kSelectWordRight},
            {"#&up", kSelectParagraphBackward},
            {"#&down", kSelectParagraphForward},
            {"#%left", kExtendSelectionToVisualLineStart},
            {"#%right", kExtendSelectionToVisualLineEnd},
            {"#%up", kSelectTextStart},
            {"#%down", kSelectTextEnd},
            {"%a", kSelectAll},
            {"%x", kCut},
            {"%c", kCopy},
            {"%v", kPaste},
            {"^d", kDelete},
            {"^h", kBackspace},
            {"^b", kMoveLeft},
            {"^f", kMoveRight},
            {"^a", kMoveLineStart},
            {"^e", kMoveLineEnd},
            {"&delete", kDeleteWordForward},
            {"&backspace", kDeleteWordBackward},
            {"%backspace", kDeleteToLineStart},
        };
        // Every other system, this one included.
        const Binding kControlKeyGroup[] = {
            {"home", kMoveVisualLineStart},
            {"end", kMoveVisualLineEnd},
            {"^left", kMoveWordLeft},
            {"^right", kMoveWordRight},
            {"%up", kMoveParagraphBackward},
            {"%down", kMoveParagraphForward},
            {"%left", kMoveToPreviousWordStart},
            {"%right", kMoveToNextWordStart},
            {"page up", kMoveParagraphBackward},
            {"page down", kMoveParagraphForward},
            {"#^left", kSelectToPreviousWordStart},
            {"#^right", kSelectToNextWordStart},
            {"#^up", kSelectParagraphBackward},
            {"#^down", kSelectParagraphForward},
            {"#home", kSelectToVisualLineStart},
            {"#end", kSelectToVisualLineEnd},
            {"^delete", kDeleteWordForward},
            {"^backspace", kDeleteWordBackward},
            {"%backspace", kDeleteToLineStart},
            {"^a", kSelectAll},
            {"^x", kCut},
            {"^c", kCopy},
            {"^v", kPaste},
            {"#delete", kCut},
            {"^insert", kCopy},
            {"#insert", kPaste},
        };

        TextEditState_Statics* Statics()
        {
            StaticConstructorGuard(&TextEditState_Class);
            return static_cast<TextEditState_Statics*>(TextEditState_Class.staticFields);
        }

        bool UsesCommandKeyGroup()
        {
            const int32_t platform = Application_get_platform(nullptr, nullptr);
            if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
                return true;
            if (platform != 17)
                return false;
            ManagedString* system = VEXEL_ICALL(SystemInfo_get_operatingSystem)();
            return system != nullptr && String_StartsWith(system, Literal(kSlot_TextEditCommandKeySystem), nullptr) != 0;
        }

        template<size_t N>
        void BindKeys(ManagedDictionary* map, const Binding (&bindings)[N])
        {
            for (const Binding& binding : bindings)
            {
                Event_Instance* key = Event_FromKeyString(nullptr, StringFromUtf8(binding.key), nullptr);
                Dictionary_set_Item<ManagedObjectHeader*, int32_t>(map, key, binding.operation);
            }
        }

        ManagedDictionary* KeyMap()
        {
            TextEditState_Statics* statics = Statics();
            if (statics->keyMap == nullptr)
            {
                ManagedClassRecord* const arguments[] = {&Event_Class, &TextEditOperation_Class};
                auto* map = reinterpret_cast<ManagedDictionary*>(NewManagedObject(MakeGenericClass(&::Dictionary_Class, arguments, 2)));
                BindKeys(map, kAlways);
                if (UsesCommandKeyGroup())
                    BindKeys(map, kCommandKeyGroup);
                else
                    BindKeys(map, kControlKeyGroup);
                statics->keyMap = map;
            }
            return reinterpret_cast<ManagedDictionary*>(statics->keyMap);
        }
    }

    void TextEditState_ctor(Self* self, const MethodRecord*)
    {
        self->style = GUIStyle_get_none(nullptr, nullptr);
        auto* content = reinterpret_cast<GUIContent_Instance*>(NewManagedObject(&GUIContent_Class));
        GUIContent_ctor(content, nullptr);
        self->content = content;
    }

    TextEditState_Instance* NewTextEditState()
    {
        auto* state = reinterpret_cast<Self*>(NewManagedObject(&TextEditState_Class));
        TextEditState_ctor(state, nullptr);
        return state;
    }

    ManagedString* TextEditState_get_text(Self* self, const MethodRecord*) { return Text(self); }

    void TextEditState_set_text(Self* self, ManagedString* value, const MethodRecord*)
    {
        NullCheck(self->content);
        SetText(self, value);
        self->cursorIndex = Clamp(self, self->cursorIndex);
        self->selectionIndex = Clamp(self, self->selectionIndex);
    }

    void TextEditState_set_cursorIndex(Self* self, int32_t value, const MethodRecord*)
    {
        const int32_t old = self->cursorIndex;
        self->cursorIndex = Clamp(self, value);
        if (self->cursorIndex != old)
            self->revealCursor = true;
    }

    void TextEditState_set_selectionIndex(Self* self, int32_t value, const MethodRecord*) { self->selectionIndex = Clamp(self, value); }

    ManagedBool TextEditState_get_hasSelection(Self* self, const MethodRecord*) { return HasSelection(self); }

    void TextEditState_set_position(Self* self, Rect value, const MethodRecord*)
    {
        const Rect& p = self->position;
        if (p.x == value.x && p.y == value.y && p.width == value.width && p.height == value.height)
            return;
        self->position = value;
        TextEditState_UpdateScrollOffset(self, nullptr);
    }

    void TextEditState_OnFocus(Self* self, const MethodRecord*)
    {
        if (self->isMultiline)
        {
            Anchor(self, 0);
            Cursor(self, 0);
        }
        else
            TextEditState_SelectAll(self, nullptr);
        self->hasFocus = true;
    }

    void TextEditState_OnLostFocus(Self* self, const MethodRecord*)
    {
        self->hasFocus = false;
        self->scrollOffset = Vector2{0, 0};
    }

    void TextEditState_DetectFocusChange(Self* self, const MethodRecord*)
    {
        if (self->hasFocus && GUIUtility_get_keyboardControl(nullptr, nullptr) != self->controlId)
            TextEditState_OnLostFocus(self, nullptr);
        if (!self->hasFocus && GUIUtility_get_keyboardControl(nullptr, nullptr) == self->controlId)
            TextEditState_OnFocus(self, nullptr);
    }

    ManagedBool TextEditState_PerformOperation(Self* self, int32_t operation, const MethodRecord*)
    {
        self->revealCursor = true;
        return Dispatch(self, operation);
    }

    ManagedBool TextEditState_HandleKeyEvent(Self* self, Event_Instance* event, const MethodRecord*)
    {
        ManagedDictionary* map = KeyMap();
        const int32_t modifiers = Event_get_modifiers(event, nullptr);
        Event_set_modifiers(event, modifiers & ~kModifierIgnoredByEquality, nullptr);
        int32_t operation = 0;
        const bool bound = Dictionary_TryGetValue<ManagedObjectHeader*, int32_t>(map, event, &operation) != 0;
        if (bound)
            TextEditState_PerformOperation(self, operation, nullptr);
        Event_set_modifiers(event, modifiers, nullptr);
        return bound;
    }

    ManagedBool TextEditState_DeleteSelection(Self* self, const MethodRecord*)
    {
        if (!HasSelection(self))
            return false;
        const int32_t c = C(self), a = A(self);
        if (c < a)
        {
            RemoveRange(self, c, a);
            Anchor(self, c);
        }
        else
        {
            RemoveRange(self, a, c);
            Cursor(self, a);
        }
        return true;
    }

    void TextEditState_ReplaceSelection(Self* self, ManagedString* replacement, const MethodRecord*)
    {
        TextEditState_DeleteSelection(self, nullptr);
        ManagedString* text = Text(self) != nullptr ? Text(self) : Empty();
        const int32_t added = replacement != nullptr ? replacement->length : 0;
        if (added != 0)
            SetText(self, String_Insert(text, C(self), replacement, nullptr));
        Both(self, C(self) + added);
    }

    void TextEditState_Insert(Self* self, ManagedChar character, const MethodRecord*)
    {
        TextEditState_ReplaceSelection(self, StringFromUtf16(&character, 1), nullptr);
    }

    void TextEditState_SelectAll(Self* self, const MethodRecord*)
    {
        Cursor(self, 0);
        Anchor(self, Length(self));
    }

    void TextEditState_SelectNone(Self* self, const MethodRecord*) { Anchor(self, C(self)); }

    ManagedBool TextEditState_Copy(Self* self, const MethodRecord*)
    {
        if (HasSelection(self) && !self->isPasswordField)
        {
            const int32_t start = std::min(C(self), A(self));
            ManagedString* selected = String_Substring(Text(self), start, std::abs(C(self) - A(self)), nullptr);
            GUIUtility_set_systemCopyBuffer(nullptr, selected, nullptr);
        }
        return false;
    }

    ManagedBool TextEditState_Cut(Self* self, const MethodRecord*)
    {
        if (self->isPasswordField)
            return false;
        TextEditState_Copy(self, nullptr);
        return TextEditState_DeleteSelection(self, nullptr);
    }

    ManagedBool TextEditState_Paste(Self* self, const MethodRecord*)
    {
        ManagedString* pasted = GUIUtility_get_systemCopyBuffer(nullptr, nullptr);
        if (pasted == nullptr || pasted->length == 0)
            return false;
        if (!self->isMultiline)
            pasted = TextEditState_ReplaceLineBreaksWithSpaces(nullptr, pasted, nullptr);
        TextEditState_ReplaceSelection(self, pasted, nullptr);
        return true;
    }

    ManagedString* TextEditState_ReplaceLineBreaksWithSpaces(void*, ManagedString* text, const MethodRecord*)
    {
        NullCheck(text);
        // A carriage return and line feed pair is one break: one space.
        text = String_Replace(text, Literal(kSlot_TextEditLineBreakPair), Literal(kSlot_TextEditLineBreakSpace), nullptr);
        text = String_Replace_Char(text, u'\n', u' ', nullptr);
        return String_Replace_Char(text, u'\r', u' ', nullptr);
    }

    int32_t TextEditState_NextWordStart(Self* self, int32_t p, const MethodRecord*)
    {
        const int32_t n = Length(self);
        if (p >= n)
            return n;
        p = std::max(p, 0);
        const ManagedChar ch = At(self, p);
        int32_t i = p;
        if (IsWhiteSpace(ch))
        {
            if (ch == '\t' || ch == '\n')
                return p + 1;
        }
        else
        {
            const int k = CharacterClass(ch);
            i = p + 1;
            while (i < n && CharacterClass(At(self, i)) == k)
                ++i;
        }
        if (i == n || At(self, i) != ' ')
            return i;
        while (i < n && IsWhiteSpace(At(self, i)))
            ++i;
        return i;
    }

    int32_t TextEditState_PreviousWordStart(Self* self, int32_t p, const MethodRecord*)
    {
        p = std::min(p, Length(self));
        if (p <= 0)
            return 0;
        int32_t i = p - 1;
        while (i > 0 && At(self, i) == ' ')
            --i;
        const int k = CharacterClass(At(self, i));
        if (k == kClassSpace)
            return i;
        while (i > 0 && CharacterClass(At(self, i - 1)) == k)
            --i;
        return i;
    }

    void TextEditState_MoveCursorToPoint(Self* self, Vector2 point, const MethodRecord*)
    {
        Anchor(self, StringIndex(self, Vector2_op_Addition(nullptr, point, self->scrollOffset, nullptr)));
        if (!Event_get_shift(CurrentEvent(), nullptr))
            Cursor(self, A(self));
        TextEditState_DetectFocusChange(self, nullptr);
    }

    void TextEditState_SelectToPoint(Self* self, Vector2 point, const MethodRecord*)
    {
        int32_t p = StringIndex(self, Vector2_op_Addition(nullptr, point, self->scrollOffset, nullptr));
        if (!self->dragSelectsWholeUnits)
        {
            Cursor(self, p);
            return;
        }
        const int32_t origin = self->snapOrigin, n = Length(self);
        if (self->clickSnap == kSnapWords)
        {
            if (p >= origin)
            {
                if (p >= n)
                    p = n - 1;
                Cursor(self, ClassRunEnd(self, p, +1));
                Anchor(self, ClassRunEnd(self, origin - 1, -1));
            }
            else
            {
                Cursor(self, ClassRunEnd(self, p, -1));
                Anchor(self, ClassRunEnd(self, origin, +1));
            }
        }
        else if (p >= origin)
        {
            Cursor(self, p < n ? LineEndFrom(self, p) : n);
            Anchor(self, LastLineFeedAtOrBefore(self, std::max(0, origin - 2)) + 1);
        }
        else
        {
            Cursor(self, p > 0 ? LastLineFeedAtOrBefore(self, std::max(0, p - 2)) + 1 : 0);
            Anchor(self, LastLineFeedAtOrBefore(self, origin));
        }
    }

    void TextEditState_SetDragSelectsWholeUnits(Self* self, ManagedBool on, const MethodRecord*)
    {
        self->dragSelectsWholeUnits = on;
        self->snapOrigin = C(self);
    }

    void TextEditState_SetClickSnap(Self* self, uint8_t unit, const MethodRecord*) { self->clickSnap = unit; }

    void TextEditState_SelectWordAtCursor(Self* self, const MethodRecord*)
    {
        Anchor(self, C(self));
        const int32_t n = Length(self);
        if (n == 0)
            return;
        if (C(self) >= n)
            Cursor(self, n - 1);
        if (A(self) >= n)
            Anchor(self, A(self) - 1);
        const int32_t c = C(self), a = A(self);
        if (c < a)
        {
            Cursor(self, ClassRunEnd(self, c, -1));
            Anchor(self, ClassRunEnd(self, a, +1));
        }
        else
        {
            Cursor(self, ClassRunEnd(self, c, +1));
            Anchor(self, ClassRunEnd(self, a, -1));
        }
        self->wordJustSelected = true;
    }

    void TextEditState_SelectParagraphAtCursor(Self* self, const MethodRecord*)
    {
        if (C(self) < Length(self))
            Cursor(self, LineEndFrom(self, C(self)) + 1);
        if (A(self) != 0)
            Anchor(self, LastLineFeedAtOrBefore(self, A(self) - 1) + 1);
    }

    void TextEditState_UpdateScrollOffset(Self* self, const MethodRecord*)
    {
        GUIStyle_Instance* style = Style(self);
        NullCheck(self->content);
        const Vector2 cursor = PixelPosition(self, AtOrigin(self), C(self));
        self->cursorPixelPosition = cursor;
        RectOffset_Instance* padding = GUIStyle_get_padding(style, nullptr);
        const Rect r = RectOffset_Remove(padding, self->position, nullptr);
        const float left = float(RectOffset_get_left(padding, nullptr)), top = float(RectOffset_get_top(padding, nullptr));
        const float bottom = float(RectOffset_get_bottom(padding, nullptr));
        const float width = GUIStyle_CalcSize(style, self->content, nullptr).x;
        const float height = GUIStyle_CalcHeight(style, self->content, self->position.width, nullptr);
        Vector2& offset = self->scrollOffset;
        if (width < self->position.width)
            offset.x = 0;
        else if (self->revealCursor)
        {
            if (cursor.x + 1 > offset.x + r.width)
                offset.x = cursor.x - r.width;
            if (cursor.x < offset.x + left)
                offset.x = cursor.x - left;
        }
        const float lineHeight = GUIStyle_get_lineHeight(style, nullptr);
        if (height < r.height)
            offset.y = 0;
        else if (self->revealCursor)
        {
            if (cursor.y + lineHeight > offset.y + r.height + top)
                offset.y = cursor.y - r.height - top + lineHeight;
            if (cursor.y < offset.y + top)
                offset.y = cursor.y - top;
        }
        if (offset.y > 0 && height - offset.y < r.height)
            offset.y = height - r.height - top - bottom;
        if (offset.y < 0)
            offset.y = 0;
        self->revealCursor = false;
    }

    void TextEditState_UpdateScrollOffsetIfNeeded(Self* self, const MethodRecord*)
    {
        const int32_t type = Event_get_type(CurrentEvent(), nullptr);
        if (type != kEventRepaint && type != kEventLayout)
            TextEditState_UpdateScrollOffset(self, nullptr);
    }

    namespace Calls = InternalCalls;

    void TextEditState_Draw(Self* self, ManagedString* text, const MethodRecord*)
    {
        GUIStyle_Instance* style = Style(self);
        NullCheck(self->content);
        ManagedString* own = Text(self);
        const int32_t c = C(self), a = A(self);
        int32_t k = c;
        ManagedString* composition = Input_get_compositionString(nullptr, nullptr);
        const bool composing = composition != nullptr && composition->length != 0;
        if (composing)
        {
            ManagedString* shown = text != nullptr ? text : Empty();
            const int32_t before = std::min(c, shown->length), after = std::min(a, shown->length);
            SetText(self, String_Concat3(nullptr, String_Substring(shown, 0, before, nullptr), composition,
                                         String_Substring_Start(shown, after, nullptr), nullptr));
            k = c + composition->length;
        }
        else
            SetText(self, text);
        self->cursorPixelPosition = PixelPosition(self, AtOrigin(self), k);
        const Vector2 savedOffset = GUIStyle_GetVector<Calls::GUIStyle_INTERNAL_get_contentOffset>(style, nullptr);
        GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_contentOffset>(style, Vector2_op_Subtraction(nullptr, savedOffset, self->scrollOffset, nullptr),
                                                                nullptr);
        GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_Internal_clipOffset>(style, self->scrollOffset, nullptr);
        Vector2 candidate{self->cursorPixelPosition.x + self->position.x - self->scrollOffset.x,
                          self->cursorPixelPosition.y + self->position.y + GUIStyle_get_lineHeight(style, nullptr) - self->scrollOffset.y};
        Input_INTERNAL_set_compositionCursorPos(nullptr, &candidate, nullptr);
        if (composing)
            GUIStyle_DrawWithTextSelection(style, self->position, self->content, self->controlId, c, c + composition->length, true, nullptr);
        else
            GUIStyle_DrawWithTextSelection(style, self->position, self->content, self->controlId, c, a, false, nullptr);
        GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_contentOffset>(style, savedOffset, nullptr);
        GUIStyle_SetVector<Calls::GUIStyle_INTERNAL_set_Internal_clipOffset>(style, Vector2{0, 0}, nullptr);
        SetText(self, own);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_Char[] = {&::Char_Class};
        ManagedClassRecord* const s_Rect[] = {&Rect_Class};
        ManagedClassRecord* const s_Vector2[] = {&Vector2_Class};
        ManagedClassRecord* const s_Event[] = {&Event_Class};
        ManagedClassRecord* const s_Operation[] = {&TextEditOperation_Class};

        MethodRecord s_Methods[] = {
            MakeMethod<&TextEditState_ctor>(".ctor"),
            MakeMethod<&TextEditState_get_text>("get_text", 0, &::String_Class),
            WithParameterClasses(MakeMethod<&TextEditState_set_text>("set_text"), s_String),
            WithParameterClasses(MakeMethod<&TextEditState_set_cursorIndex>("set_cursorIndex"), s_Int),
            WithParameterClasses(MakeMethod<&TextEditState_set_selectionIndex>("set_selectionIndex"), s_Int),
            MakeMethod<&TextEditState_get_hasSelection>("get_hasSelection", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&TextEditState_set_position>("set_position"), s_Rect),
            MakeMethod<&TextEditState_OnFocus>("OnFocus"),
            MakeMethod<&TextEditState_OnLostFocus>("OnLostFocus"),
            MakeMethod<&TextEditState_DetectFocusChange>("DetectFocusChange"),
            WithParameterClasses(MakeMethod<&TextEditState_PerformOperation>("PerformOperation", 0, &::Boolean_Class), s_Operation),
            WithParameterClasses(MakeMethod<&TextEditState_HandleKeyEvent>("HandleKeyEvent", 0, &::Boolean_Class), s_Event),
            MakeMethod<&TextEditState_DeleteSelection>("DeleteSelection", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&TextEditState_ReplaceSelection>("ReplaceSelection"), s_String),
            WithParameterClasses(MakeMethod<&TextEditState_Insert>("Insert"), s_Char),
            MakeMethod<&TextEditState_SelectAll>("SelectAll"),
            MakeMethod<&TextEditState_SelectNone>("SelectNone"),
            MakeMethod<&TextEditState_Copy>("Copy", 0, &::Boolean_Class),
            MakeMethod<&TextEditState_Cut>("Cut", 0, &::Boolean_Class),
            MakeMethod<&TextEditState_Paste>("Paste", 0, &::Boolean_Class),
            WithParameterClasses(MakeMethod<&TextEditState_ReplaceLineBreaksWithSpaces>("ReplaceLineBreaksWithSpaces", kStatic, &::String_Class),
                                 s_String),
            WithParameterClasses(MakeMethod<&TextEditState_MoveCursorToPoint>("MoveCursorToPoint"), s_Vector2),
            WithParameterClasses(MakeMethod<&TextEditState_SelectToPoint>("SelectToPoint"), s_Vector2),
            WithParameterClasses(MakeMethod<&TextEditState_SetDragSelectsWholeUnits>("SetDragSelectsWholeUnits"), s_Bool),
            MakeMethod<&TextEditState_SelectWordAtCursor>("SelectWordAtCursor"),
            MakeMethod<&TextEditState_SelectParagraphAtCursor>("SelectParagraphAtCursor"),
            MakeMethod<&TextEditState_UpdateScrollOffset>("UpdateScrollOffset"),
            MakeMethod<&TextEditState_UpdateScrollOffsetIfNeeded>("UpdateScrollOffsetIfNeeded"),
            WithParameterClasses(MakeMethod<&TextEditState_Draw>("Draw"), s_String),
        };

        const ManagedEnumMember kOperationMembers[] = {
            {"MoveLeft", 0},
            {"MoveRight", 1},
            {"MoveUp", 2},
            {"MoveDown", 3},
            {"MoveLineStart", 4},
            {"MoveLineEnd", 5},
            {"MoveTextStart", 6},
            {"MoveTextEnd", 7},
            {"MoveVisualLineStart", 10},
            {"MoveVisualLineEnd", 11},
            {"MoveWordLeft", 12},
            {"MoveWordRight", 13},
            {"MoveParagraphForward", 14},
            {"MoveParagraphBackward", 15},
            {"MoveToNextWordStart", 16},
            {"MoveToPreviousWordStart", 17},
            {"SelectLeft", 18},
            {"SelectRight", 19},
            {"SelectUp", 20},
            {"SelectDown", 21},
            {"SelectTextStart", 22},
            {"SelectTextEnd", 23},
            {"ExtendSelectionToVisualLineStart", 26},
            {"ExtendSelectionToVisualLineEnd", 27},
            {"SelectToVisualLineStart", 28},
            {"SelectToVisualLineEnd", 29},
            {"SelectWordLeft", 30},
            {"SelectWordRight", 31},
            {"SelectToPreviousWordStart", 32},
            {"SelectToNextWordStart", 33},
            {"SelectParagraphBackward", 34},
            {"SelectParagraphForward", 35},
            {"Delete", 36},
            {"Backspace", 37},
            {"DeleteWordBackward", 38},
            {"DeleteWordForward", 39},
            {"DeleteToLineStart", 40},
            {"Cut", 41},
            {"Copy", 42},
            {"Paste", 43},
            {"SelectAll", 44},
            {"SelectNone", 45},
        };
    }

    void DefineTextEditStateClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        DefineEngineInt32Enum(image, TextEditOperation_Class, "TextEditOperation", kOperationMembers);

        using S = TextEditState_Instance;
        const uint16_t kPublic = kFieldAttrPublic;
        ManagedClassBuilder builder(image, TextEditState_Class, ns, "TextEditState", &::Object_Class, sizeof(S));
        builder.Field("onScreenKeyboard", offsetof(S, onScreenKeyboard), kTypeClass, &TouchScreenKeyboard_Class, kPublic)
            .Field("controlId", offsetof(S, controlId), kTypeI4, &::Int32_Class, kPublic)
            .Field("style", offsetof(S, style), kTypeClass, &GUIStyle_Class, kPublic)
            .Field("isMultiline", offsetof(S, isMultiline), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("isPasswordField", offsetof(S, isPasswordField), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("hasFocus", offsetof(S, hasFocus), kTypeBoolean, &::Boolean_Class, kPublic)
            .Field("scrollOffset", offsetof(S, scrollOffset), kTypeValueType, &Vector2_Class, kPublic)
            .Field("content", offsetof(S, content), kTypeClass, &GUIContent_Class, kPublic)
            .Field("position", offsetof(S, position), kTypeValueType, &Rect_Class, kFieldAttrPrivate)
            .Field("cursorIndex", offsetof(S, cursorIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("selectionIndex", offsetof(S, selectionIndex), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("revealCursor", offsetof(S, revealCursor), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("cursorPixelPosition", offsetof(S, cursorPixelPosition), kTypeValueType, &Vector2_Class, kFieldAttrPrivate)
            .Field("dragSelectsWholeUnits", offsetof(S, dragSelectsWholeUnits), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .Field("snapOrigin", offsetof(S, snapOrigin), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
            .Field("clickSnap", offsetof(S, clickSnap), kTypeU1, &::Byte_Class, kFieldAttrPrivate)
            .Field("wordJustSelected", offsetof(S, wordJustSelected), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
            .StaticField("keyMap", offsetof(TextEditState_Statics, keyMap), kTypeClass, &::Object_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(TextEditState_Statics));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
