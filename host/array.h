// Array: a dynamic array indexed from 1 whose every access is bounds-tested.
// An index out of range is a programming fault and ends the program.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "host/fatal.h"

template <typename T>
class Array {
 public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}

  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  T& at(int index) {
    check(index, size());
    return items_[index - 1];
  }
  const T& at(int index) const {
    check(index, size());
    return items_[index - 1];
  }
  T& operator[](int index) { return at(index); }
  const T& operator[](int index) const { return at(index); }

  void append(T item) { items_.push_back(std::move(item)); }
  // Inserts before `index`; size() + 1 appends.
  void insert(int index, T item) {
    check(index, size() + 1);
    items_.insert(items_.begin() + (index - 1), std::move(item));
  }
  void remove(int index) {
    check(index, size());
    items_.erase(items_.begin() + (index - 1));
  }
  void clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  friend bool operator==(const Array& a, const Array& b) = default;

 private:
  static void check(int index, int count) {
    if (index < 1 || index > count) fatal_index_error(index, count);
  }
  std::vector<T> items_;
};

// Byte set: a counted block of bytes, such as an encoded skin image.
using ByteSet = std::vector<std::uint8_t>;
