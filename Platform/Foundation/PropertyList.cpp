#include "Platform/Foundation/PropertyList.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

PlistValue::PlistValue() = default;
PlistValue::PlistValue(const PlistValue& other) = default;
PlistValue::PlistValue(PlistValue&& other) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue& other) = default;
PlistValue& PlistValue::operator=(PlistValue&& other) noexcept = default;
PlistValue::~PlistValue() = default;

namespace
{
    const int kMaxDepth = 128;

    class PlistParser
    {
    public:
        PlistParser(const char* data, size_t size) : m_Data(data), m_End(data + size), m_Cursor(data) {}

        bool ParseDocument(PlistValue& out)
        {
            SkipMisc();
            std::string tag;
            if (!ReadTag(tag))
                return false;
            if (tag == "plist" || tag.rfind("plist ", 0) == 0)
            {
                if (!ParseValue(out, 0) || !ExpectClose("plist"))
                    return false;
            }
            else
            {
                // A bare value without the plist element.
                m_Cursor = m_TagStart;
                if (!ParseValue(out, 0))
                    return false;
            }
            SkipMisc();
            if (m_Cursor != m_End)
                return Fail("unexpected content after the property list");
            return true;
        }

        std::string error;

    private:
        bool Fail(const char* message)
        {
            if (error.empty())
                error = std::string(message) + " at offset " + std::to_string(m_Cursor - m_Data);
            return false;
        }

        void SkipSpace()
        {
            while (m_Cursor < m_End && (*m_Cursor == ' ' || *m_Cursor == '\t' || *m_Cursor == '\r' || *m_Cursor == '\n'))
                ++m_Cursor;
        }

        bool StartsWith(const char* text) const
        {
            const size_t length = strlen(text);
            return size_t(m_End - m_Cursor) >= length && memcmp(m_Cursor, text, length) == 0;
        }

        bool SkipPast(const char* text)
        {
            const size_t length = strlen(text);
            while (size_t(m_End - m_Cursor) >= length)
            {
                if (memcmp(m_Cursor, text, length) == 0)
                {
                    m_Cursor += length;
                    return true;
                }
                ++m_Cursor;
            }
            m_Cursor = m_End;
            return false;
        }

        // Skips white space, the XML declaration, document type and comments.
        void SkipMisc()
        {
            while (true)
            {
                SkipSpace();
                if (StartsWith("<?"))
                    SkipPast("?>");
                else if (StartsWith("<!--"))
                    SkipPast("-->");
                else if (StartsWith("<!"))
                    SkipPast(">");
                else
                    return;
            }
        }

        // Reads "<name ...>" or "<name/>"; the tag text excludes the brackets and a trailing '/'.
        bool ReadTag(std::string& tag)
        {
            SkipMisc();
            m_TagStart = m_Cursor;
            if (m_Cursor >= m_End || *m_Cursor != '<')
                return Fail("expected an element");
            const char* close = static_cast<const char*>(memchr(m_Cursor, '>', size_t(m_End - m_Cursor)));
            if (close == nullptr)
                return Fail("unterminated element");
            tag.assign(m_Cursor + 1, close);
            m_Cursor = close + 1;
            m_SelfClosing = !tag.empty() && tag.back() == '/';
            if (m_SelfClosing)
                tag.pop_back();
            while (!tag.empty() && tag.back() == ' ')
                tag.pop_back();
            return true;
        }

        bool ExpectClose(const char* name)
        {
            std::string tag;
            if (!ReadTag(tag))
                return false;
            if (tag != std::string("/") + name)
                return Fail("mismatched closing element");
            return true;
        }

