#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/ComputeBuffer.h"
#include "ScriptApi/Rendering/CullingGroup.h"
#include "ScriptApi/Rendering/Display.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/Light.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/ParticleSystem.h"
#include "ScriptApi/Rendering/Projector.h"
#include "ScriptApi/Rendering/QualitySettings.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/Skybox.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/Texture.h"

void DefineRenderingClasses(ManagedImage* image)
{
    VexelEngine::DefineDisplayClasses(image);
    VexelEngine::DefineGLClass(image);
    VexelEngine::DefineQualitySettingsClass(image);
    VexelEngine::DefineTextureClasses(image);
    VexelEngine::DefineRenderTextureClasses(image);
    VexelEngine::DefineShaderClass(image);
    VexelEngine::DefineMaterialClass(image);
    VexelEngine::DefineRendererClasses(image);
    VexelEngine::DefineSpriteClasses(image);
    VexelEngine::DefineCameraClasses(image);
    VexelEngine::DefineLightClasses(image);
    VexelEngine::DefineParticleSystemClasses(image);
    VexelEngine::DefineRenderSettingsClasses(image);
    VexelEngine::DefineSkyboxClass(image);
    VexelEngine::DefineProjectorClass(image);
    VexelEngine::DefineComputeBufferClass(image);
    VexelEngine::DefineCullingGroupClasses(image);
    VexelEngine::DefineGraphicsClasses(image);
}
