#include "Platform/Foundation/URL.h"
#include <cstdlib>

namespace
{
bool IsSchemeChar(char c, bool first)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Removes "." and ".." segments of an absolute path.
std::string RemoveDotSegments(const std::string& path)
{
    std::string out;
    size_t i = 0;
    while (i < path.size())
    {
        size_t next = path.find('/', i + 1);
        if (next == std::string::npos)
            next = path.size();
        const std::string segment = path.substr(i, next - i); // begins with "/"
        if (segment == "/." || segment == "/")
        {
            if (next == path.size())
                out += "/";
        }
        else if (segment == "/..")
        {
            const size_t slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
            if (next == path.size())
                out += "/";
        }
        else
            out += segment;
        i = next;
    }
    return out.empty() ? "/" : out;
}
}

bool URLEqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string URLPercentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool URL::Parse(const std::string& text, URL& out)
{
    out = URL();
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(text[i], i == 0))
            return false;
    URL url;
    url.m_Text = text;
    url.m_Scheme = text.substr(0, colon);
    std::string rest = text.substr(colon + 1);

    const size_t hash = rest.find('#');
    if (hash != std::string::npos)
    {
        url.m_HasFragment = true;
        url.m_Fragment = rest.substr(hash + 1);
        rest.erase(hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        url.m_HasQuery = true;
        url.m_Query = rest.substr(question + 1);
        rest.erase(question);
    }
    if (rest.compare(0, 2, "//") == 0)
    {
        size_t pathStart = rest.find('/', 2);
        if (pathStart == std::string::npos)
            pathStart = rest.size();
        std::string authority = rest.substr(2, pathStart - 2);
        url.m_Path = rest.substr(pathStart);
        const size_t at = authority.rfind('@');
        if (at != std::string::npos)
        {
            const std::string userInfo = authority.substr(0, at);
            authority.erase(0, at + 1);
            url.m_HasUser = true;
            const size_t separator = userInfo.find(':');
            url.m_User = URLPercentDecode(userInfo.substr(0, separator));
            if (separator != std::string::npos)
                url.m_Password = URLPercentDecode(userInfo.substr(separator + 1));
        }
        size_t portColon = std::string::npos;
        if (!authority.empty() && authority[0] == '[')
        {
            const size_t close = authority.find(']');
            if (close == std::string::npos)
                return false;
            portColon = authority.find(':', close);
        }
        else
            portColon = authority.rfind(':');
        if (portColon != std::string::npos)
        {
            const std::string port = authority.substr(portColon + 1);
            authority.erase(portColon);
            if (!port.empty())
            {
                for (char c : port)
                    if (c < '0' || c > '9')
                        return false;
                if (port.size() > 5 || std::atoi(port.c_str()) > 65535)
                    return false;
                url.m_Port = std::atoi(port.c_str());
            }
        }
        url.m_Host = authority;
    }
    else
        url.m_Path = rest;
    out = url;
    return true;
}

URL URL::FileURLWithPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : path)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain)
            encoded += char(c);
        else
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    URL url;
    Parse("file://" + encoded, url);
    return url;
}

std::string URL::Path() const { return URLPercentDecode(m_Path); }

bool URL::IsFileURL() const { return URLEqualsIgnoringCase(m_Scheme, "file"); }

int URL::EffectivePort() const
{
    if (m_Port >= 0)
        return m_Port;
    if (URLEqualsIgnoringCase(m_Scheme, "http"))
        return 80;
    if (URLEqualsIgnoringCase(m_Scheme, "https"))
        return 443;
    return -1;
}

URL URL::WithoutCredentials() const
{
    if (!m_HasUser)
        return *this;
    // The user information ends at the authority's last '@', before any path, query or fragment.
    const size_t authority = m_Scheme.size() + 3;
    const size_t end = m_Text.find_first_of("/?#", authority);
    const size_t at = m_Text.rfind('@', end == std::string::npos ? std::string::npos : end);
    URL stripped;
    if (at == std::string::npos || at < authority || !Parse(m_Text.substr(0, authority) + m_Text.substr(at + 1), stripped))
        return URL();
    return stripped;
}

bool URLHasSameOrigin(const URL& a, const URL& b)
{
    return URLEqualsIgnoringCase(a.Scheme(), b.Scheme()) && URLEqualsIgnoringCase(a.Host(), b.Host()) && a.EffectivePort() == b.EffectivePort();
}

bool URL::Resolve(const std::string& reference, URL& out) const
{
    if (reference.empty())
    {
        out = *this;
        return true;
    }
    const size_t colon = reference.find(':');
    const size_t slash = reference.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash))
        return Parse(reference, out);
    std::string base = m_Scheme + ":";
    if (reference.compare(0, 2, "//") == 0)
        return Parse(base + reference, out);
    std::string authority = "//";
    if (m_HasUser)
        authority += m_User + (m_Password.empty() ? "" : ":" + m_Password) + "@";
    authority += m_Host;
    if (m_Port >= 0)
        authority += ":" + std::to_string(m_Port);
    std::string path;
    std::string suffix;
    if (reference[0] == '/')
        path = reference;
    else if (reference[0] == '?')
    {
        path = m_Path;
        suffix = reference;
    }
    else if (reference[0] == '#')
    {
        path = m_Path + (m_HasQuery ? "?" + m_Query : std::string());
        suffix = reference;
    }
    else
    {
        const size_t last = m_Path.rfind('/');
        path = (last == std::string::npos ? std::string("/") : m_Path.substr(0, last + 1)) + reference;
    }
    if (suffix.empty())
    {
        const size_t cut = path.find_first_of("?#");
        suffix = cut == std::string::npos ? std::string() : path.substr(cut);
        path = RemoveDotSegments(cut == std::string::npos ? path : path.substr(0, cut));
    }
    return Parse(base + authority + path + suffix, out);
}
