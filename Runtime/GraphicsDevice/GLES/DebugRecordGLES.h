// GL debug output and object labels: the record of the GL call in progress that the debug
// callback prints with each driver message, and the label calls (KHR_debug or EXT_debug_label).
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/GLES/GLESHeaders.h"

class GLESApi;

struct DebugRecordGLES
{
    GLESApi* owner = nullptr;
    // The GL call in progress, when a caller records it; its address is the callback's user value.
    const char* callName = nullptr;
    const char* file = nullptr;
    int64_t line = 0;
};

// Object-label kinds, the indices of the object-label table.
enum GLESObjectLabelKind : int32_t
{
    kGLESLabelBuffer, kGLESLabelShader, kGLESLabelProgram, kGLESLabelVertexArray, kGLESLabelQuery,
    kGLESLabelProgramPipeline, kGLESLabelTransformFeedback, kGLESLabelSampler, kGLESLabelTexture,
    kGLESLabelRenderbuffer, kGLESLabelFramebuffer, kGLESLabelKindCount
};

void EnableDebugOutputGLES(DebugRecordGLES& record, GLESApi& api);
void GL_APIENTRY DebugCallbackGLES(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                   const GLchar* message, const void* user);
void InsertDebugMessageGLES(DebugRecordGLES& record, const char* text);

// GL label type of a kind (KHR or EXT names by the caps); 0xDEADDEAD outside the table.
uint32_t ObjectLabelTypeGLES(int32_t kind);
void SetObjectLabelGLES(GLESApi& api, int32_t kind, uint32_t name, int32_t length, const char* text);
void GetObjectLabelGLES(GLESApi& api, int32_t kind, uint32_t name, int32_t bufferSize, int32_t* lengthOut, char* textOut);
