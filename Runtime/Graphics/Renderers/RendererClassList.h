// The renderer classes: their part of the player's one class list
// (Runtime/Player/PlayerClasses.cpp), after the mesh and the materials they draw with. Test
// environments register from it too.
#pragma once
#include "Runtime/Graphics/Renderers/RendererTransfer.h"

#define VEXEL_RENDERER_CLASS_LIST(CLASS)                                                                   \
    CLASS(Renderer, &Renderer::InitializeClass, &Renderer::PostInitializeClass, &Renderer::CleanupClass)   \
    CLASS(MeshFilter, &MeshFilter::InitializeClass, nullptr, nullptr)                                      \
    CLASS(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, nullptr)                                  \
    CLASS(LineRenderer, &LineRenderer::InitializeClass, nullptr, &LineRenderer::CleanupClass)              \
    CLASS(TrailRenderer, &TrailRenderer::InitializeClass, nullptr, &TrailRenderer::CleanupClass)              \
    CLASS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass)
