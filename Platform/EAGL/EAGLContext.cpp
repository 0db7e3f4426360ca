#include "Platform/EAGL/EAGLContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <mutex>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
EGLDisplay g_Display = EGL_NO_DISPLAY;
bool g_DisplayTried = false;
std::mutex g_DisplayMutex;
thread_local EAGLContext* t_Current = nullptr;

EGLDisplay GetDisplay()
{
    std::lock_guard<std::mutex> lock(g_DisplayMutex);
    if (g_DisplayTried)
        return g_Display;
    g_DisplayTried = true;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        ErrorString("EAGL: eglGetPlatformDisplayEXT is not available");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        ErrorString(FormatString("EAGL: the surfaceless EGL display cannot be initialised (0x%04X)", eglGetError()).c_str());
        return EGL_NO_DISPLAY;
    }
    g_Display = display;
    return g_Display;
}
}

bool EAGLIsAvailable() { return GetDisplay() != EGL_NO_DISPLAY; }

EAGLContext* EAGLContext::Create(EAGLRenderingAPI api, EAGLSharegroup* sharegroup)
{
    if (api != kEAGLRenderingAPIOpenGLES2 && api != kEAGLRenderingAPIOpenGLES3)
        return nullptr;
    EGLDisplay display = GetDisplay();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_ES_API))
        return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, EGLint(api), EGL_NONE};
    EGLContext share = sharegroup != nullptr ? static_cast<EGLContext>(sharegroup->m_FirstNative) : EGL_NO_CONTEXT;
    EGLContext native = eglCreateContext(display, EGL_NO_CONFIG_KHR, share, attributes);
    if (native == EGL_NO_CONTEXT)
    {
        ErrorString(FormatString("EAGL: eglCreateContext failed (0x%04X)", eglGetError()).c_str());
        return nullptr;
    }
    EAGLContext* context = VEXEL_NEW(EAGLContext, kMemGfxDevice);
    context->m_API = api;
    context->m_Native = native;
    if (sharegroup == nullptr)
    {
        sharegroup = VEXEL_NEW(EAGLSharegroup, kMemGfxDevice);
        sharegroup->m_FirstNative = native;
    }
    sharegroup->m_Contexts += 1;
    context->m_Sharegroup = sharegroup;
    return context;
}

void EAGLContext::Destroy(EAGLContext* context)
{
    if (context == nullptr)
        return;
    if (t_Current == context)
        SetCurrentContext(nullptr);
    eglDestroyContext(g_Display, static_cast<EGLContext>(context->m_Native));
    EAGLSharegroup* group = context->m_Sharegroup;
    group->m_Contexts -= 1;
    // The group's share handle must stay a live context; the last context takes the group along.
    if (group->m_Contexts == 0)
        VEXEL_DELETE(group, kMemGfxDevice);
    else if (group->m_FirstNative == context->m_Native)
        group->m_FirstNative = nullptr;
    VEXEL_DELETE(context, kMemGfxDevice);
}

bool EAGLContext::SetCurrentContext(EAGLContext* context)
{
    if (context == nullptr)
    {
        if (g_Display != EGL_NO_DISPLAY)
            eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        t_Current = nullptr;
        return true;
    }
    if (!eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context->m_Native)))
        return false;
    t_Current = context;
    return true;
}

EAGLContext* EAGLContext::CurrentContext() { return t_Current; }

void* EAGLGetLibraryProcAddress(const char* name)
{
    static void* library = dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_LOCAL);
    return library != nullptr && name != nullptr ? dlsym(library, name) : nullptr;
}

void* EAGLGetExtensionProcAddress(const char* name)
{
    return name != nullptr ? reinterpret_cast<void*>(eglGetProcAddress(name)) : nullptr;
}
