#include "interaction/Interactable.h"

#include <algorithm>

#include "core/Management.h"
#include "interaction/ActionOrder.h"
#include "interaction/Hand.h"
#include "interaction/Interactable_Animation.h"
#include "interaction/Interactable_Audio.h"
#include "interaction/Interactable_UnlockRemove.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Inventory.h"
#include "interaction/objWatchable.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void Interactable::Reflect(TypeBuilder<Interactable>& t) {
  t.Field("_IconNumber", &Interactable::IconNumber_)
      .Field("_IconPosition", &Interactable::IconPosition_)
      .Field("interactOnCollision", &Interactable::interactOnCollision)
      .Field("_Name", &Interactable::Name_)
      .Field("_UnlockText", &Interactable::UnlockText_)
      .Field("locked", &Interactable::locked)
      .Field("dependOnItem", &Interactable::dependOnItem)
      .Field("itemName", &Interactable::itemName)
      .Field("_UseUpItem", &Interactable::UseUpItem_)
      .Field("dependOnStage", &Interactable::dependOnStage)
      .Field("stageNumber", &Interactable::stageNumber)
      .Field("_PermanentUnlock", &Interactable::PermanentUnlock_)
      .Field("_used", &Interactable::_used)
      .Field("_DestroyAfter", &Interactable::DestroyAfter_)
      .Field("_IconTemplate", &Interactable::IconTemplate_)
      .Field("_IconSprite", &Interactable::IconSprite_)
      .Field("actionEvent", &Interactable::actionEvent)
      .Field("_IntIcons", &Interactable::IntIcons_)
      .Field("_audioSource", &Interactable::audioSource_)
      .Field("_management", &Interactable::management_)
      .Field("_isFading", &Interactable::_isFading)
      .Field("avCollision", &Interactable::avCollision)
      .Field("_Collider", &Interactable::Collider_)
      .Field("_Icon", &Interactable::Icon_)
      .Field("_Player", &Interactable::Player_);
  t.Method("Action", &Interactable::Action)
      .Method("ReticleFocus", &Interactable::ReticleFocus)
      .Method("ReticleDeFocus", &Interactable::ReticleDeFocus)
      .Method("GenerateIcon", &Interactable::GenerateIcon)
      .Method("DestroyIcon", &Interactable::DestroyIcon)
      .Method("Destroy", static_cast<void (Interactable::*)()>(&Interactable::Destroy));
}

void Interactable::Awake() {
  GameObject& self = gameObject();
  self.SetTag("Interactable");
  if (GameObject* objects = engine().FindWithTag("Objects")) {
    GameObject* icons = objects->Find("InteractableIcons");
    if (!icons) icons = engine().CreateObject("InteractableIcons", objects);
    IntIcons_ = icons;
  } else {
    log::Info("Objects Missing!");
  }
  if (Name_.empty()) Name_ = self.name();
  UnlockText_ = "Unlock " + Name_;
  dependOnItem = !itemName.empty();
  dependOnStage = stageNumber > 0;
  if ((dependOnItem || dependOnStage) && !locked) locked = true;

  Collider_ = GetComponent<Collider>();
  if (!Collider_ && self.childCount() > 0) Collider_ = self.child(0)->GetComponent<Collider>();
  // Without a collider the focus ray never finds the object: a level author's mistake.
  if (!Collider_) log::Warning("Cant get collider on" + self.name());

  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) renderers_.emplace_back(r);
  if (GameObject* m = engine().FindWithTag("Management"))
    management_ = m->GetComponent<Management>();
  audioSource_ = GetComponent<AudioSource>();
  if (!audioSource_) {
    AudioSource* a = self.AddComponent<AudioSource>();
    a->playOnAwake = false;
    audioSource_ = a;
  }
  CollectActions();

  Player_ = engine().FindWithTag("Playr");
  if (GameObject* p = Player_.get()) {
    inventory_ = p->GetComponentInChildren<Inventory>(true);
    hand_ = p->GetComponentInChildren<Hand>(true);
  }
  handItem_ = FindRole<HandItemRole>(&self);
  watchable_ = self.GetComponent<objWatchable>() != nullptr;

  if (IntIcons_) GenerateIcon(true);
  if (!management_) {
    log::Info("Cant Find Management!");
    Component::Destroy(this);
  }
}

