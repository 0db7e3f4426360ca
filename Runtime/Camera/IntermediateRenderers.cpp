#include "Runtime/Camera/IntermediateRenderers.h"

void IntermediateRenderers::Clear(size_t first)
{
    const size_t count = GetCount();
    if (first >= count)
        return;
    for (size_t i = first; i < count; ++i)
        delete m_Nodes[i].renderer;
    m_Nodes.resize_uninitialized(first);
    m_Bounds.resize_uninitialized(first);
}

SceneNode& IntermediateRenderers::AddNode()
{
    SceneNode& node = m_Nodes.emplace_back();
    node = SceneNode();
    return node;
}
