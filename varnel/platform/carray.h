// CArray: the class library's growable array of values (here mostly pointers).
#pragma once

#include <cstddef>
#include <vector>

template <class TYPE, class ARG_TYPE> class CArray
{
public:
    ptrdiff_t GetSize() const { return ptrdiff_t(m_items.size()); }
    ptrdiff_t GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    ptrdiff_t Add(ARG_TYPE item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    TYPE &GetAt(ptrdiff_t i) { return m_items.at(size_t(i)); }
    const TYPE &GetAt(ptrdiff_t i) const { return m_items.at(size_t(i)); }
    void SetAt(ptrdiff_t i, ARG_TYPE item) { m_items.at(size_t(i)) = item; }
    TYPE &operator[](ptrdiff_t i) { return GetAt(i); }
    const TYPE &operator[](ptrdiff_t i) const { return GetAt(i); }
    void RemoveAt(ptrdiff_t i, ptrdiff_t count = 1)
    {
        m_items.erase(m_items.begin() + i, m_items.begin() + i + count);
    }
    void RemoveAll() { m_items.clear(); }
    void SetSize(ptrdiff_t n) { m_items.resize(size_t(n)); }

private:
    std::vector<TYPE> m_items;
};
