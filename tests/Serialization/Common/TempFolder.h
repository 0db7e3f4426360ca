// A fresh temporary folder for one test, removed with everything in it afterwards; and a
// temporary HOME for the process, so that user folders never touch the real one.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vexel-serialization-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made != nullptr ? made : "";
    }
    ~TempFolder()
    {
        if (!m_Path.empty())
            nftw(m_Path.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Points HOME at a temporary folder once per test process.
inline const std::string& UseTemporaryHome()
{
    static TempFolder home;
    static bool set = (setenv("HOME", home.Path().c_str(), 1), true);
    (void)set;
    return home.Path();
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
}

inline std::string ReadTextFile(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "<missing>";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}
