/*
 * Lets weak references outlive their target: the destructor nulls the shared token, and its last
 * holder frees it.
 */
#include "platform/scene/Object.h"

namespace hush {

Object::~Object() {
  if (token_) {
    token_->target = nullptr;
    if (--token_->refs == 0) delete token_;
  }
}

LifeToken* Object::lifeToken() {
  if (!token_) {
    token_ = new LifeToken{this, 1};  // NOLINT(cppcoreguidelines-owning-memory): intrusive count
  }
  return token_;
}

}  // namespace hush
