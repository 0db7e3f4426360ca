// Stand-in for the platform's EAGL contexts over EGL on Mesa's surfaceless platform: a GL ES
// context of an API level (2 or 3) that may share its objects with the contexts of a sharegroup,
// and the thread's current context. There is no drawable: everything renders into framebuffer
// objects, and framebuffer 0 stays incomplete as it is on the device.
#pragma once
#include <cstdint>

class EAGLSharegroup;

enum EAGLRenderingAPI : int32_t
{
    kEAGLRenderingAPIOpenGLES2 = 2,
    kEAGLRenderingAPIOpenGLES3 = 3
};

class EAGLContext
{
public:
    // Null when EGL cannot give a context of that level (the reason is logged).
    static EAGLContext* Create(EAGLRenderingAPI api, EAGLSharegroup* sharegroup = nullptr);
    static void Destroy(EAGLContext* context);

    // Makes the context current on the calling thread (null: none); false when EGL refuses.
    static bool SetCurrentContext(EAGLContext* context);
    static EAGLContext* CurrentContext();

    EAGLRenderingAPI GetAPI() const { return m_API; }
    EAGLSharegroup* GetSharegroup() const { return m_Sharegroup; }

    EAGLContext(const EAGLContext&) = delete;
    EAGLContext& operator=(const EAGLContext&) = delete;

    // Public for the memory manager only; contexts are made by Create and ended by Destroy.
    EAGLContext() = default;
    ~EAGLContext() = default;

private:
    EAGLRenderingAPI m_API = kEAGLRenderingAPIOpenGLES2;
    EAGLSharegroup* m_Sharegroup = nullptr;
    void* m_Native = nullptr;  // the EGLContext
};

// Objects shared by the contexts created with it; the first context creates it.
class EAGLSharegroup
{
public:
    int32_t GetContextCount() const { return m_Contexts; }

private:
    friend class EAGLContext;
    void* m_FirstNative = nullptr;  // any live context of the group, for EGL's share argument
    int32_t m_Contexts = 0;
};

// True when the surfaceless EGL display could be initialised (done once, on first use).
bool EAGLIsAvailable();

// An entry point exported by the GL ES library itself (core names), or null.
void* EAGLGetLibraryProcAddress(const char* name);
// An entry point through EGL's lookup. EGL answers with a stub for every name, also for
// extensions the driver lacks, so callers ask only for names of advertised extensions.
void* EAGLGetExtensionProcAddress(const char* name);
