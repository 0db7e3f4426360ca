// The drawable side of EAGL contexts: renderbufferStorage:fromDrawable: and presentRenderbuffer:.
// The layer's drawable is the storage of the renderbuffer bound on the context: RGBA8 of the
// layer's pixel size. Presenting hands that renderbuffer to the layer (counted, and read back into
// the layer when it asks for it). Both work on the context's currently bound renderbuffer, as on
// the device, and need the context to be current.
#pragma once
#include <cstdint>

class CAEAGLLayer;
class EAGLContext;

// GL_RENDERBUFFER, the one target both calls accept.
constexpr uint32_t kEAGLRenderbufferTarget = 0x8D41;

// A null layer detaches the drawable from the bound renderbuffer. False (logged) when the context
// is not current, the target is not GL_RENDERBUFFER, no renderbuffer is bound or the layer has no
// pixels.
bool EAGLRenderbufferStorageFromDrawable(EAGLContext* context, uint32_t target, CAEAGLLayer* layer);
// False (logged) when the bound renderbuffer holds no layer's drawable.
bool EAGLPresentRenderbuffer(EAGLContext* context, uint32_t target);
