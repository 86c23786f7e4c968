/*
 * Runs the whole trip, there and back, as one routine started by Action. Active_ is true from
 * Action until the routine ends or the object is switched off, which keeps a second Action from
 * starting another trip that would overwrite OriginalPosition_.
 */
#include "events/Event_Teleport.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush {

namespace {
constexpr float kBlink = 0.1f;  // seconds behind closed eyes, each way
}

void Event_Teleport::Reflect(TypeBuilder<Event_Teleport>& t) {
  t.Field("_TargetTransform", &Event_Teleport::TargetTransform_)
      .Field("_StaticY", &Event_Teleport::StaticY_)
      .Field("Timer", &Event_Teleport::Timer)
      .Field("_Active", &Event_Teleport::Active_)
      .Field("_OriginalPosition", &Event_Teleport::OriginalPosition_)
      .Field("_Player", &Event_Teleport::Player_)
      .Field("_PlayerScript", &Event_Teleport::PlayerScript_)
      .Plays<InteractableActionRole>();
}

void Event_Teleport::Awake() {
  Player_ = engine().FindWithTag("Playr");
  PlayerScript_ = Player_ ? Player_->GetComponent<Player>() : nullptr;
  if (!TargetTransform_) WarnMissing("_TargetTransform");
}

void Event_Teleport::OnDisable() {
  // A routine cut short does not reach the line that clears the flag; left set, it would make
  // Action refuse from then on.
  Active_ = false;
}

void Event_Teleport::Action() {
  if (!Player_ || !PlayerScript_ || !TargetTransform_ || Active_) return;
  Active_ = true;
  StartRoutine(Teleport());
}

Routine Event_Teleport::Teleport() {
  GameObject* player = Player_.get();
  GameObject* target = TargetTransform_.get();
  if (player && target) {
    // Fixed before the blink, so a target that moves meanwhile is not followed.
    Vec3 destination = target->transform().position();
    if (StaticY_) destination.y = player->transform().position().y;
    if (Player* p = PlayerScript_.get()) p->CloseEyesFast();
    co_await Wait(kBlink);
    if ((player = Player_.get())) {
      // Read after the blink, so the return goes to where the player stood at the moment of the
      // move.
      OriginalPosition_ = player->transform().position();
      player->transform().SetPosition(destination);
    }
    if (Player* p = PlayerScript_.get()) p->OpenEyesFast();
    co_await Wait(kBlink);
    // With Timer 5 the player moves at about 0.1 s, is brought back near 5.3 s, and the flag
    // clears near 5.4 s.
    if (Timer > 0) {
      co_await Wait(Timer);
      if (Player* p = PlayerScript_.get()) p->CloseEyesFast();
      co_await Wait(kBlink);
      if ((player = Player_.get())) player->transform().SetPosition(OriginalPosition_);
      if (Player* p = PlayerScript_.get()) p->OpenEyesFast();
      co_await Wait(kBlink);
    }
  }
  Active_ = false;
}

}  // namespace hush
