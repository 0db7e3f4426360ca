#include "Platform/PhysicsKit/ScriptedScene.h"

namespace PhysicsKit
{
void ScriptedScene::injectTrigger(Shape& triggerShape, Shape& otherShape, uint32_t status)
{
    m_Reports.push_back(Report{true, {&triggerShape, &otherShape}, status, {}, false});
}

void ScriptedScene::injectContact(Shape& shape0, Shape& shape1, uint32_t events, const std::vector<ContactPoint>& points,
                                  bool withImpulses)
{
    m_Reports.push_back(Report{false, {&shape0, &shape1}, events, points, withImpulses});
}

void ScriptedScene::deliverReports()
{
    std::vector<Report> reports;
    reports.swap(m_Reports);
    if (m_Callback == nullptr)
        return;
    for (const Report& report : reports)
    {
        Shape* a = report.shapes[0];
        Shape* b = report.shapes[1];
        const bool removedA = IsReleased(*a);
        const bool removedB = IsReleased(*b);
        if (report.trigger)
        {
            TriggerPair pair{a, removedA ? nullptr : a->getActor(), b, removedB ? nullptr : b->getActor(), report.events,
                             uint8_t((removedA ? TriggerPair::kRemovedTriggerShape : 0) | (removedB ? TriggerPair::kRemovedOtherShape : 0))};
            m_Callback->onTrigger(&pair, 1);
            continue;
        }
        ContactPairHeader header{{removedA ? nullptr : a->getActor(), removedB ? nullptr : b->getActor()}, 0};
        ContactPair pair{{a, b},
                         uint16_t(report.events),
                         uint16_t((removedA ? ContactPair::kRemovedShape0 : 0) | (removedB ? ContactPair::kRemovedShape1 : 0)),
                         report.withImpulses,
                         report.points.data(),
                         uint32_t(report.points.size())};
        m_Callback->onContact(header, &pair, 1);
    }
}
} // namespace PhysicsKit
