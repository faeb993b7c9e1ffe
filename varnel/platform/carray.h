// CArray: the class library's growable array of values (here mostly pointers).
#pragma once

#include <cstddef>
#include <vector>

// Keeps its items in a std::vector behind signed indexes; each element access goes through at(),
// so an index out of range, or a negative one once cast to size_t, throws std::out_of_range.
template <class TYPE, class ARG_TYPE> class CArray
{
public:
    ptrdiff_t GetSize() const { return ptrdiff_t(m_items.size()); }
    ptrdiff_t Add(ARG_TYPE item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    TYPE &GetAt(ptrdiff_t i) { return m_items.at(size_t(i)); }
    const TYPE &GetAt(ptrdiff_t i) const { return m_items.at(size_t(i)); }
    TYPE &operator[](ptrdiff_t i) { return GetAt(i); }
    const TYPE &operator[](ptrdiff_t i) const { return GetAt(i); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<TYPE> m_items;
};
