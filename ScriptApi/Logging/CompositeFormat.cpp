#include "ScriptApi/Logging/CompositeFormat.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Logging/LogText.h"

namespace VexelEngine
{
    ManagedClassRecord FormatException_Class;

    namespace
    {
        constexpr int32_t kMaxIndexOrWidth = 1000000;

        std::atomic<uint8_t> s_CtorFlag;
        std::atomic<uint8_t> s_FormatFlag;

        void FormatException_ctor(ManagedException* self, const MethodRecord* method)
        {
            NullCheck(self);
            MethodMetadataGuard(s_CtorFlag, kUsage_FormatExceptionCtor);
            Exception_ctor_String(self, MetadataSlotValue<ManagedString>(kSlot_FormatExceptionDefaultMessage), method);
            self->hResult = static_cast<int32_t>(0x80131537u);
        }

        void FormatException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method)
        {
            NullCheck(self);
            Exception_ctor_String(self, message, method);
            self->hResult = static_cast<int32_t>(0x80131537u);
        }

        [[noreturn]] void RaiseFormat(MetadataSlot message)
        {
            ManagedException* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&FormatException_Class));
            FormatException_ctor_String(exception, MetadataSlotValue<ManagedString>(message), nullptr);
            RaiseManagedException(exception);
        }

        bool IsDigit(ManagedChar c) { return c >= u'0' && c <= u'9'; }

        // Reads a decimal number at i; a missing one is malformed.
        int32_t ReadNumber(const ManagedString* format, int32_t& i)
        {
            if (i >= format->length || !IsDigit(format->chars[i]))
                RaiseFormat(kSlot_FormatExceptionBadFormat);
            int32_t value = 0;
            while (i < format->length && IsDigit(format->chars[i]))
            {
                value = value * 10 + (format->chars[i] - u'0');
                if (value >= kMaxIndexOrWidth)
                    RaiseFormat(kSlot_FormatExceptionBadFormat);
                ++i;
            }
            return value;
        }

        void SkipSpaces(const ManagedString* format, int32_t& i)
        {
            while (i < format->length && format->chars[i] == u' ')
                ++i;
        }

        void AppendPadding(ManagedStringBuilder* builder, int32_t count)
        {
            for (int32_t k = 0; k < count; ++k)
                StringBuilder_AppendChar(builder, u' ', nullptr);
        }

        MethodRecord s_FormatExceptionCtor = MakeMethod<&FormatException_ctor>(".ctor");
        MethodRecord s_FormatExceptionCtorString = MakeMethod<&FormatException_ctor_String>(".ctor");
    }

    ManagedString* FormatComposite(ManagedString* format, ManagedArray* arguments)
    {
        MethodMetadataGuard(s_FormatFlag, kUsage_TextFormatComposite);
        if (format == nullptr)
            LogText::RaiseWithMessage(&ArgumentNullException_Class, MetadataSlotValue<ManagedString>(kSlot_FormatExceptionNullFormat));
        if (arguments == nullptr)
            LogText::RaiseWithMessage(&ArgumentNullException_Class, MetadataSlotValue<ManagedString>(kSlot_FormatExceptionNullArguments));

        ManagedStringBuilder* builder = reinterpret_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
        StringBuilder_ctor(builder, nullptr);
        const int32_t length = format->length;
        int32_t i = 0;
        while (i < length)
        {
            ManagedChar c = format->chars[i++];
            if (c == u'}')
            {
                if (i < length && format->chars[i] == u'}')
                {
                    StringBuilder_AppendChar(builder, u'}', nullptr);
                    ++i;
                    continue;
                }
                RaiseFormat(kSlot_FormatExceptionBadFormat);
            }
            if (c != u'{')
            {
                StringBuilder_AppendChar(builder, c, nullptr);
                continue;
            }
            if (i < length && format->chars[i] == u'{')
            {
                StringBuilder_AppendChar(builder, u'{', nullptr);
                ++i;
                continue;
            }

            int32_t index = ReadNumber(format, i);
            SkipSpaces(format, i);
            int32_t width = 0;
            bool leftAligned = false;
            if (i < length && format->chars[i] == u',')
            {
                ++i;
                SkipSpaces(format, i);
                if (i < length && format->chars[i] == u'-')
                {
                    leftAligned = true;
                    ++i;
                }
                width = ReadNumber(format, i);
                SkipSpaces(format, i);
            }
            if (i < length && format->chars[i] == u':')
            {
                // The item format runs to the closing brace; "}}" and "{{" inside it are escapes.
                ++i;
                while (i < length)
                {
                    ManagedChar f = format->chars[i];
                    if (f == u'}' && !(i + 1 < length && format->chars[i + 1] == u'}'))
                        break;
                    if (f == u'{' && !(i + 1 < length && format->chars[i + 1] == u'{'))
                        RaiseFormat(kSlot_FormatExceptionBadFormat);
                    i += (f == u'{' || f == u'}') ? 2 : 1;
                }
            }
            if (i >= length || format->chars[i] != u'}')
                RaiseFormat(kSlot_FormatExceptionBadFormat);
            ++i;
            if (index >= arguments->GetLength())
                RaiseFormat(kSlot_FormatExceptionBadIndex);

            ManagedObjectHeader* argument = arguments->At<ManagedObjectHeader*>(static_cast<uint32_t>(index));
            ManagedString* text = argument != nullptr ? VirtualCall<ManagedString*>(kSlotToString, argument) : nullptr;
            int32_t textLength = text != nullptr ? text->length : 0;
            if (!leftAligned && width > textLength)
                AppendPadding(builder, width - textLength);
            StringBuilder_Append(builder, text, nullptr);
            if (leftAligned && width > textLength)
                AppendPadding(builder, width - textLength);
        }
        return StringBuilder_ToString(builder, nullptr);
    }

    void DefineCompositeFormatClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, FormatException_Class, "System", "FormatException", &SystemException_Class, sizeof(ManagedException))
            .TypeAttributes(kTypeAttrSerializable)
            .Method(s_FormatExceptionCtor)
            .Method(s_FormatExceptionCtorString);
    }
}
