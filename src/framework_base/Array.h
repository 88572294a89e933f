/*
 * Wraps a std::vector behind int indexes. Element access by call, bracket or at, and Remove, go
 * through one private range check that throws before the vector is touched, while Insert, Pop and
 * ResizeTo test their own limits. The upper bound is the count less one, so an empty array has -1.
 * Iterators and Items() reach the vector directly and skip the check.
 */
#pragma once
// Growable 0-based arrays whose out-of-range access raises OutOfBoundsException, so the
// handlers that catch that exception see it instead of undefined behaviour.
#include "framework_base/Exceptions.h"

#include <QString>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace fw {

template <class T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> init) : mItems(init) {}
    explicit Array(const std::vector<T>& v) : mItems(v) {}
    // Like the framework's Dim a(ub): ub + 1 default elements; -1 for an empty array.
    static Array WithUbound(int ub)
    {
        Array a;
        a.ResizeTo(ub);
        return a;
    }

    // The reference points into the vector's storage, so a later Append, Insert, Remove or
    // ResizeTo can leave it dangling.
    T& operator()(int i) { check(i); return mItems[size_t(i)]; }
    const T& operator()(int i) const { check(i); return mItems[size_t(i)]; }
    T& operator[](int i) { return (*this)(i); }
    const T& operator[](int i) const { return (*this)(i); }
    T& at(int i) { return (*this)(i); }
    const T& at(int i) const { return (*this)(i); }

    int Ubound() const { return int(mItems.size()) - 1; }
    int LastIndex() const { return Ubound(); }
    int Count() const { return int(mItems.size()); }
    bool IsEmpty() const { return mItems.empty(); }

    void Append(const T& v) { mItems.push_back(v); }
    void AddRow(const T& v) { Append(v); }
    // Inserts before index i; i == Count() appends.
    void Insert(int i, const T& v)
    {
        // check() would refuse i == Count(), which is a valid place to insert: with 3 elements, 0
        // to 3 pass.
        if (i < 0 || i > Count())
            throw OutOfBoundsException(QStringLiteral("Insert at %1 of an array of %2").arg(i).arg(Count()));
        mItems.insert(mItems.begin() + i, v);
    }
    void Remove(int i)
    {
        check(i);
        mItems.erase(mItems.begin() + i);
    }
    void RemoveAt(int i) { Remove(i); }
    T Pop()
    {
        if (mItems.empty())
            throw OutOfBoundsException(QStringLiteral("Pop of an empty array"));
        // Copied out first, because pop_back destroys the element that back() refers to.
        T v = mItems.back();
        mItems.pop_back();
        return v;
    }
    // New upper bound; -1 empties the array, new elements are default values.
    void ResizeTo(int ub)
    {
        // Stops a negative count from turning into a huge size_t: -2 would ask for size_t(-1)
        // elements, while -1 gives 0.
        if (ub < -1)
            throw OutOfBoundsException(QStringLiteral("Upper bound %1").arg(ub));
        mItems.resize(size_t(ub + 1));
    }
    void RemoveAll() { mItems.clear(); }
    void Clear() { mItems.clear(); }
    // A negative start searches from 0; a start past the end finds nothing and gives -1.
    int IndexOf(const T& v, int start = 0) const
    {
        for (int i = std::max(0, start); i < Count(); ++i)
            if (mItems[size_t(i)] == v)
                return i;
        return -1;
    }
    // Needs operator< on T; elements that compare equal keep their order.
    void Sort() { std::stable_sort(mItems.begin(), mItems.end()); }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }
    std::vector<T>& Items() { return mItems; }
    const std::vector<T>& Items() const { return mItems; }
    bool operator==(const Array& o) const { return mItems == o.mItems; }

private:
    void check(int i) const
    {
        if (i < 0 || i >= int(mItems.size()))
            throw OutOfBoundsException(
                QStringLiteral("Index %1 is outside 0..%2").arg(i).arg(int(mItems.size()) - 1));
    }
    std::vector<T> mItems;
};

} // namespace fw
