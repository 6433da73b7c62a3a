// A growable array of plain values in pages of its own, for the large arrays of a text (the
// compact store's bytes and row starts, a walk's built result).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace tabulex {

// A growable array of plain values in memory of its own (anonymous pages): growing moves the
// pages instead of copying them, so it never holds the old and the new array at once, and the
// pages of a prefix that is done with can be given back while the rest is still in use.
template <class T>
class PageArray {
public:
    PageArray() = default;
    ~PageArray() { reset(); }
    PageArray(PageArray&& other) noexcept { swap(other); }
    PageArray& operator=(PageArray&& other) noexcept
    {
        if (this != &other) {
            reset();
            swap(other);
        }
        return *this;
    }
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T back() const { return data_[size_ - 1]; }

    void reserve(std::size_t count);
    void push_back(T value)
    {
        if (size_ == capacity_)
            reserve(capacity_ < 4096 ? 4096 : capacity_ + capacity_ / 2);
        data_[size_++] = value;
    }
    void append(const T* values, std::size_t count)
    {
        if (count == 0)
            return;  // nothing to copy, and `values` may be null
        if (size_ + count > capacity_)
            reserve(std::max(size_ + count, capacity_ + capacity_ / 2));
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }
    void resize(std::size_t count)
    {
        reserve(count);
        size_ = count;
    }
    // Gives the whole pages below element `end` back to the system; those elements are not to
    // be read again.
    void releaseBefore(std::size_t end);
    void reset();
    void swap(PageArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The pages behind PageArray.
namespace pages {
void* grow(void* old, std::size_t oldBytes, std::size_t newBytes);
void release(void* data, std::size_t bytes);
void releasePrefix(void* data, std::size_t bytes);
}  // namespace pages

template <class T>
void PageArray<T>::reserve(std::size_t count)
{
    if (count <= capacity_)
        return;
    data_ = static_cast<T*>(pages::grow(data_, capacity_ * sizeof(T), count * sizeof(T)));
    capacity_ = count;
}

template <class T>
void PageArray<T>::releaseBefore(std::size_t end)
{
    if (data_)
        pages::releasePrefix(data_, std::min(end, size_) * sizeof(T));
}

template <class T>
void PageArray<T>::reset()
{
    if (data_)
        pages::release(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = capacity_ = 0;
}

// The bytes of a PageArray<char> as a view.
inline std::string_view viewOf(const PageArray<char>& bytes)
{
    return bytes.empty() ? std::string_view() : std::string_view(bytes.data(), bytes.size());
}

}  // namespace tabulex
