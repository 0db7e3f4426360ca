// The OpenGL ES side of display surfaces: the extension flags, the system, target (with
// multisampling) and depth framebuffers of a display, their registration as engine render
// surfaces, and presenting (resolve, screenshot, copy to the system size, discard, present).
// Every routine makes the display's context current for its duration. GL is reached through the
// engine's display-surface operations; framebuffer bindings go through the engine's binding cache.
#pragma once
#include <cstdint>
#include "Classes/Vexel/DisplaySurface.h"

class EAGLContext;

// Makes a context current for the scope and restores the previous one when they differed. Made
// from a display surface it uses the surface's context, and does nothing for a Metal surface.
class GLContextScope
{
public:
    explicit GLContextScope(EAGLContext* context);
    explicit GLContextScope(const VexelDisplaySurfaceBase* surface);
    ~GLContextScope();
    GLContextScope(const GLContextScope&) = delete;
    GLContextScope& operator=(const GLContextScope&) = delete;

private:
    void Enter(EAGLContext* context);
    EAGLContext* m_Previous = nullptr;
    bool m_Switched = false;
};

// Flags of the running device, set by InitRenderingGLES (msaaSupported lives in gShellState).
bool GLESDiscardSupported();
bool GLESPackedDepthStencilSupported();
// Once the graphics device exists. A non-GLES API is a programming error.
void InitRenderingGLES();
// Forgets the flags (tests).
void ResetRenderingGLESForTests();

// A new context of the same API in the given context's sharegroup; null when it cannot be made.
EAGLContext* CreateSharedGLContext(EAGLContext* context);
bool AttachLayerStorageGLES(EAGLContext* context, CAEAGLLayer* layer);
void DetachLayerStorageGLES(EAGLContext* context);
// Prints "OpenGLES error 0x%04X in %s:%i\n" when glGetError reports one; the caller goes on.
void CheckGLESError(const char* file, int line);

void SetupSystemFramebufferGLES(VexelDisplaySurfaceGLES* surface);
void ReleaseSystemFramebufferGLES(VexelDisplaySurfaceGLES* surface);
void SetupTargetFramebufferGLES(VexelDisplaySurfaceGLES* surface);
void ReleaseTargetFramebufferGLES(VexelDisplaySurfaceGLES* surface);
void SetupDepthBufferGLES(VexelDisplaySurfaceGLES* surface);
void ReleaseDepthBufferGLES(VexelDisplaySurfaceGLES* surface);
void RegisterEngineSurfacesGLES(VexelDisplaySurfaceGLES* surface);
void UnregisterEngineSurfacesGLES(VexelDisplaySurfaceGLES* surface);
inline void BeginDisplayFrameGLES(VexelDisplaySurfaceGLES*) {}
inline void EndDisplayFrameGLES(VexelDisplaySurfaceGLES*) {}
void PreparePresentGLES(VexelDisplaySurfaceGLES* surface);
void PresentSurfaceGLES(VexelDisplaySurfaceGLES* surface);