// Audio and animation components are listed twice: by type for the Locked and Unlocked calls, and
// by role in actions_ for acting. Interactable_UnlockRemove does not play the role, so it runs on
// unlocking alone.
void Interactable::CollectActions() {
  for (Interactable_Audio* a : GetComponents<Interactable_Audio>()) audios_.emplace_back(a);
  for (Interactable_Animation* a : GetComponents<Interactable_Animation>())
    animations_.emplace_back(a);
  for (Interactable_UnlockRemove* r : GetComponents<Interactable_UnlockRemove>())
    unlockRemoves_.emplace_back(r);

  bool taken[kActionOrderRows] = {};
  for (RoleRef<InteractableActionRole>& a : FindRoles<InteractableActionRole>(&gameObject())) {
    int row = -1;
    // Climbs the base types until a name is in the order table, so a subclass of a listed
    // component takes its base's row.
    for (const TypeInfo* t = &a.component()->type(); t && row < 0; t = t->base)
      row = ActionOrderRowOf(t->name);
    if (row < 0) {
      log::Warning("{}: action component {} has no place in the interactable's order; it runs last",
                   gameObject().path(), a.component()->type().name);
      row = kActionOrderRows;
    } else if (!kActionOrder[row].every) {
      // In a row not marked `every` the first component found wins and later ones are left out.
      if (taken[row]) continue;
      taken[row] = true;
    }
    actions_.push_back({std::move(a), row});
  }
  std::stable_sort(actions_.begin(), actions_.end(),
                   [](const ActionEntry& a, const ActionEntry& b) { return a.row < b.row; });
}

bool Interactable::ItemCheck() {
  if (!dependOnItem) return true;
  if (Inventory* inv = inventory_.get(); inv && inv->CheckForItemName(itemName)) {
    inv->UseItem(itemName, UseUpItem_);
    return true;
  }
  if (Hand* hand = hand_.get(); hand && hand->CheckForItemName(itemName)) {
    hand->UseItem(itemName, UseUpItem_);
    return true;
  }
  return false;
}

void Interactable::Action() {
  const bool stageOk = !dependOnStage || (management_ && stageNumber == management_->Stage);
  // The stage first: a key tried at the wrong stage stays with the player.
  const bool itemOk = stageOk && ItemCheck();
  if (locked && !_used) {
    if ((dependOnItem || dependOnStage) && itemOk && stageOk) {
      for (auto& a : audios_)
        if (a) a->Unlocked();
      if (PermanentUnlock_) dependOnItem = dependOnStage = false;
      for (auto& r : unlockRemoves_)
        if (r) r->Action();
      locked = false;
    } else {
      for (auto& a : audios_)
        if (a) a->Locked();
      for (auto& a : animations_)
        if (a) a->Locked();
    }
  }
  if (itemOk && stageOk && !locked && !_used) Interact();
}

void Interactable::Interact() {
  log::Info("Interactable:Action");
  // Set before the actions run, so an action that leads back to Action does not run them again.
  if (!PermanentUnlock_) _used = true;
  const int eventRow = ActionOrderRowOf(kActionEventRow);
  bool eventsRun = false;
  for (const ActionEntry& e : actions_) {
    // The scene callbacks have a row of their own and fire before the first entry behind it. With
    // that row at 3 and entries in rows 1, 3 and 5, they run between 3 and 5; with nothing behind
    // row 3, the call after the loop runs them.
    if (!eventsRun && e.row > eventRow) {
      actionEvent.Invoke();
      eventsRun = true;
    }
    if (InteractableActionRole* a = e.action.get()) a->Action();
  }
  if (!eventsRun) actionEvent.Invoke();
  if (DestroyAfter_ && gameObject().activeInHierarchy()) StartRoutine(DestroyRoutine());
}

