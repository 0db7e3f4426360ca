// The GL ES declarations the back end uses: enumerations and function types only. Prototypes
// are visible for their types, never called: every call goes through the entry-point table.
#pragma once
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLES3/gl32.h>
#include <GLES2/gl2ext.h>

// Desktop-only enumerations the tables refer to.
#ifndef GL_BACK
#define GL_BACK 0x0405
#endif
#ifndef GL_LINE_SMOOTH
#define GL_LINE_SMOOTH 0x0B20
#endif
#ifndef GL_MAX_TRANSFORM_FEEDBACK_BUFFERS
#define GL_MAX_TRANSFORM_FEEDBACK_BUFFERS 0x8E70
#endif
