/*
 * Two tag searches over the child hierarchy, one a single level deep, the other recursive through
 * a helper that appends to one shared list.
 */
#include "world/TagSearch.h"

#include "platform/scene/GameObject.h"

namespace hush {

std::optional<std::vector<GameObject*>> TagSearch::Children(const GameObject* parent,
                                                            std::string_view tag) {
  if (!parent || !parent->activeInHierarchy()) return std::nullopt;
  std::vector<GameObject*> out;
  for (int i = 0; i < parent->childCount(); ++i) {
    GameObject* c = parent->child(i);
    if (c->activeInHierarchy() && c->CompareTag(tag)) out.push_back(c);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

namespace {
void Collect(const GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
  for (int i = 0; i < o.childCount(); ++i) {
    GameObject* c = o.child(i);
    // Skipping the whole branch loses no match, since nothing below an inactive object is active
    // in the hierarchy.
    if (!c->activeInHierarchy()) continue;
    if (c->CompareTag(tag)) out.push_back(c);
    // The descent goes on below a match too, so tagged objects nested in one another are found,
    // the outer one first.
    Collect(*c, tag, out);
  }
}
}  // namespace

std::optional<std::vector<GameObject*>> TagSearch::Descendants(const GameObject* parent,
                                                               std::string_view tag) {
  if (!parent || !parent->activeInHierarchy()) return std::nullopt;
  std::vector<GameObject*> out;
  Collect(*parent, tag, out);
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace hush