        // Character data up to the next '<', with the XML entities decoded.
        bool ReadText(std::string& text)
        {
            text.clear();
            while (m_Cursor < m_End && *m_Cursor != '<')
            {
                if (*m_Cursor != '&')
                {
                    text.push_back(*m_Cursor++);
                    continue;
                }
                const char* semicolon = static_cast<const char*>(memchr(m_Cursor, ';', size_t(m_End - m_Cursor)));
                if (semicolon == nullptr || semicolon - m_Cursor > 12)
                    return Fail("bad entity");
                const std::string entity(m_Cursor + 1, semicolon);
                m_Cursor = semicolon + 1;
                if (entity == "lt") text.push_back('<');
                else if (entity == "gt") text.push_back('>');
                else if (entity == "amp") text.push_back('&');
                else if (entity == "quot") text.push_back('"');
                else if (entity == "apos") text.push_back('\'');
                else if (entity.size() > 1 && entity[0] == '#')
                {
                    char* end = nullptr;
                    const bool hex = entity[1] == 'x';
                    const unsigned long code = strtoul(entity.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
                    if (end == nullptr || *end != 0 || code == 0 || code > 0x10FFFF)
                        return Fail("bad character reference");
                    AppendUtf8(text, uint32_t(code));
                }
                else
                    return Fail("unknown entity");
            }
            return true;
        }

        static void AppendUtf8(std::string& text, uint32_t code)
        {
            if (code < 0x80)
                text.push_back(char(code));
            else if (code < 0x800)
            {
                text.push_back(char(0xC0 | (code >> 6)));
                text.push_back(char(0x80 | (code & 0x3F)));
            }
            else if (code < 0x10000)
            {
                text.push_back(char(0xE0 | (code >> 12)));
                text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                text.push_back(char(0x80 | (code & 0x3F)));
            }
            else
            {
                text.push_back(char(0xF0 | (code >> 18)));
                text.push_back(char(0x80 | ((code >> 12) & 0x3F)));
                text.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                text.push_back(char(0x80 | (code & 0x3F)));
            }
        }

        bool ReadElementText(const std::string& name, std::string& text)
        {
            if (m_SelfClosing)
            {
                text.clear();
                return true;
            }
            return ReadText(text) && ExpectClose(name.c_str());
        }

        static bool DecodeBase64(const std::string& text, std::string& bytes)
        {
            bytes.clear();
            uint32_t buffer = 0;
            int bits = 0;
            for (char c : text)
            {
                int value;
                if (c >= 'A' && c <= 'Z') value = c - 'A';
                else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
                else if (c >= '0' && c <= '9') value = c - '0' + 52;
                else if (c == '+') value = 62;
                else if (c == '/') value = 63;
                else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
                else return false;
                buffer = (buffer << 6) | uint32_t(value);
                bits += 6;
                if (bits >= 8)
                {
                    bits -= 8;
                    bytes.push_back(char((buffer >> bits) & 0xFF));
                }
            }
            return true;
        }

        bool ParseValue(PlistValue& out, int depth)
        {
            if (depth > kMaxDepth)
                return Fail("property list nested too deeply");
            std::string tag;
            if (!ReadTag(tag))
                return false;
            const std::string name = tag.substr(0, tag.find(' '));
            const bool empty = m_SelfClosing;
            PlistValue value;
            if (name == "dict")
            {
                value.type = PlistValue::kDictionary;
                while (!empty)
                {
                    std::string keyTag;
                    if (!ReadTag(keyTag))
                        return false;
                    if (keyTag == "/dict")
                        break;
                    if (keyTag != "key")
                        return Fail("expected a key in a dictionary");
                    std::string key;
                    if (!ReadElementText("key", key))
                        return false;
                    PlistValue entry;
                    if (!ParseValue(entry, depth + 1))
                        return false;
                    value.dictionary.emplace_back(std::move(key), std::move(entry));
                }
            }
            else if (name == "array")
            {
                value.type = PlistValue::kArray;
                while (!empty)
                {
                    SkipMisc();
                    if (StartsWith("</"))
                    {
                        if (!ExpectClose("array"))
                            return false;
                        break;
                    }
                    PlistValue entry;
                    if (!ParseValue(entry, depth + 1))
                        return false;
                    value.array.push_back(std::move(entry));
                }
            }
            else if (name == "true" || name == "false")
            {
                value.type = PlistValue::kBoolean;
                value.boolean = name == "true";
                if (!empty && !ExpectClose(name.c_str()))
                    return false;
            }
            else if (name == "string" || name == "date")
            {
                value.type = name == "string" ? PlistValue::kString : PlistValue::kDate;
                if (!ReadElementText(name, value.text))
                    return false;
            }
            else if (name == "integer" || name == "real")
            {
                std::string text;
                if (!ReadElementText(name, text))
                    return false;
                char* end = nullptr;
                errno = 0;
                if (name == "integer")
                {
                    value.type = PlistValue::kInteger;
                    value.integer = strtoll(text.c_str(), &end, 10);
                }
                else
                {
                    value.type = PlistValue::kReal;
                    value.real = strtod(text.c_str(), &end);
                }
                if (text.empty() || errno != 0 || end == nullptr || *end != 0)
                    return Fail("bad number");
            }
            else if (name == "data")
            {
                value.type = PlistValue::kData;
                std::string text;
                if (!ReadElementText(name, text) || !DecodeBase64(text, value.text))
                    return Fail("bad data element");
            }
            else
                return Fail("unknown element");
            out = std::move(value);
            return true;
        }

        const char* m_Data;
        const char* m_End;
        const char* m_Cursor;
        const char* m_TagStart = nullptr;
        bool m_SelfClosing = false;
    };
}

const PlistValue* PlistValue::Find(const char* key) const
{
    if (type != kDictionary || key == nullptr)
        return nullptr;
    for (const auto& entry : dictionary)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

bool ParsePropertyList(const char* data, size_t size, PlistValue& out, std::string* error)
{
    if (data == nullptr)
    {
        if (error != nullptr)
            *error = "no property list data";
        return false;
    }
    PlistParser parser(data, size);
    PlistValue value;
    if (!parser.ParseDocument(value))
    {
        if (error != nullptr)
            *error = parser.error;
        return false;
    }
    out = std::move(value);
    return true;
}

namespace
{
    void AppendEscaped(std::string& out, const std::string& text)
    {
        for (char c : text)
        {
            switch (c)
            {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                default: out += c; break;
            }
        }
    }

    void AppendBase64(std::string& out, const std::string& bytes)
    {
        static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (size_t i = 0; i < bytes.size(); i += 3)
        {
            const size_t n = std::min<size_t>(3, bytes.size() - i);
            uint32_t group = 0;
            for (size_t k = 0; k < 3; ++k)
                group = (group << 8) | (k < n ? uint8_t(bytes[i + k]) : 0u);
            for (size_t k = 0; k < 4; ++k)
                out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }

    void AppendValue(std::string& out, const PlistValue& value)
    {
        char number[64];
        switch (value.type)
        {
            case PlistValue::kDictionary:
                out += "<dict>";
                for (const auto& entry : value.dictionary)
                {
                    out += "<key>";
                    AppendEscaped(out, entry.first);
                    out += "</key>";
                    AppendValue(out, entry.second);
                }
                out += "</dict>";
                break;
            case PlistValue::kArray:
                out += "<array>";
                for (const PlistValue& element : value.array)
                    AppendValue(out, element);
                out += "</array>";
                break;
            case PlistValue::kString:
            case PlistValue::kDate:
                out += value.type == PlistValue::kString ? "<string>" : "<date>";
                AppendEscaped(out, value.text);
                out += value.type == PlistValue::kString ? "</string>" : "</date>";
                break;
            case PlistValue::kInteger:
                snprintf(number, sizeof(number), "<integer>%lld</integer>", static_cast<long long>(value.integer));
                out += number;
                break;
            case PlistValue::kReal:
                snprintf(number, sizeof(number), "<real>%.17g</real>", value.real);
                out += number;
                break;
            case PlistValue::kBoolean: out += value.boolean ? "<true/>" : "<false/>"; break;
            case PlistValue::kData:
                out += "<data>";
                AppendBase64(out, value.text);
                out += "</data>";
                break;
            case PlistValue::kNone: out += "<string></string>"; break;
        }
    }
}

std::string WritePropertyList(const PlistValue& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    AppendValue(out, value);
    out += "</plist>";
    return out;
}
