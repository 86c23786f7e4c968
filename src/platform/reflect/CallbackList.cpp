#include "platform/reflect/CallbackList.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace hush {

namespace {

// The lists running now, outermost first, each with the binding it is calling: a list met
// again on this stack is a cycle, and the bindings from there up are its path.
struct Running {
  const CallbackList* list;
  const Binding* calling;
};
thread_local std::vector<Running> tRunning;

std::string DescribeCall(const Binding& b) {
  const GameObject* t = b.target.get();
  return (t ? t->path() : std::string("(engine)")) + " (" + b.CallName() + ")";
}

}  // namespace

void Binding::Invoke() const {
  if (!type || !method) return;
  if (type->engineScoped) {
    if (engine) method->invoke(engine, args);
    return;
  }
  GameObject* t = target.get();
  if (!t) return;
  void* self = t;
  if (type->isComponent) {
    self = t->GetComponent(*type);
    if (!self) return;
  }
  method->invoke(self, args);
}

std::string Binding::CallName() const {
  if (!type || !method) return {};
  return type->name + "." + method->name;
}

void CallbackList::Invoke() const {
  size_t first = tRunning.size();
  for (size_t i = 0; i < tRunning.size(); ++i) {
    if (tRunning[i].list == this) {
      first = i;
      break;
    }
  }
  const bool cycle = first < tRunning.size();
  if (cycle || tRunning.size() >= static_cast<size_t>(kMaxNesting)) {
    if (!warned_) {
      warned_ = true;
      if (cycle) {
        std::string path;
        for (size_t i = first; i < tRunning.size(); ++i) {
          if (tRunning[i].calling)
            path += (path.empty() ? "" : " -> ") + DescribeCall(*tRunning[i].calling);
        }
        log::Warning(
            "Callback cycle: a callback list calls itself again through {}; the repeated call is "
            "skipped",
            path);
      } else {
        const Binding* outer = tRunning.front().calling;
        const Binding* inner = tRunning.back().calling;
        log::Warning(
            "Callbacks nested deeper than {} lists (from {} to {}); the deeper calls are skipped",
            kMaxNesting, outer ? DescribeCall(*outer) : "?", inner ? DescribeCall(*inner) : "?");
      }
    }
    return;
  }
  // A call may change this list (a handler rebinding its button): walk a copy.
  const std::vector<Binding> snapshot = bindings;
  const size_t me = tRunning.size();
  tRunning.push_back({this, nullptr});
  for (const Binding& b : snapshot) {
    tRunning[me].calling = &b;
    b.Invoke();
  }
  tRunning.pop_back();
}

}  // namespace hush
