// URLs as the URL-loading system sees them (NSURL): parsed from text once, with the parts a
// caller asks for. A text that is no URL gives no URL, as URLWithString: answers nil.
#pragma once
#include <string>

class URL
{
public:
    // False (and an empty URL) when the text has no scheme or holds a byte that a URL cannot
    // carry (controls, blanks, bytes above 0x7E).
    static bool Parse(const std::string& text, URL& out);
    // The file URL of an absolute path (fileURLWithPath:), percent-encoding what needs it.
    static URL FileURLWithPath(const std::string& path);

    const std::string& AbsoluteString() const { return m_Text; }
    // Scheme as written; compare it without regard to case.
    const std::string& Scheme() const { return m_Scheme; }
    const std::string& Host() const { return m_Host; }
    // -1 when the URL names no port.
    int Port() const { return m_Port; }
    // The port the URL reaches: its own, else its scheme's (80 for http, 443 for https), else -1.
    int EffectivePort() const;
    // Percent-decoded user name and password; HasUser tells an empty user from none.
    bool HasUser() const { return m_HasUser; }
    const std::string& User() const { return m_User; }
    const std::string& Password() const { return m_Password; }
    // The path percent-decoded, as the platform's path property gives it.
    std::string Path() const;
    const std::string& EncodedPath() const { return m_Path; }
    bool HasQuery() const { return m_HasQuery; }
    const std::string& Query() const { return m_Query; }
    bool HasFragment() const { return m_HasFragment; }
    const std::string& Fragment() const { return m_Fragment; }
    bool IsFileURL() const;
    bool IsEmpty() const { return m_Text.empty(); }

    // The URL of `reference` resolved against this one (a redirect's Location).
    bool Resolve(const std::string& reference, URL& out) const;
    // The same URL without the user name and password of its authority.
    URL WithoutCredentials() const;

private:
    std::string m_Text;
    std::string m_Scheme;
    std::string m_Host;
    int m_Port = -1;
    bool m_HasUser = false;
    std::string m_User;
    std::string m_Password;
    std::string m_Path;
    bool m_HasQuery = false;
    std::string m_Query;
    bool m_HasFragment = false;
    std::string m_Fragment;
};

std::string URLPercentDecode(const std::string& text);
// ASCII case-insensitive equality, the comparison of schemes and header names.
bool URLEqualsIgnoringCase(const std::string& a, const std::string& b);
// Whether two URLs share their origin: scheme and host without regard to case, and the port they
// reach.
bool URLHasSameOrigin(const URL& a, const URL& b);
