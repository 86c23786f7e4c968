/*
 * Keeps one navigation mesh active and moves the agents on it each frame. Baking or removing a
 * surface picks the mesh that Activate binds to the shared query, and Activate then tells the
 * agents. OnAnimate takes the enabled agents through PreStep, a mover step with overlap separation
 * if a mesh is bound and time has passed, and PostStep. Each phase finishes for all agents before
 * the next begins.
 */
#include "platform/nav/NavigationSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshSurface.h"

namespace hush {

namespace {
// Agents farther apart than this never steer around each other in one step, units.
constexpr float kNeighbourRange = 8.0f;

// Also clears out empty references. Calling it before an insert keeps an item from being listed
// twice.
template <typename T>
void Drop(std::vector<Ref<T>>& list, const T* item) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [item](const Ref<T>& r) { return !r || r.get() == item; }),
             list.end());
}
}  // namespace

NavigationSystem::NavigationSystem(Engine& engine) : EngineSystem(engine) {}
NavigationSystem::~NavigationSystem() = default;

int NavigationSystem::GetAreaFromName(std::string_view name) {
  return NavAreas::FromName(name);
}

int NavigationSystem::SetAreaFlags(const Vec3& lo, const Vec3& hi, int area, uint16_t flags) {
  return active_ ? active_->SetAreaFlags(lo, hi, area, flags) : 0;
}

bool NavigationSystem::SamplePosition(const Vec3& pos, NavMeshHit& hit, float maxDistance,
                                      int areaMask) const {
  return query_.SamplePosition(pos, maxDistance, areaMask, hit);
}

bool NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                     NavMeshPath& path) const {
  // Any status but PathInvalid counts as success; callers that need to tell the others apart read
  // the status stored in the path.
  return query_.CalculatePath(from, to, areaMask, path) != NavMeshPathStatus::PathInvalid;
}

NavSummary NavigationSystem::Summary() const {
  NavSummary s;
  for (const auto& r : surfaces_) s.surfaces += r ? 1 : 0;
  for (const auto& r : agents_) s.agents += r ? 1 : 0;
  if (active_) {
    s.hasMesh = true;
    s.polygons = active_->polygonCount();
    s.tiles = active_->tileCount();
    if (!active_->empty()) {
      s.boundsMin = active_->boundsMin();
      s.boundsMax = active_->boundsMax();
    }
  }
  return s;
}

void NavigationSystem::Summarize(nlohmann::json& summary) const {
  const NavSummary s = Summary();
  summary["navigation"] = {
      {"hasMesh", s.hasMesh},
      {"polygons", s.polygons},
      {"tiles", s.tiles},
      {"boundsMin", {s.boundsMin.x, s.boundsMin.y, s.boundsMin.z}},
      {"boundsMax", {s.boundsMax.x, s.boundsMax.y, s.boundsMax.z}},
      {"surfaces", s.surfaces},
      {"agents", s.agents},
  };
}

void NavigationSystem::AppendDebugTriangles(std::vector<Vec3>& out) const {
  if (active_) active_->AppendTriangles(out);
}

void NavigationSystem::AddSurface(NavMeshSurface& s) {
  Drop(surfaces_, &s);
  // Goes to the front because RemoveSurface searches from the back, so surfaces baked since are
  // preferred over this one.
  surfaces_.insert(surfaces_.begin(), Ref<NavMeshSurface>(&s));
}

void NavigationSystem::RemoveSurface(NavMeshSurface& s) {
  Drop(surfaces_, &s);
  // The surface is already off the list here, so the search below cannot pick it again.
  if (!active_ || active_ != s.navMeshData()) return;
  // Fall back to the mesh of the surface baked most recently before it.
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
    if ((*it)->HasData()) {
      Activate((*it)->navMeshData());
      return;
    }
  }
  Activate(nullptr);
}

