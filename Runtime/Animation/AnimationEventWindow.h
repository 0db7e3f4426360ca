// Which of a clip's events a stretch of playback crosses, from time `from` to time `to`: forward or
// backwards, within the clip or across its wrap. The visitor gets each index in firing order; the
// list is read again after every visit (a receiver may change it), keeping the count it started
// with and stopping at the end of a list that shrank.
#pragma once
#include <cstddef>

// Forward: from < time <= to, ascending, stopping at the first event past to; wrapped (from > to):
// every time > from, then every time < to, ascending. Backwards: to <= time < from, descending
// from the last event, stopping after the first at or before to; wrapped (to > from): every
// time < from, then every time > to, descending. An event exactly at `to` fires only without a wrap.
template<class Events, class Visit>
void VisitCrossedEvents(const Events& events, bool backwards, float from, float to, Visit visit)
{
    if (from == to)
        return;
    const size_t count = events.size();
    if (!backwards && from < to)
    {
        for (size_t i = 0; i < count && i < events.size(); ++i)
        {
            const float time = events[i].time;
            if (time > to)
                break;
            if (time > from)
                visit(i);
        }
    }
    else if (!backwards)
    {
        for (size_t i = 0; i < count && i < events.size(); ++i)
            if (events[i].time > from)
                visit(i);
        for (size_t i = 0; i < count && i < events.size(); ++i)
            if (events[i].time < to)
                visit(i);
    }
    else if (to < from)
    {
        for (size_t i = count; i-- > 0;)
        {
            if (i >= events.size())
                continue;
            const float time = events[i].time;
            if (time < from && time >= to)
                visit(i);
            if (time <= to)
                break;
        }
    }
    else
    {
        for (size_t i = count; i-- > 0;)
            if (i < events.size() && events[i].time < from)
                visit(i);
        for (size_t i = count; i-- > 0;)
            if (i < events.size() && events[i].time > to)
                visit(i);
    }
}
