#pragma once

#include <cstddef>
#include <vector>

// A fixed-size array of N entries addressed 1..N, as the test file counts
// them. Storage grows only as far as entries are written, so a question that
// uses five choices does not carry a hundred of everything (a test of
// thousands of questions with 50 versions each stays small).
template <typename T, int N> class OneBasedArray
{
public:
    static constexpr int kSize = N;

    // Entries never written, and positions outside 1..N, read as T{}.
    const T& operator[](int i) const
    {
        return i >= 1 && i <= int(m_items.size()) ? m_items[size_t(i - 1)] : Empty();
    }
    // A position outside 1..N gives a scratch entry that nothing reads back.
    T& operator[](int i)
    {
        if (i < 1 || i > N)
            return m_scratch = T{};
        if (i > int(m_items.size()))
            m_items.resize(size_t(i));
        return m_items[size_t(i - 1)];
    }
    // True when entries 1..count are equal.
    // Room for entries 1..count, so that filling them allocates once.
    void Reserve(int count) { m_items.reserve(size_t(count < 0 ? 0 : count > N ? N : count)); }
    bool Same(const OneBasedArray& other, int count) const
    {
        for (int i = 1; i <= count && i <= N; ++i)
            if (!((*this)[i] == other[i]))
                return false;
        return true;
    }

private:
    static const T& Empty()
    {
        static const T empty{};
        return empty;
    }

    std::vector<T> m_items;
    T m_scratch{};
};