void NavigationSystem::SurfaceBaked(NavMeshSurface& s) {
  Drop(surfaces_, &s);
  surfaces_.emplace_back(&s);
  Activate(s.navMeshData());
}

void NavigationSystem::Activate(std::shared_ptr<const NavMeshData> data) {
  // Handing in the mesh that is already active leaves the version and the agents alone.
  if (data == active_) return;
  // Rebind first: agents must leave their old polygons before anything plans with them.
  auto old = std::move(active_);
  // The local `old` shares ownership of the previous mesh until this function returns, after the
  // agents' OnMeshChanged calls.
  active_ = std::move(data);
  query_.Bind(active_.get());
  ++meshVersion_;
  for (const auto& r : agents_) {
    if (NavMeshAgent* a = r.get()) a->OnMeshChanged(*this);
  }
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
  Drop(agents_, &a);
  agents_.emplace_back(&a);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
  Drop(agents_, &a);
}

void NavigationSystem::OnAnimate(float dt) {
  live_.clear();
  for (const auto& r : agents_) {
    if (NavMeshAgent* a = r.get(); a && a->isActiveAndEnabled()) live_.push_back(a);
  }
  if (live_.empty()) return;
  for (NavMeshAgent* a : live_) a->PreStep(*this);
  if (hasMesh() && dt > 0) {
    // Everyone steers against where the others stood at the start of the step.
    all_.resize(live_.size());
    // Entry i of all_ belongs to live_[i]. Step changes the movers one by one, so reading them
    // directly would make steering depend on agent order.
    for (size_t i = 0; i < live_.size(); ++i) {
      const NavMover& m = live_[i]->mover();
      all_[i] = {m.position(), m.velocity(), m.params.radius};
    }
    for (size_t i = 0; i < live_.size(); ++i) {
      NavMover& m = live_[i]->mover();
      others_.clear();
      for (size_t j = 0; j < live_.size(); ++j) {
        if (j == i || !live_[j]->mover().placed()) continue;
        const Vec3 d = all_[j].position - all_[i].position;
        // Height is ignored: agents 6 apart in x and 5 in z are neighbours (61 < 64), at 6 and 6
        // they are not (72).
        if (d.x * d.x + d.z * d.z < kNeighbourRange * kNeighbourRange) others_.push_back(all_[j]);
      }
      m.Step(query_, dt, others_);
    }
    Separate();
  }
  for (NavMeshAgent* a : live_) a->PostStep(dt);
}

// Agents that still overlap after their step push each other apart, half each, along the
// mesh.
void NavigationSystem::Separate() {
  for (size_t i = 0; i < live_.size(); ++i) {
    NavMover& a = live_[i]->mover();
    if (!a.placed()) continue;
    // Visits each pair once; nudges apply at once, so later pairs see the moved positions.
    for (size_t j = i + 1; j < live_.size(); ++j) {
      NavMover& b = live_[j]->mover();
      if (!b.placed()) continue;
      Vec3 d = b.position() - a.position();
      d.y = 0;
      const float reach = a.params.radius + b.params.radius;
      const float dist2 = glm::dot(d, d);
      if (dist2 >= reach * reach) continue;
      // A height gap above the taller agent's height means they stand on different levels, so
      // overlap seen from above does not count.
      if (std::fabs(a.position().y - b.position().y) > std::max(a.params.height, b.params.height))
        continue;
      const float dist = std::sqrt(dist2);
      // Agents at the same spot have no direction between them; a fixed x axis avoids dividing by
      // zero.
      const Vec3 n = dist > 1e-4f ? d / dist : Vec3(1, 0, 0);
      // Radii of 0.5 each at distance 0.6 give 0.2 per agent, which brings them to 1.0 apart if
      // the mesh lets both move fully.
      const float push = (reach - dist) * 0.5f;
      a.Nudge(query_, -n * push);
      b.Nudge(query_, n * push);
    }
  }
}

}  // namespace hush
