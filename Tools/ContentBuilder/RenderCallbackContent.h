// The "render-callbacks" player data: the cube data's level0 (the two-cube scene of
// CubeSceneContent.h, the same shared assets) whose script manager also opens "DrivenScripts.dll"
// (Tools/VexelPlayer/RenderCallbackScripts.h). Its "Main Camera" holds "Driven.InvertEffect", so
// the screen shows the scene inverted; an "Overlay Camera" (depth 1, culling mask 0, clearing
// nothing) renders after it without drawing; a root "Render Object Counter" holds
// "Driven.RenderObjectCounter", which logs each of its OnRenderObject calls. The two script assets
// sit at path ids 2 and 3 of the global managers' assets and are listed in their preload data.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ContentIdentifiers;
class GameObject;
class Object;
class PreloadData;
class SerializedFileWriter;

class RenderCallbackContent
{
public:
    explicit RenderCallbackContent(ContentIdentifiers& identifiers) : m_Identifiers(identifiers) {}
    ~RenderCallbackContent();
    RenderCallbackContent(const RenderCallbackContent&) = delete;
    RenderCallbackContent& operator=(const RenderCallbackContent&) = delete;

    // The two script assets, placed in the global managers' assets from path id firstPathID on.
    bool MakeAssets(const std::string& assetsFile, int64_t firstPathID);
    // The scripts into the global managers' assets and their preload data.
    void AddAssets(SerializedFileWriter& writer, PreloadData& preload) const;
    // The effect on the camera, the overlay camera and the counter; new roots are appended to roots
    // (the caller destroys them).
    bool AddToFirstLevel(GameObject& camera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots) const;

private:
    ContentIdentifiers& m_Identifiers;
    Object* m_Effect = nullptr;
    Object* m_Counter = nullptr;
};
