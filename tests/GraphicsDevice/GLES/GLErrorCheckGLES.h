// Error-checking wrappers over the entry-point table: while a GLErrorCheck lives, every GL call
// is followed by glGetError, and the first call that raised an error is remembered with the
// error. The error stays pending for the code under test as GL keeps it: the next glGetError
// through the table answers it. The table is restored when the checker goes; an error still
// pending then is dropped (GL cannot be given it back).
#pragma once
#include <cstdio>
#include <string>
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "tests/GraphicsDevice/GLES/EntryPointWrapGLES.h"

namespace glcheck
{
enum Call : int
{
#define GLES_CHECK_ENUM(name, type, core) k_##name,
    GLES_ENTRY_POINTS(GLES_CHECK_ENUM)
#undef GLES_CHECK_ENUM
    kCallCount
};

struct State
{
    decltype(EntryPointsGLES::glGetError) realGetError = nullptr;
    GLenum pending = GL_NO_ERROR;  // raised by a wrapped call and not yet asked for
    GLenum firstError = GL_NO_ERROR;
    const char* firstCall = nullptr;
};
inline State g_State;

inline void Note(const char* name)
{
    const GLenum error = g_State.realGetError();
    if (error == GL_NO_ERROR)
        return;
    if (g_State.pending == GL_NO_ERROR)
        g_State.pending = error;
    if (g_State.firstCall == nullptr)
    {
        g_State.firstCall = name;
        g_State.firstError = error;
    }
}

inline GLenum GL_APIENTRY GetError()
{
    const GLenum pending = g_State.pending;
    g_State.pending = GL_NO_ERROR;
    return pending != GL_NO_ERROR ? pending : g_State.realGetError();
}

// The entry points' names by slot.
inline const char* const kNames[kCallCount] = {
#define GLES_CHECK_NAME(name, type, core) #name,
    GLES_ENTRY_POINTS(GLES_CHECK_NAME)
#undef GLES_CHECK_NAME
};

struct Check
{
    static void Before(int) {}
    static void After(int slot) { Note(kNames[slot]); }
};

class GLErrorCheck
{
public:
    explicit GLErrorCheck(GLESApi& api) : m_Api(api), m_Saved(api.gl)
    {
        g_State = State{};
        g_State.realGetError = api.gl.glGetError;
        // Errors raised before the checker are not the checked calls'.
        while (g_State.realGetError() != GL_NO_ERROR)
        {
        }
#define GLES_CHECK_INSTALL(entry, type, core) EntryPointWrapGLES<Check, k_##entry, type>::Install(api.gl.entry);
        GLES_ENTRY_POINTS(GLES_CHECK_INSTALL)
#undef GLES_CHECK_INSTALL
        api.gl.glGetError = &GetError;  // answers the pending error first
    }
    ~GLErrorCheck() { m_Api.gl = m_Saved; }
    GLErrorCheck(const GLErrorCheck&) = delete;
    GLErrorCheck& operator=(const GLErrorCheck&) = delete;

    // "glName: 0x0502" for the first call that raised an error, empty when none did.
    std::string FirstError() const
    {
        if (g_State.firstCall == nullptr)
            return std::string();
        char code[16];
        std::snprintf(code, sizeof(code), "0x%04x", unsigned(g_State.firstError));
        return std::string(g_State.firstCall) + ": " + code;
    }
    // Forgets the first error (a pending one stays for the code under test).
    void Reset()
    {
        g_State.firstCall = nullptr;
        g_State.firstError = GL_NO_ERROR;
    }

private:
    GLESApi& m_Api;
    EntryPointsGLES m_Saved;
};
}