void Interactable::ReticleFocus() {
  if (InteractionIcon* i = Icon_.get()) i->Visible();
}

void Interactable::ReticleDeFocus() {
  if (InteractionIcon* i = Icon_.get()) i->Transparent();
}

void Interactable::GenerateIcon(bool startup) {
  DestroyIcon();
  if (IconTemplate_.empty()) return;
  Vec3 at = transform().position();
  if (Collider* c = Collider_.get()) at = c->bounds().center;
  at += startup ? IconPosition_ : Vec3(0, 0.3f, 0);
  GameObject* icon = engine().Instantiate(IconTemplate_, at, Quat(1, 0, 0, 0), IntIcons_.get());
  if (!icon) return;
  Icon_ = icon->GetComponent<InteractionIcon>();
  // The item's own picture, so that the icon shows what is there to take.
  if (!IconSprite_.empty())
    if (SpriteRenderer* sprite = icon->GetComponentInChildren<SpriteRenderer>(true))
      sprite->sprite = IconSprite_;
  // Watchable objects are not gaze-clicked, so their icon would promise what gaze cannot do.
  if (watchable_)
    if (InteractionIcon* i = Icon_.get()) i->MarkWatchable();
}

// Resetting the reference makes repeated calls harmless, which matters because Destroy and
// DestroyRoutine are followed by OnDestroy.
void Interactable::DestroyIcon() {
  if (InteractionIcon* i = Icon_.get()) engine().Destroy(&i->gameObject());
  Icon_.Reset();
}

void Interactable::Destroy() {
  DestroyIcon();
  engine().Destroy(&gameObject());
}

// Icons hang below a shared container and do not follow the object, so an item carried in the hand
// moves its icon here.
void Interactable::Update() {
  if (!handItem_) return;
  if (InteractionIcon* i = Icon_.get())
    i->transform().SetPosition(transform().position() + IconPosition_);
}

void Interactable::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("AvCollider") || !interactOnCollision || avCollision) return;
  // Latched until OnTriggerExit, so several enter events during one contact act once.
  avCollision = true;
  Action();
}

void Interactable::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("AvCollider") && avCollision) avCollision = false;
}

void Interactable::OnDestroy() {
  DestroyIcon();
}

// The collider goes off first so the focus ray cannot find the object again while it fades.
Routine Interactable::DestroyRoutine() {
  if (Collider* c = Collider_.get()) c->SetEnabled(false);
  DestroyIcon();
  StartRoutine(FadeToAlpha(0.0f, 1.0f));
  // The action's sound plays to its end before the object goes.
  while (true) {
    AudioSource* a = audioSource_.get();
    if (!(a && a->isPlaying()) && !_isFading) break;
    co_await NextFrame();
  }
  engine().Destroy(&gameObject());
}

Routine Interactable::FadeToAlpha(float aValue, float aTime) {
  _isFading = true;
  Color color(1, 1, 1, 1);
  if (!renderers_.empty()) {
    if (MeshRenderer* r = renderers_.front().get()) color = r->GetColor("_BaseColor");
  }
  float t = 0;
  while (true) {
    // The factor grows while the remaining alpha shrinks, so the fade compounds: with t rising by
    // 0.1 and a target of 0, alpha runs 1, 0.9, 0.72, 0.504 and comes within 0.01 of the target at
    // t = 0.8.
    color.w = color.w + (aValue - color.w) * std::min(t, 1.0f);
    for (auto& ref : renderers_) {
      if (MeshRenderer* r = ref.get()) r->SetColor("_BaseColor", color);
    }
    if (std::abs(color.w - aValue) <= 0.01f) {
      _isFading = false;
      co_return;
    }
    co_await NextFrame();
    t += engine().clock().deltaTime() / aTime;
    if (t >= 1.0f) co_return;
  }
}

}  // namespace hush
