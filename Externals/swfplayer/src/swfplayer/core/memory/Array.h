#pragma once

#include "swfplayer/core/memory/Heap.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <utility>

namespace swfplayer
{

/// A growable array on the player's heap. Needing n elements makes room for n + n / 2.
///
/// The first `InlineCount` elements live inside the array itself, so a short-lived one allocates nothing.
template <class T, int InlineCount = 0>
class Array
{
public:
    Array() {}
    Array(const Array& other) { append(other); }
    Array(Array&& other) noexcept { take(other); }
    ~Array() { reset(); }

    Array& operator=(Array other) noexcept
    {
        reset();
        take(other);
        return *this;
    }

    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    bool contains(int index) const { return index >= 0 && index < m_size; }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T* begin() { return m_data; }
    const T* begin() const { return m_data; }
    T* end() { return m_data + m_size; }
    const T* end() const { return m_data + m_size; }
    T& back() { return (*this)[m_size - 1]; }
    const T& back() const { return (*this)[m_size - 1]; }

    T& operator[](int index)
    {
        assert(contains(index));
        return m_data[index];
    }

    const T& operator[](int index) const
    {
        assert(contains(index));
        return m_data[index];
    }

    /// By value, so that an element of this very array may be appended.
    void push_back(T element)
    {
        grow(m_size + 1);
        std::construct_at(m_data + m_size++, std::move(element));
    }

    /// Constructs in place; the arguments must not be elements of this array, which growing may move.
    template <class... Arguments>
    T& emplace_back(Arguments&&... arguments)
    {
        grow(m_size + 1);
        return *std::construct_at(m_data + m_size++, std::forward<Arguments>(arguments)...);
    }

    void pop_back()
    {
        assert(!empty());
        std::destroy_at(m_data + --m_size);
    }

    template <class Range>
    void append(const Range& elements)
    {
        for (const auto& element : elements)
            push_back(element);
    }

    void insert(int index, T element)
    {
        push_back(std::move(element));
        std::rotate(begin() + index, end() - 1, end());
    }

    /// Keeps the order of the other elements.
    void erase(int index)
    {
        std::rotate(begin() + index, begin() + index + 1, end());
        pop_back();
    }

    /// New elements are value-initialised.
    void resize(int size)
    {
        grow(size);
        while (m_size < size)
            std::construct_at(m_data + m_size++);
        truncate(size);
    }

    /// Drops the elements from `size` on, if there are any.
    void truncate(int size)
    {
        while (m_size > size)
            pop_back();
    }

    void clear() { truncate(0); }

    void reserve(int capacity)
    {
        if (capacity <= m_capacity)
            return;
        T* moved = static_cast<T*>(heapAlloc(sizeof(T) * capacity));
        std::uninitialized_move(begin(), end(), moved);
        std::destroy(begin(), end());
        freeBuffer();
        m_data = moved;
        m_capacity = capacity;
    }

private:
    T* inlineData() { return InlineCount > 0 ? reinterpret_cast<T*>(&m_inline) : nullptr; }

    void grow(int needed)
    {
        if (needed > m_capacity)
            reserve(needed + needed / 2);
    }

    void freeBuffer()
    {
        if (m_data != inlineData())
            heapFree(m_data, sizeof(T) * m_capacity);
    }

    void reset()
    {
        clear();
        freeBuffer();
        m_data = inlineData();
        m_capacity = InlineCount;
    }

    void take(Array& other)
    {
        if (other.m_data == other.inlineData())
        {
            for (T& element : other)
                push_back(std::move(element));
            other.clear();
            return;
        }
        m_data = std::exchange(other.m_data, other.inlineData());
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, InlineCount);
    }

    template <class Element, int Count>
    struct Storage
    {
        alignas(Element) std::byte bytes[sizeof(Element) * Count];
    };

    template <class Element>
    struct Storage<Element, 0>
    {
    };

    T* m_data = inlineData();
    int m_size = 0;
    int m_capacity = InlineCount;
    [[no_unique_address]] Storage<T, InlineCount> m_inline;
};

}  // namespace swfplayer
