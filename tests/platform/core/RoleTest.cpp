// Roles: lookups through the registry, weak role references, and role fields in scene files,
// dumps and copies.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/SceneDump.h"

namespace hush::test {
namespace {

// Ring has no body here, so a call through a RoleRef<BellRole> must reach the override in
// whichever component plays the role.
class BellRole {
  HUSH_ROLE(BellRole)
  virtual void Ring() = 0;
};

// A role without methods works as a marker: a component can be found by it, but there is nothing
// to call through it.
class QuietTag {
  HUSH_ROLE(QuietTag)
};

// The role is the second base, so calling through it checks the pointer adjustment.
class Bell : public Behaviour, public BellRole {
  HUSH_COMPONENT(Bell, Behaviour)
 public:
  // Plays<BellRole>() declares the role in the reflection data. BigBell has no such line of its
  // own and must still be found as a BellRole.
  static void Reflect(TypeBuilder<Bell>& t) { t.Field("rung", &Bell::rung).Plays<BellRole>(); }
  int rung = 0;
  void Ring() override { ++rung; }
};

// Plays its base's role without declaring it again.
class BigBell : public Bell {
  HUSH_COMPONENT(BigBell, Bell)
};

class QuietBox : public Behaviour, public QuietTag {
  HUSH_COMPONENT(QuietBox, Behaviour)
 public:
  static void Reflect(TypeBuilder<QuietBox>& t) { t.Plays<QuietTag>(); }
};

class Ringer : public Behaviour {
  HUSH_COMPONENT(Ringer, Behaviour)
 public:
  static void Reflect(TypeBuilder<Ringer>& t) {
    t.Field("bell", &Ringer::bell).Field("bells", &Ringer::bells);
  }
  RoleRef<BellRole> bell;
  std::vector<RoleRef<BellRole>> bells;
};

class RoleTest : public ::testing::Test {
 protected:
  RoleTest() {
    // The scenes name component types by string, so these must be registered before a test calls
    // Load. The member w is already constructed when this body runs.
    for (const TypeInfo* t :
         {&TypeOf<Bell>(), &TypeOf<BigBell>(), &TypeOf<QuietBox>(), &TypeOf<Ringer>()})
      w->types().Add(*t);
  }
  TestWorld w;
};

// Three components here play BellRole: the BigBell in the inactive Loft and the two Bells in
// Belfry. Top's Ringer only holds references to the role and does not play it, and the root has
// just the tag role.
constexpr const char* kTower = R"({"scene": "Tower", "objects": [
  {"name": "Tower", "components": [{"type": "QuietBox"}], "children": [
    {"name": "Top", "components": [{"type": "Ringer"}]},
    {"name": "Loft", "active": false, "components": [{"type": "BigBell"}]},
    {"name": "Belfry", "components": [{"type": "Bell"}, {"type": "Bell"}]}]}]})";

