// The published subtractive generator written out straight, for the tests that hold System.Random
// and the game's seeded source against it.
#pragma once
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace ClassLibraryTests
{
    // Its int arithmetic wraps, as the
    // platform's unchecked arithmetic does.
    inline int32_t Minus(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

    class PlainSubtractive
    {
    public:
        explicit PlainSubtractive(int32_t seed)
        {
            const int32_t mbig = INT32_MAX;
            int32_t mj = Minus(161803398, seed == INT32_MIN ? INT32_MAX : std::abs(seed));
            m_Seeds[55] = mj;
            int32_t mk = 1;
            for (int32_t i = 1; i < 55; i++)
            {
                int32_t ii = (21 * i) % 55;
                m_Seeds[ii] = mk;
                mk = Minus(mj, mk);
                if (mk < 0)
                    mk += mbig;
                mj = m_Seeds[ii];
            }
            for (int32_t k = 1; k < 5; k++)
                for (int32_t i = 1; i < 56; i++)
                {
                    m_Seeds[i] = Minus(m_Seeds[i], m_Seeds[1 + (i + 30) % 55]);
                    if (m_Seeds[i] < 0)
                        m_Seeds[i] += mbig;
                }
        }

        int32_t Next()
        {
            if (++m_Next >= 56)
                m_Next = 1;
            if (++m_NextP >= 56)
                m_NextP = 1;
            int32_t value = Minus(m_Seeds[m_Next], m_Seeds[m_NextP]);
            if (value == INT32_MAX)
                value--;
            if (value < 0)
                value += INT32_MAX;
            m_Seeds[m_Next] = value;
            return value;
        }
        double Sample() { return Next() * (1.0 / INT32_MAX); }
        int32_t Next(int32_t minimum, int32_t maximum) { return int32_t(Sample() * (int64_t(maximum) - minimum)) + minimum; }

    private:
        int32_t m_Seeds[56] = {};
        int32_t m_Next = 0;
        int32_t m_NextP = 21;
    };
}
