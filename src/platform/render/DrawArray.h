#pragma once
// The growable array a draw list keeps its sprites and commands in. It behaves like a vector of
// plain values, and adds one thing a vector cannot do: room made at the end without writing it
// first. The world layer writes tens of thousands of sprites a frame straight into that room;
// a vector would make each one either through a push that checks its capacity every time, or
// after a resize that writes every place twice.
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace platform {

template <class T>
class DrawArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "a draw array holds plain values, copied as bytes");

public:
    // Whole cache lines: a frame's sprites start on a line, so each of them fills one.
    static constexpr size_t kAlign = alignof(T) > 64 ? alignof(T) : 64;

    DrawArray() = default;
    DrawArray(const DrawArray& o) { *this = o; }
    DrawArray(DrawArray&& o) noexcept : data_(o.data_), size_(o.size_), capacity_(o.capacity_) {
        o.data_ = nullptr;
        o.size_ = o.capacity_ = 0;
    }
    DrawArray& operator=(const DrawArray& o) {
        if (this == &o) return *this;
        size_ = 0;
        reserve(o.size_);
        if (o.size_) std::memcpy(static_cast<void*>(data_), o.data_, o.size_ * sizeof(T));
        size_ = o.size_;
        return *this;
    }
    DrawArray& operator=(DrawArray&& o) noexcept {
        if (this == &o) return *this;
        Release(data_);
        data_ = o.data_;
        size_ = o.size_;
        capacity_ = o.capacity_;
        o.data_ = nullptr;
        o.size_ = o.capacity_ = 0;
        return *this;
    }
    ~DrawArray() { Release(data_); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& at(size_t i) { return data_[Checked(i)]; }
    const T& at(size_t i) const { return data_[Checked(i)]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }

    void clear() { size_ = 0; }
    void reserve(size_t n) {
        if (n > capacity_) Reallocate(n);
    }
    void push_back(const T& v) {
        if (size_ == capacity_) {
            const T copy = v; // v may live in the storage about to move
            Reallocate(Grown(size_ + 1));
            data_[size_++] = copy;
            return;
        }
        data_[size_++] = v;
    }

    // Room for `n` more at the end, not yet written: the caller writes every one of them (or
    // gives the unwritten ones back with Truncate) before anything reads them.
    T* Extend(size_t n) {
        if (n > capacity_ - size_) Reallocate(Grown(size_ + n));
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    // Keeps the first `n`; n is at most size().
    void Truncate(size_t n) { size_ = n; }

private:
    size_t Checked(size_t i) const {
        if (i >= size_) throw std::out_of_range("draw array index out of range");
        return i;
    }
    size_t Grown(size_t need) const { return need > 2 * capacity_ ? need : 2 * capacity_; }
    void Reallocate(size_t n) {
        T* fresh = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kAlign}));
        if (size_) std::memcpy(static_cast<void*>(fresh), data_, size_ * sizeof(T));
        Release(data_);
        data_ = fresh;
        capacity_ = n;
    }
    static void Release(T* p) {
        if (p) ::operator delete(p, std::align_val_t{kAlign});
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

} // namespace platform
