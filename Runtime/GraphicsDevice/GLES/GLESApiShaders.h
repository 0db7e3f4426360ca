// Shader and program objects of the call layer beyond the GLESApi methods: program creation with
// its stages, compute programs, linking, and the stage tables.
#pragma once
#include <cstdint>

class GLESApi;

enum { kGLESShaderStageCount = 6 };

// GL shader type of a stage index (0 vertex, 1 tessellation control, 2 tessellation evaluation,
// 3 geometry, 4 fragment, 5 compute); 0xDEADDEAD outside the table.
uint32_t ShaderTypeGLES(int32_t stage);
// The stage index of a GL shader type; 0xBEEFBEEF for an unknown type.
uint32_t ShaderStageFromTypeGLES(uint32_t type);
// The stage name used in compile reports; empty outside the table.
const char* ShaderStageNameGLES(int32_t stage);

uint32_t CreateProgramGLES(GLESApi& api);
// Creates a program and attaches the non-zero shaders in argument order; it is not linked.
uint32_t CreateProgramWithShadersGLES(GLESApi& api, uint32_t vertex, uint32_t tessControl, uint32_t tessEvaluation,
                                      uint32_t geometry, uint32_t fragment);
// Creates, attaches and links; the result is not checked.
uint32_t CreateComputeProgramGLES(GLESApi& api, uint32_t computeShader);
void LinkProgramGLES(GLESApi& api, uint32_t program);
