// Level0 of the cube data on the current device, drawn as the player draws it. The content
// builder's level code (CubeSceneContent.h) makes the "Main Camera" and the two cubes on the
// built-in "Cube.fbx" with their own "Unlit/Color" materials; they are written as the builder
// writes them ("level0" with the materials in "sharedassets0.assets", referring to the built-in
// resources, each file naming the others as the player data's files do), and the scene is loaded
// as the player loads it, over the built-in resources (CameraRenderEnvironment.h). With the player's per-camera step installed, each frame's dirty
// renderers are updated and the render manager's passes cull and render the level's camera into
// the back buffer, as the player's render step does. Made on the current device once the player's
// classes are registered; destroyed before the device.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "tests/Camera/CameraRenderEnvironment.h"

class Level0Scene
{
public:
    Level0Scene(int32_t width, int32_t height)
        : m_Environment(
              width, height, {}, [](SerializedFileWriter& writer) { AddBuiltinMeshes(writer); }, [] { ReleaseBuiltinMeshes(); },
              &WriteLevel),
          m_Width(width), m_Height(height)
    {
        if (m_Environment.IsReady())
            Load();
    }
    ~Level0Scene()
    {
        if (m_Scene != nullptr)
        {
            m_Scene->DestroyRoots();
            m_Scene->DestroyLevelGameManagers();
            GetRuntimeSceneManager().RemoveScene(m_Scene);
        }
        Renderer::UpdatePendingRenderers(true);
        // What the level loaded besides the shaders: the cubes' materials and the built-in mesh.
        const int loadedClasses[] = {Vexel::Material::kClassID, Mesh::kClassID};
        for (int classID : loadedClasses)
        {
            dynamic_array<Object*> loaded(kMemTempAlloc);
            Object::FindAllDerivedObjects(classID, loaded, false);
            for (Object* object : loaded)
                if (object->IsPersistent())
                    Object::DeleteObject(object);
        }
        if (m_Ready)
        {
            SetDirtyRendererUpdate(nullptr);
            SetCameraPassEntry(m_PassEntry);
        }
    }
    Level0Scene(const Level0Scene&) = delete;
    Level0Scene& operator=(const Level0Scene&) = delete;

    bool IsReady() const { return m_Ready; }
    Camera& GetCamera() const { return *m_Camera; }

    // The player's render step for display 0 on a frame the caller has begun: the dirty renderers,
    // the off-screen cameras, then the display's cameras into the back buffer.
    void RenderCameras()
    {
        UpdateDirtyRenderers();
        GetRenderManager().RenderOffscreenCameras();
        RenderTexture::SetActive(nullptr);
        GetRenderManager().RenderCameras(0);
        RenderTexture::SetActive(nullptr);
    }

    // The device's back buffer as the expected frames hold it: RGBA rows top down (the device
    // reads them back bottom-up); filled with 7s where the read-back fails.
    std::vector<uint8_t> ReadBackBuffer(GfxDevice& device) const
    {
        std::vector<uint8_t> bottomUp(size_t(m_Width) * size_t(m_Height) * 4, 7);
        EXPECT_TRUE(device.ReadPixels(0, 0, m_Width, m_Height, bottomUp.data()));
        std::vector<uint8_t> rows(bottomUp.size());
        const size_t row = size_t(m_Width) * 4;
        for (int32_t y = 0; y < m_Height; ++y)
            std::copy_n(bottomUp.begin() + std::ptrdiff_t(size_t(m_Height - 1 - y) * row), row, rows.begin() + std::ptrdiff_t(size_t(y) * row));
        return rows;
    }

private:
    void Load()
    {
        m_Environment.Resources().MapNameToFolder("level0");
        m_Environment.Resources().MapNameToFolder("sharedassets0.assets");
        m_Scene = GetRuntimeSceneManager().LoadScene("level0", "level0", "sharedassets0.assets", nullptr, 0, kLoadSceneAdditive);
        ASSERT_NE(m_Scene, nullptr) << "level0 did not load";
        for (size_t i = 0; i < m_Scene->GetRootCount(); ++i)
        {
            GameObject& root = m_Scene->GetRoot(i)->GetGameObject();
            if (Camera* camera = root.QueryComponent<Camera>(); camera != nullptr && std::string(root.GetName()) == "Main Camera")
                m_Camera = camera;
        }
        ASSERT_NE(m_Camera, nullptr) << "level0 has no \"Main Camera\"";
        EXPECT_EQ(m_Scene->GetRootCount(), 1 + std::size(CubeScene::kCubes));
        m_PassEntry = GetCameraPassEntry();
        SetCameraPassEntry(&RunCameraPassStage);
        SetDirtyRendererUpdate(&Renderer::UpdatePendingRenderers);
        m_Ready = true;
    }

    // The builder's level0 cube scene: the camera on a game object of its own, the cubes beside it
    // and their materials in the shared assets, under the names the player data gives them.
    // Written once per process and kept: a material made once the built-in resources have been
    // unloaded (by an earlier scene of the process) asks for the error shader among them.
    static bool WriteLevel(ContentIdentifiers& identifiers, const std::string& folder)
    {
        static std::vector<uint8_t> s_Level, s_Shared;
        static const bool s_Made = MakeLevel(identifiers, s_Level, s_Shared);
        EXPECT_TRUE(s_Made) << "level0 could not be written";
        return s_Made && WriteBytes(folder + "/level0", s_Level) && WriteBytes(folder + "/sharedassets0.assets", s_Shared);
    }
    static bool MakeLevel(ContentIdentifiers& identifiers, std::vector<uint8_t>& levelBytes, std::vector<uint8_t>& sharedBytes)
    {
        std::vector<Vexel::Material*> materials =
            CubeScene::MakeMaterials(identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID));
        static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
        GameObject& camera = CreateGameObjectWithHideFlags("Main Camera", true, 0, kCameraComponents);
        std::vector<GameObject*> levelObjects = {&camera}, roots = {&camera};
        bool made = CubeScene::AddToLevel(camera, identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID),
                                          materials, levelObjects, roots);
        SerializedFileWriter shared(identifiers, "sharedassets0.assets", true);
        int64_t pathID = 1;
        for (Vexel::Material* material : materials)
            shared.AddObject(*material, pathID++);
        SerializedFileWriter level(identifiers, "level0", true);
        level.SetSceneFile(true);
        pathID = 1;
        for (GameObject* gameObject : levelObjects)
        {
            level.AddObject(*gameObject, pathID++);
            for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
                level.AddObject(gameObject->GetComponentAtIndex(i), pathID++);
        }
        {
            dynamic_array<uint8_t> sharedFile(kMemTempAlloc), levelFile(kMemTempAlloc);
            made = made && shared.WriteToVector(sharedFile) && level.WriteToVector(levelFile);
            sharedBytes.assign(sharedFile.begin(), sharedFile.end());
            levelBytes.assign(levelFile.begin(), levelFile.end());
        }
        for (GameObject* root : roots)
            DestroyObjectHighLevel(root);
        for (Vexel::Material* material : materials)
            Object::DeleteObject(material);
        return made;
    }
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }

    CameraRenderEnvironment m_Environment;
    int32_t m_Width, m_Height;
    RuntimeScene* m_Scene = nullptr;
    Camera* m_Camera = nullptr;
    CameraPassEntry m_PassEntry = nullptr;
    bool m_Ready = false;
};
