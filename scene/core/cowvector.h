#pragma once
// CowVector: a std::vector shared between copies until one of them is changed. Records carry their
// sketches and meshes in these, so that the undo history can keep the states of a record without
// copying its geometry: a copy costs one reference, and only a change makes the data its own.
// Reading through a const reference never copies; any non-const access does when the data is
// shared, so code that only reads should read through const references.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace scene
{

// How many times shared geometry was copied because it was about to change (for benchmarks).
inline std::size_t &CowDetachCount()
{
    static std::size_t count = 0;
    return count;
}

template <class T> class CowVector
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using reference = T &;
    using const_reference = const T &;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CowVector() = default;
    CowVector(std::initializer_list<T> list) { assign(std::vector<T>(list)); }
    CowVector(const std::vector<T> &v) { assign(v); }
    CowVector(std::vector<T> &&v) { assign(std::move(v)); }
    template <class It>
    requires(!std::is_integral_v<It>) CowVector(It first, It last) { assign(std::vector<T>(first, last)); }
    CowVector &operator=(const std::vector<T> &v)
    {
        assign(v);
        return *this;
    }
    CowVector &operator=(std::initializer_list<T> list)
    {
        assign(std::vector<T>(list));
        return *this;
    }
    CowVector &operator=(std::vector<T> &&v)
    {
        assign(std::move(v));
        return *this;
    }

    // ---- reading (never copies)
    const std::vector<T> &vec() const { return m_d ? *m_d : empty_(); }
    operator const std::vector<T> &() const { return vec(); }
    size_type size() const { return m_d ? m_d->size() : 0; }
    bool empty() const { return size() == 0; }
    const T &operator[](size_type i) const { return (*m_d)[i]; }
    const T &at(size_type i) const { return vec().at(i); }
    const T &front() const { return m_d->front(); }
    const T &back() const { return m_d->back(); }
    const T *data() const { return vec().data(); }
    const_iterator begin() const { return vec().begin(); }
    const_iterator end() const { return vec().end(); }
    const_iterator cbegin() const { return vec().begin(); }
    const_iterator cend() const { return vec().end(); }
    size_type capacity() const { return vec().capacity(); }

    // True when both hold the same data (a copy that neither has changed since).
    bool sharesWith(const CowVector &other) const { return m_d == other.m_d; }
    bool operator==(const CowVector &other) const { return m_d == other.m_d || vec() == other.vec(); }

    // ---- changing (the data becomes this vector's own first)
    std::vector<T> &mut()
    {
        if (!m_d) {
            m_d = std::make_shared<std::vector<T>>();
        } else if (m_d.use_count() > 1) {
            m_d = std::make_shared<std::vector<T>>(*m_d);
            ++CowDetachCount();
        }
        return *m_d;
    }
    T &operator[](size_type i) { return mut()[i]; }
    T &at(size_type i) { return mut().at(i); }
    T &front() { return mut().front(); }
    T &back() { return mut().back(); }
    T *data() { return mut().data(); }
    iterator begin() { return mut().begin(); }
    iterator end() { return mut().end(); }
    void push_back(const T &v) { mut().push_back(v); }
    void push_back(T &&v) { mut().push_back(std::move(v)); }
    template <class... A> T &emplace_back(A &&...args)
    {
        return mut().emplace_back(std::forward<A>(args)...);
    }
    void pop_back() { mut().pop_back(); }
    void clear() { m_d.reset(); }
    void reserve(size_type n)
    {
        if (n > capacity()) mut().reserve(n);
    }
    void resize(size_type n) { mut().resize(n); }
    void resize(size_type n, const T &v) { mut().resize(n, v); }
    template <class... A> iterator insert(const_iterator pos, A &&...args)
    {
        const auto at = pos - vec().begin();
        std::vector<T> &v = mut();
        return v.insert(v.begin() + at, std::forward<A>(args)...);
    }
    iterator erase(const_iterator pos)
    {
        const auto at = pos - vec().begin();
        std::vector<T> &v = mut();
        return v.erase(v.begin() + at);
    }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto a = first - vec().begin(), b = last - vec().begin();
        std::vector<T> &v = mut();
        return v.erase(v.begin() + a, v.begin() + b);
    }
    void swap(CowVector &other) noexcept { m_d.swap(other.m_d); }

private:
    void assign(std::vector<T> v)
    {
        if (v.empty())
            m_d.reset();
        else
            m_d = std::make_shared<std::vector<T>>(std::move(v));
    }
    static const std::vector<T> &empty_()
    {
        static const std::vector<T> e;
        return e;
    }

    std::shared_ptr<std::vector<T>> m_d;
};

} // namespace scene
