// The records a compute kernel keeps of what its program binds, which the device fills from the
// compiled program (GfxDevice::ResolveComputeProgramResources: the kernel, its constant-buffer
// layouts and its global values, passed untyped), and the description of one compute uniform
// (the parameter of GfxDevice::SetComputeUniform). Names are shader property IDs.
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"

// Base types of a compute uniform.
enum ComputeParameterType : int32_t
{
    kComputeParamFloat = 0,
    kComputeParamInt = 1,
    kComputeParamUInt = 2  // and any other value
};

// A compute uniform: its base type, location, array size and shape (rows x columns per element).
struct ComputeParameterDesc
{
    int32_t type;
    int32_t location;
    int32_t arraySize;
    int32_t rows;
    int32_t columns;
};

// A value outside the program's blocks, set through GfxDevice::SetComputeUniform.
struct ComputeGlobalValue
{
    int32_t nameId;
    ComputeParameterDesc desc;
};

// A named resource of the kernel at a binding or unit; `index` is the kernel's own slot (-1 when
// the device fills the entry).
struct ComputeResourceEntry
{
    int32_t nameId;
    int32_t index;
    int32_t binding;
};

// The sampler of a texture entry: the sampler-state index (4 the texture's own) and the unit.
struct ComputeSamplerPair
{
    int32_t sampler;
    int32_t unit;
};

// A storage buffer of the kernel with the placement of its counter (-1, -1 without one).
struct ComputeBufferEntry
{
    int32_t nameId;
    int32_t index;
    int32_t binding;
    int32_t counterBinding;
    int32_t counterOffset;
};

struct ComputeKernelResources
{
    dynamic_array<ComputeResourceEntry> constantBuffers{kMemGfxDevice};
    dynamic_array<ComputeResourceEntry> textures{kMemGfxDevice};
    dynamic_array<ComputeSamplerPair> samplers{kMemGfxDevice};  // one per texture entry
    dynamic_array<ComputeBufferEntry> buffers{kMemGfxDevice};
    dynamic_array<ComputeResourceEntry> images{kMemGfxDevice};
    dynamic_array<ComputeResourceEntry> constantBufferBindings{kMemGfxDevice};
};

// The layout of one constant buffer the kernel's programs share: its size and members.
struct ComputeConstantBufferLayout
{
    int32_t nameId = -1;
    int32_t size = 0;
    dynamic_array<GpuProgramParameters::ValueParameter> members{kMemGfxDevice};
};
using ComputeConstantBufferLayouts =
    std::vector<ComputeConstantBufferLayout, StlLabelAllocator<ComputeConstantBufferLayout, kMemGfxDevice>>;
using ComputeGlobalValues = dynamic_array<ComputeGlobalValue>;
