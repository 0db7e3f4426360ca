#include "Runtime/GraphicsDevice/GLES/DebugRecordGLES.h"
#include <cstddef>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/GLESApi.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
const char* SourceWord(GLenum source)
{
    switch (source)
    {
        case GL_DEBUG_SOURCE_API: return "OpenGL";
        case GL_DEBUG_SOURCE_WINDOW_SYSTEM: return "Windows";
        case GL_DEBUG_SOURCE_SHADER_COMPILER: return "Shader Compiler";
        case GL_DEBUG_SOURCE_THIRD_PARTY: return "Third Party";
        case GL_DEBUG_SOURCE_APPLICATION: return "Application";
        case GL_DEBUG_SOURCE_OTHER: return "Other";
        default: return "";
    }
}

const char* TypeWord(GLenum type)
{
    switch (type)
    {
        case GL_DEBUG_TYPE_ERROR: return "error";
        case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behavior";
        case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behavior";
        case GL_DEBUG_TYPE_PORTABILITY: return "portability";
        case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
        case GL_DEBUG_TYPE_OTHER: return "message";
        case GL_DEBUG_TYPE_MARKER: return "marker";
        case GL_DEBUG_TYPE_PUSH_GROUP: return "push group";
        case GL_DEBUG_TYPE_POP_GROUP: return "pop group";
        default: return "";
    }
}

const char* SeverityWord(GLenum severity)
{
    switch (severity)
    {
        case GL_DEBUG_SEVERITY_HIGH: return "high";
        case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
        case GL_DEBUG_SEVERITY_LOW: return "low";
        case GL_DEBUG_SEVERITY_NOTIFICATION: return "notification";
        default: return "";
    }
}

GLenum InsertSeverity() { return GetGraphicsCaps().gles.hasKHRDebug ? GL_DEBUG_SEVERITY_NOTIFICATION : GL_DEBUG_SEVERITY_LOW; }

const DebugRecordGLES* RecordFromUser(const void* user)
{
    // The user value is the address of the record's call-name field.
    return user != nullptr ? reinterpret_cast<const DebugRecordGLES*>(static_cast<const char*>(user) -
                                                                        offsetof(DebugRecordGLES, callName))
                           : nullptr;
}
}

void EnableDebugOutputGLES(DebugRecordGLES& record, GLESApi& api)
{
    const bool khr = GetGraphicsCaps().gles.hasKHRDebug;
    if (api.gl.glDebugMessageCallback == nullptr || api.gl.glDebugMessageControl == nullptr)
        return;
    // GL_DEBUG_OUTPUT is not one of the capabilities the layer caches; it is set once here.
    if (khr)
        api.gl.glEnable(GL_DEBUG_OUTPUT);
    api.gl.glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    record.owner = &api;
    record.callName = nullptr;
    record.file = nullptr;
    record.line = 0;
    api.gl.glDebugMessageCallback(&DebugCallbackGLES, &record.callName);
    api.gl.glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    api.gl.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_LOW, 0, nullptr, GL_FALSE);
    if (khr)
    {
        api.gl.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_OTHER, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
        api.gl.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
        api.gl.glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_POP_GROUP, GL_DEBUG_SEVERITY_NOTIFICATION, 0, nullptr, GL_FALSE);
    }
    // The filters above silence the driver's chatter, but they would also swallow the engine's own
    // markers (application source, type other, the insert severity): let those through.
    api.gl.glDebugMessageControl(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, InsertSeverity(), 0, nullptr, GL_TRUE);
}

void GL_APIENTRY DebugCallbackGLES(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei,
                                   const GLchar* message, const void* user)
{
    const DebugRecordGLES* record = RecordFromUser(user);
    const char* call = record != nullptr ? record->callName : nullptr;
    if (id == 131222 && GetGraphicsCaps().gles.isTegra && call != nullptr && std::strcmp(call, "glClear") == 0)
        return;
    const char* file = record != nullptr && record->file != nullptr ? record->file : "";
    const long line = record != nullptr ? long(record->line) : 0;
    ConsolePrintf("OPENGL DEBUG: %s: %s(%s) %d: %s (%s:%ld, %s)\n", SourceWord(source), TypeWord(type),
                  SeverityWord(severity), int(id), message != nullptr ? message : "", file, line,
                  call != nullptr ? call : "");
}

void InsertDebugMessageGLES(DebugRecordGLES& record, const char* text)
{
    if (!GetGraphicsCaps().gles.useDebugOutput || text == nullptr || record.owner == nullptr ||
        record.owner->gl.glDebugMessageInsert == nullptr)
        return;
    record.owner->gl.glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_OTHER, 0, InsertSeverity(), -1, text);
}

uint32_t ObjectLabelTypeGLES(int32_t kind)
{
    static const uint32_t kKHR[kGLESLabelKindCount] = {
        GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY, GL_PROGRAM_PIPELINE,
        GL_TRANSFORM_FEEDBACK, GL_SAMPLER, GL_TEXTURE, GL_RENDERBUFFER, GL_FRAMEBUFFER};
    static const uint32_t kEXT[kGLESLabelKindCount] = {
        GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT, GL_VERTEX_ARRAY_OBJECT_EXT,
        GL_QUERY_OBJECT_EXT, GL_PROGRAM_PIPELINE_OBJECT_EXT, GL_TRANSFORM_FEEDBACK, GL_SAMPLER, GL_TEXTURE,
        GL_RENDERBUFFER, GL_FRAMEBUFFER};
    if (kind < 0 || kind >= kGLESLabelKindCount)
        return kGLESOutOfTable;
    return GetGraphicsCaps().gles.hasKHRDebug ? kKHR[kind] : kEXT[kind];
}

void SetObjectLabelGLES(GLESApi& api, int32_t kind, uint32_t name, int32_t length, const char* text)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    const uint32_t type = ObjectLabelTypeGLES(kind);
    if (!g.hasDebugLabel || type == kGLESOutOfTable)
        return;
    if (g.hasKHRDebug)
    {
        if (api.gl.glObjectLabel != nullptr)
            api.gl.glObjectLabel(type, name, length, text);
    }
    else if (api.gl.glLabelObjectEXT != nullptr)
    {
        // EXT_debug_label takes length 0 for a null-terminated text and refuses negative lengths;
        // KHR_debug takes a negative one.
        api.gl.glLabelObjectEXT(type, name, length < 0 ? 0 : length, text);
    }
}

void GetObjectLabelGLES(GLESApi& api, int32_t kind, uint32_t name, int32_t bufferSize, int32_t* lengthOut, char* textOut)
{
    const GraphicsCapsGLES& g = GetGraphicsCaps().gles;
    const uint32_t type = ObjectLabelTypeGLES(kind);
    if (lengthOut != nullptr)
        *lengthOut = 0;
    if (textOut != nullptr && bufferSize > 0)
        textOut[0] = 0;
    if (!g.hasDebugLabel || type == kGLESOutOfTable || textOut == nullptr || bufferSize <= 0)
        return;
    GLsizei length = 0;
    if (g.hasKHRDebug)
    {
        if (api.gl.glGetObjectLabel != nullptr)
            api.gl.glGetObjectLabel(type, name, bufferSize, &length, textOut);
    }
    else if (api.gl.glGetObjectLabelEXT != nullptr)
        api.gl.glGetObjectLabelEXT(type, name, bufferSize, &length, textOut);
    if (lengthOut != nullptr)
        *lengthOut = length;
}
