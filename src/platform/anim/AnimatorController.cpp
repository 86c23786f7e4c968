/*
 * Turns a controller document into a checked list of states linked by index. Parse and ParseText
 * share one template, because text is read into ordered_json, which keeps the keys in file order,
 * while plain json sorts them. Clips are resolved as each state is read, but the names in "next"
 * and "default" only once every state is in the list. The first problem ends the parse with null
 * and a reason, so a partly built controller never reaches the caller.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/base/JsonParse.h"

#include <nlohmann/json.hpp>

namespace hush {

template <typename Json>
std::shared_ptr<AnimatorController> AnimatorController::ParseImpl(const Json& doc,
                                                                  const std::string& name,
                                                                  const ClipResolver& clips,
                                                                  std::string& error) {
  if (!doc.is_object()) {
    error = "a controller is a JSON object";
    return nullptr;
  }
  // Unknown fields are errors here and in the states below, so a misspelled key is reported
  // instead of silently leaving a default in place.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "name" && it.key() != "default" && it.key() != "states") {
      error = "a controller has no field \"" + it.key() + "\"";
      return nullptr;
    }
  }
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name;
  // A "name" that is not a string is passed over, and the caller's name stays.
  if (auto it = doc.find("name"); it != doc.end() && it->is_string())
    c->name_ = it->template get<std::string>();
  auto states = doc.find("states");
  if (states == doc.end() || !states->is_object() || states->empty()) {
    error = "\"states\" must be an object with at least one state";
    return nullptr;
  }
  // Index of a state and the name it moves on to, kept for later because a state may name one that
  // comes further down.
  std::vector<std::pair<size_t, std::string>> nexts;
  for (auto it = states->begin(); it != states->end(); ++it) {
    const std::string where = "state \"" + it.key() + "\"";
    const Json& s = it.value();
    if (!s.is_object()) {
      error = where + " must be an object";
      return nullptr;
    }
    AnimatorState st;
    st.name = it.key();
    for (auto f = s.begin(); f != s.end(); ++f) {
      const std::string& k = f.key();
      const Json& v = f.value();
      if (k == "clip") {
        if (v.is_string()) {
          std::string why;
          // Without a resolver every named clip counts as not found.
          st.clip = clips ? clips(v.template get<std::string>(), why) : nullptr;
          if (!st.clip) {
            error = where + ": clip \"" + v.template get<std::string>() +
                    "\": " + (why.empty() ? "not found" : why);
            return nullptr;
          }
        } else if (v.is_object()) {
          // An inline clip: parse through a plain json copy (clips keep no key order).
          std::string why;
          // The clip is named after its owner: state "run" of controller "hero" gives "hero.run".
          st.clip =
              AnimationClip::Parse(nlohmann::json::parse(v.dump()), c->name_ + "." + st.name, why);
          if (!st.clip) {
            error = where + ": " + why;
            return nullptr;
          }
        } else if (!v.is_null()) {
          error = where + ": \"clip\" is a clip name or an inline clip";
          return nullptr;
        }
      } else if (k == "speed" || k == "exitTime" || k == "fade") {
        const bool isSpeed = k == "speed";
        const double limit = isSpeed ? AnimatorState::kMaxSpeed : 1e6;
        // Anything but a number becomes -1 and so fails the same range test, whose negated form
        // would reject NaN too.
        const double x = v.is_number() ? v.template get<double>() : -1;
        if (!(x >= 0 && x <= limit)) {
          // The limits are spelled out in this text, so a change to kMaxSpeed has to be made here
          // as well.
          error = where + ": \"" + k + "\" must be a number in 0.." + (isSpeed ? "100" : "1000000");
          return nullptr;
        }
        (isSpeed ? st.speed : k == "exitTime" ? st.exitTime : st.fade) = static_cast<float>(x);
      } else if (k == "next") {
        if (!v.is_string()) {
          error = where + ": \"next\" must name a state";
          return nullptr;
        }
        // The state is appended only after its fields are read, so the present size is the index
        // it will get.
        nexts.emplace_back(c->states_.size(), v.template get<std::string>());
      } else {
        error = where + " has no field \"" + k + "\"";
        return nullptr;
      }
    }
    c->states_.push_back(std::move(st));
  }
  for (auto& [i, n] : nexts) {
    const int target = c->Find(n);
    if (target < 0) {
      error = "state \"" + c->states_[i].name + "\": \"next\" names no state \"" + n + "\"";
      return nullptr;
    }
    // Only a direct link to itself is refused; a cycle such as A to B and back to A is allowed.
    if (target == static_cast<int>(i)) {
      error = "state \"" + n + "\": \"next\" cannot be the state itself (use a looping clip)";
      return nullptr;
    }
    c->states_[i].next = target;
  }
  // Without this field index 0 stays the default. For states written as "walk", "idle" that is
  // "walk" through ParseText, but "idle" through Parse, where the keys are sorted.
  if (auto it = doc.find("default"); it != doc.end()) {
    const int d = it->is_string() ? c->Find(it->template get<std::string>()) : -1;
    if (d < 0) {
      error = "\"default\" must name one of the states";
      return nullptr;
    }
    c->default_ = d;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& doc,
                                                              const std::string& name,
                                                              const ClipResolver& clips,
                                                              std::string& error) {
  return ParseImpl(doc, name, clips, error);
}

std::shared_ptr<AnimatorController> AnimatorController::ParseText(const std::string& text,
                                                                  const std::string& name,
                                                                  const ClipResolver& clips,
                                                                  std::string& error) {
  // Nesting is checked on the raw text, before any document is built from it.
  if (!JsonWithinDepth(text, error)) return nullptr;
  // The last argument turns exceptions off, so malformed text gives a discarded value, which is
  // tested next.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return nullptr;
  }
  return ParseImpl(doc, name, clips, error);
}

// Compares names exactly, including case, and returns the first match.
int AnimatorController::Find(std::string_view n) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace hush
