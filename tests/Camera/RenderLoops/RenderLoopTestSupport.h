// What the render loop tests share: shaders made from their text on a recording device, materials,
// renderers that log what they draw, hand-made cull results, and a camera with its render loop.
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Graphics/ShaderTestSupport.h"

using Vexel::Material;

// One entry per draw, in draw order: the renderer's name and the sub-mesh.
struct DrawRecord
{
    std::string renderer;
    int32_t subMesh;
    bool operator==(const DrawRecord& o) const { return renderer == o.renderer && subMesh == o.subMesh; }
};
inline std::ostream& operator<<(std::ostream& out, const DrawRecord& r) { return out << r.renderer << ":" << r.subMesh; }

// A renderer with material slots and bounds that logs its draws; it batches when asked to. onRender
// runs at each of its draws, batched ones included.
class LoggingRenderer : public BaseRenderer
{
public:
    LoggingRenderer(std::string name, std::vector<DrawRecord>& log, const AABB& bounds, bool canBatch = false)
        : BaseRenderer(1), m_Name(std::move(name)), m_Log(log), m_CanBatch(canBatch)
    {
        m_TransformInfo.worldAABB = bounds;
        m_TransformDirty = m_BoundsDirty = false;
    }
    int GetLayer() const override { return 0; }
    void UpdateTransformInfo() override {}
    void Render(int32_t subMesh, const ChannelAssigns&) override
    {
        m_Log.push_back({m_Name, subMesh});
        if (onRender)
            onRender();
    }
    bool CanRenderMultiple() const override { return m_CanBatch; }
    const std::string& Name() const { return m_Name; }
    void RenderMultiple(const BatchDesc& batch, const ChannelAssigns&) override
    {
        ++multiDraws;
        for (int32_t i = 0; i < batch.count; ++i)
        {
            const LoggingRenderer* renderer = static_cast<const LoggingRenderer*>(batch.items[i].renderer);
            m_Log.push_back({renderer->m_Name, batch.items[i].subMesh});
        }
        if (onRender)
            onRender();
    }
    int32_t GetMaterialCount() const override { return int32_t(materials.size()); }
    InstanceID GetMaterialID(int32_t slot) const override { return materials[size_t(slot)]; }

    std::vector<InstanceID> materials;
    int multiDraws = 0;
    std::function<void()> onRender;

private:
    std::string m_Name;
    std::vector<DrawRecord>& m_Log;
    bool m_CanBatch;
};

inline std::string SupportedPrograms()
{
    return "      Program \"vp\" { SubProgram \"gles3 \" { \"vertex\" } }\n"
           "      Program \"fp\" { SubProgram \"gles3 \" { \"fragment\" } }\n";
}

// A shader of one subshader with the given tags and one pass per light mode ("" for none).
inline std::string ShaderText(const std::string& name, const std::string& subShaderTags, const std::vector<std::string>& lightModes)
{
    std::string text = "Shader \"" + name + "\" {\n  SubShader {\n";
    if (!subShaderTags.empty())
        text += "    Tags { " + subShaderTags + " }\n";
    for (const std::string& mode : lightModes)
    {
        text += "    Pass {\n";
        if (!mode.empty())
            text += "      Tags { \"LightMode\" = \"" + mode + "\" }\n";
        text += SupportedPrograms() + "    }\n";
    }
    return text + "  }\n}\n";
}

class RenderLoopTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Camera = &NewCamera("Render Loop Camera");
        m_Loop = CreateRenderLoop(*m_Camera);
        m_Results = std::make_unique<CullResults>();
        m_Results->renderPath = kRenderLoopForward;
    }
    void TearDown() override
    {
        m_Results.reset();
        DeleteRenderLoop(m_Loop);
        m_Renderers.clear();
        for (Object* object : m_Assets)
            Object::DeleteObject(object);
        m_Assets.clear();
        Material::CleanupClass();
        CameraTest::TearDown();
    }

    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(kClassID_Shader, 0, kMemBaseObject, kRegisterLocking));
        m_Assets.push_back(shader);
        EXPECT_TRUE(shader->SetScript(EngineString(text.c_str()))) << text;
        return shader;
    }
    Material* MakeMaterial(Shader* shader, int32_t customQueue = -1)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Assets.push_back(material);
        material->SetCustomRenderQueue(customQueue);
        return material;
    }
    // A renderer (a LoggingRenderer or one derived from it) on the cull results' visible list, its
    // bounds centred at `center`.
    template<class Renderer = LoggingRenderer>
    Renderer& AddVisible(const std::string& name, std::vector<Material*> materials, const Vector3f& center, bool canBatch = false)
    {
        m_Renderers.push_back(std::make_unique<Renderer>(name, m_Draws, AABB(center, Vector3f(0.5f, 0.5f, 0.5f)), canBatch));
        Renderer& renderer = static_cast<Renderer&>(*m_Renderers.back());
        for (Material* material : materials)
            renderer.materials.push_back(material != nullptr ? material->GetInstanceID() : 0);
        VisibleRendererData node;
        node.transform = renderer.GetTransformInfo();
        node.transform.worldMatrix.SetTranslate(center);
        node.renderer = &renderer;
        m_Results->visibleRenderers.push_back(node);
        return renderer;
    }
    std::vector<std::string> DrawnNames() const
    {
        std::vector<std::string> names;
        for (const DrawRecord& record : m_Draws)
            names.push_back(record.renderer);
        return names;
    }
    void Run(int32_t path = kRenderLoopForward, bool skipQueueRenderables = false)
    {
        m_Loop->Run(path, *m_Results, nullptr, skipQueueRenderables);
    }

    ShaderTestDevice m_Device{kGfxRendererNone};
    Camera* m_Camera = nullptr;
    RenderLoop* m_Loop = nullptr;
    std::unique_ptr<CullResults> m_Results;
    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
    std::vector<DrawRecord> m_Draws;
    std::vector<Object*> m_Assets;
};
