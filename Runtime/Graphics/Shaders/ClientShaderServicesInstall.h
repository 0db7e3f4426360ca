// The shader layer's answers to the threaded device client (ClientShaderServices): the GPU
// program and parameters of a sub-program, the prepared values of a stage for a material and the
// global sheet, and the property values display-list patches refresh. The player installs them.
#pragma once

void InstallClientShaderServices();
