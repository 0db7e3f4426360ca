#include "Runtime/Physics2D/BoxCollider2D.h"
#include <algorithm>
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode), m_Size(1, 1) {}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    if (!std::isfinite(m_Size.x) || !std::isfinite(m_Size.y))
        m_Size = Vector2f(1, 1);
    else
        m_Size = Vector2f(std::max(m_Size.x, kMinSize), std::max(m_Size.y, kMinSize));
}

void BoxCollider2D::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_Size = Vector2f(1, 1);
}

// Fits the box to the first renderer's bounds in the game object's local space; without them the
// box keeps its values.
void BoxCollider2D::Reset()
{
    AABB bounds;
    if (m_GameObject == nullptr || !GetRendererLocalBounds(*m_GameObject, bounds))
        return;
    SetSize(Vector2f(2.0f * bounds.m_Extent.x, 2.0f * bounds.m_Extent.y));
    SetOffset(Vector2f(bounds.m_Center.x, bounds.m_Center.y));
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    const float dx = size.x - m_Size.x, dy = size.y - m_Size.y;
    if (!(dx * dx + dy * dy > kUnchangedDistanceSquared))
        return;
    m_Size = Vector2f(std::max(size.x, kMinSize), std::max(size.y, kMinSize));
    Recreate(true, nullptr);
}

void BoxCollider2D::CreateFixtures(Rigidbody2D* excluded)
{
    if (m_GameObject == nullptr || !m_GameObject->IsActiveInHierarchy())
        return;
    const Placement placement = ChoosePlacement(excluded);
    if (placement.body == nullptr)
        return;
    const Matrix4x4f& m = placement.relative;
    const float hw = m_Size.x * 0.5f, hh = m_Size.y * 0.5f;
    const Vector2f corners[4] = {{m_Offset.x - hw, m_Offset.y - hh}, {m_Offset.x + hw, m_Offset.y - hh}, {m_Offset.x + hw, m_Offset.y + hh}, {m_Offset.x - hw, m_Offset.y + hh}};
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = b2Vec2(m.Get(0, 0) * corners[i].x + m.Get(0, 1) * corners[i].y + m.Get(0, 3), m.Get(1, 0) * corners[i].x + m.Get(1, 1) * corners[i].y + m.Get(1, 3));
    // An invalid box has no fixture (the library would make a unit box of it).
    if (!Box2D::IsValidPolygon(points, 4))
        return;
    b2PolygonShape shape;
    shape.Set(points, 4);
    shape.m_radius = Box2D::GetPolygonRadius();
    CreateFixture(placement, shape);
}
