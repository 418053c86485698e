// One of the program's windows under its global name (ffplan, ffwsad, ...):
// it reads as the window's pointer (null until created) and is created and
// destroyed only by the windows' owner (app/owner.h), or by a test fixture
// standing in for it.
#pragma once
#include <memory>
#include <utility>

template <typename T>
class TOwned {
 public:
  TOwned() = default;
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  ~TOwned() = default;

  // Replaces any window there was with a new one.
  template <typename... Args>
  T& Create(Args&&... args) {
    Destroy();
    window_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *window_;
  }
  // The name reads null while the window is destroyed.
  void Destroy() { window_.reset(); }

  T* get() const { return window_.get(); }
  operator T*() const { return window_.get(); }
  T* operator->() const { return window_.get(); }
  T& operator*() const { return *window_; }

 private:
  std::unique_ptr<T> window_;
};
