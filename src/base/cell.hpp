// A process-wide cell guarded by its own lock: every access takes the lock,
// reads or replaces the value and releases it again.
#pragma once
#include <mutex>
#include <utility>

namespace base {

template <class T>
class Cell {
 public:
  Cell() = default;
  explicit Cell(T v) : value_(std::move(v)) {}

  T read() const {
    std::lock_guard<std::mutex> g(lock_);
    return value_;
  }
  void replace(T v) {
    std::lock_guard<std::mutex> g(lock_);
    value_ = std::move(v);
  }
  // Runs f on the value under the lock (f may change it); yields f's result.
  template <class F>
  auto modify(F&& f) {
    std::lock_guard<std::mutex> g(lock_);
    return f(value_);
  }

 private:
  mutable std::mutex lock_;
  T value_{};
};

}  // namespace base