TEST_F(RoleTest, LookupsFindDeclaredImplementersIncludingInheritedAndInactive) {
  ASSERT_TRUE(w.Load(kTower));
  GameObject* tower = w.Find("/Tower");

  EXPECT_FALSE(FindRole<BellRole>(tower)) << "none on the object itself";
  EXPECT_TRUE(FindRole<QuietTag>(tower)) << "a tag role is found like any other";
  EXPECT_FALSE(FindRole<BellRole>(nullptr));

  RoleRef<BellRole> first = FindRoleBelow<BellRole>(tower);
  ASSERT_TRUE(first);
  // Loft comes before Belfry among the children, and Top, which comes first, has no player, so the
  // first hit is the BigBell.
  EXPECT_EQ(first.component(), w.Find("/Tower/Loft")->GetComponent<BigBell>())
      << "an inactive object is searched, and a derived type plays its base's role";

  // With true passed, the result takes in the objects below: one player in Loft and two in Belfry
  // make 3. The call on Belfry leaves the argument out and still gets both components of that one
  // object.
  std::vector<RoleRef<BellRole>> all = FindRoles<BellRole>(tower, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(FindRoles<BellRole>(w.Find("/Tower/Belfry")).size(), 2u);

  // Each player is rung once through the role. The counters checked below must each read 1, which
  // shows that the calls landed on the right object and that no component was listed twice.
  for (const RoleRef<BellRole>& b : all) b->Ring();
  // This local counts visits only. The callback does not call Ring, so the components' own
  // counters stay at 1 for the checks that follow.
  int rung = 0;
  ForEachRoleBelow<BellRole>(tower, [&](BellRole&) { ++rung; });
  EXPECT_EQ(rung, 3);
  for (Bell* b : w.Find("/Tower/Belfry")->GetComponents<Bell>()) EXPECT_EQ(b->rung, 1);
  EXPECT_EQ(w.Find("/Tower/Loft")->GetComponent<BigBell>()->rung, 1);
  EXPECT_EQ(RoleOn<BellRole>(w.Find("/Tower/Top")), nullptr);
}

TEST_F(RoleTest, ARoleRefReadsNullOnceItsComponentIsDestroyed) {
  ASSERT_TRUE(w.Load(kTower));
  GameObject* belfry = w.Find("/Tower/Belfry");
  RoleRef<BellRole> bell = FindRole<BellRole>(belfry);
  ASSERT_TRUE(bell);
  w->Destroy(bell.component());
  // The reference is checked after a full frame, so the test makes no claim about what it reads
  // between Destroy and the end of that frame.
  w.Frames(1);
  EXPECT_FALSE(bell);
  EXPECT_EQ(bell.get(), nullptr);
  // Belfry started with two Bells and lost one; the other must still be found.
  EXPECT_EQ(FindRoles<BellRole>(belfry).size(), 1u);
}

TEST_F(RoleTest, RoleFieldsLoadDumpAndCopy) {
  ASSERT_TRUE(w.Load(R"({"scene": "S", "objects": [
    {"name": "Rig", "components": [{"type": "Ringer",
        "bell": {"ref": "/Rig/Clapper", "component": "BigBell"},
        "bells": [{"ref": "/Rig/Clapper", "component": "Bell"}, null]}],
     "children": [{"name": "Clapper", "components": [{"type": "BigBell"}, {"type": "Bell"}]}]}]})"));
  GameObject* rig = w.Find("/Rig");
  Ringer* ringer = rig->GetComponent<Ringer>();
  ASSERT_TRUE(ringer->bell);
  // Clapper carries both a BigBell and a Bell. The BigBell's counter going to 1 shows that
  // "component" picked the one named.
  ringer->bell->Ring();
  EXPECT_EQ(w.Find("/Rig/Clapper")->GetComponent<BigBell>()->rung, 1);
  ASSERT_EQ(ringer->bells.size(), 2u);
  EXPECT_TRUE(ringer->bells[0]);
  // A null entry keeps its place in the list as an empty reference, so the size above is 2 and not
  // 1.
  EXPECT_FALSE(ringer->bells[1]);

  const nlohmann::json dump = DumpWorld(w.engine());
  std::string written;
  // If no object had the path /Rig, written would stay empty and the comparison below would fail.
  // The keys come out as component, then ref, because nlohmann::json sorts object keys by default.
  for (const auto& o : dump["objects"]) {
    if (o["path"] == "/Rig") written = o["components"][0]["fields"]["bell"].dump();
  }
  EXPECT_EQ(written, R"({"component":"BigBell","ref":"/Rig/Clapper"})");

  GameObject* copy = w->Instantiate(*rig);
  Ringer* copied = copy->GetComponent<Ringer>();
  ASSERT_TRUE(copied->bell);
  EXPECT_EQ(&copied->bell.component()->gameObject(), copy->Find("Clapper"))
      << "a role reference inside the copied tree points into the copy";
}

// The QuietBox sits on Rig ahead of the Ringer, so the first case finds the component it names and
// fails on the role alone. The other two leave out the component or name an unregistered type.
TEST_F(RoleTest, AFieldNamingAComponentThatDoesNotPlayTheRoleIsRefused) {
  struct Case {
    const char* value;
    const char* error;
  } cases[] = {
      {R"({"ref": "/Rig", "component": "QuietBox"})", "component QuietBox does not play BellRole"},
      {R"({"ref": "/Rig"})", "\"component\""},
      {R"({"ref": "/Rig", "component": "Nope"})", "unknown component type \"Nope\""},
  };
  for (const Case& c : cases) {
    const LoadResult r = w->scenes().LoadSceneText(
        std::string(R"({"scene": "S", "objects": [{"name": "Rig", "components": [
          {"type": "QuietBox"}, {"type": "Ringer", "bell": )") +
            c.value + "}]}]}",
        "bad.json");
    EXPECT_FALSE(r.ok) << c.value;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("bell"), std::string::npos) << "names the field: " << r.error;
  }
}

}  // namespace
}  // namespace hush::test
