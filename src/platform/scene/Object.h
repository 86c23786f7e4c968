#pragma once
// Base of everything a scene owns (objects and components), and the weak reference to it.

#include <cstdint>
#include <type_traits>

#include "platform/base/Check.h"

namespace hush {

class Object;

/// Shared by an Object and every Ref to it; reads null once the object is destroyed.
/// Single-threaded by design, so the count is a plain integer.
struct LifeToken {
  Object* target = nullptr;
  uint32_t refs = 0;
};

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// The token Refs share; created on first use.
  LifeToken* lifeToken();

 private:
  LifeToken* token_ = nullptr;
};

/// A weak reference to a GameObject or a component: null once the target is destroyed.
/// Store these, never raw pointers, across frames.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(const Ref& o) : token_(o.token_) { Retain(); }
  Ref(Ref&& o) noexcept : token_(o.token_) { o.token_ = nullptr; }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.get());
  }
  ~Ref() { Release(); }

  Ref& operator=(const Ref& o) {
    if (token_ != o.token_) {
      Release();
      token_ = o.token_;
      Retain();
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      Release();
      token_ = o.token_;
      o.token_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }

  /// The target, or null when none was set or it has been destroyed.
  T* get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
  T* operator->() const {
    T* p = get();
    HUSH_CHECK(p, "dereferenced a null or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void Reset(T* target = nullptr) {
    Release();
    if (target) {
      token_ = static_cast<Object*>(target)->lifeToken();
      Retain();
    }
  }

 private:
  void Retain() {
    if (token_) ++token_->refs;
  }
  void Release() {
    if (token_ && --token_->refs == 0) {
      // The object holds a count while it lives; reaching zero under it means a Ref was
      // destroyed without being made (a miscompiled copy), and its token would dangle.
      HUSH_CHECK(!token_->target, "a Ref released a count it never took");
      delete token_;
    }
    token_ = nullptr;
  }
  LifeToken* token_ = nullptr;
};

}  // namespace hush
