/*
 * Fades a target object by writing one shared alpha to the renderers below it. Awake collects
 * those renderers once, Action starts the Fade routine, and Fade calls SetAlpha frame by frame.
 * Renderers added to the target after Awake are not faded, and ones destroyed since are skipped.
 */
#include "events/Event_Fade.h"

#include "events/LinearFade.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void Event_Fade::Reflect(TypeBuilder<Event_Fade>& t) {
  t.Field("_Object", &Event_Fade::Object_)
      .Field("FadeIn", &Event_Fade::FadeIn)
      .Field("_time", &Event_Fade::time_)
      .Field("_delay", &Event_Fade::delay_)
      .Field("_renderers", &Event_Fade::renderers_)
      .Field("_spriteRenderers", &Event_Fade::spriteRenderers_)
      .Method("SetAlpha", &Event_Fade::SetAlpha);
}

void Event_Fade::Awake() {
  // The lists are also reflected fields, so entries already in them would otherwise stay beside
  // those found here.
  renderers_.clear();
  spriteRenderers_.clear();
  GameObject* target = Object_.get();
  if (!target) {
    WarnMissing("_Object");
    return;
  }
  for (MeshRenderer* r : target->GetComponentsInChildren<MeshRenderer>(true))
    renderers_.emplace_back(r);
  for (SpriteRenderer* r : target->GetComponentsInChildren<SpriteRenderer>(true))
    spriteRenderers_.emplace_back(r);
}

void Event_Fade::Action() {
  if (Object_) StartRoutine(Fade(FadeIn ? 1.0f : 0.0f));
}

void Event_Fade::SetAlpha(float aValue) {
  for (const Ref<MeshRenderer>& ref : renderers_) {
    if (MeshRenderer* r = ref.get()) r->material.color.w = aValue;
  }
  for (const Ref<SpriteRenderer>& ref : spriteRenderers_) {
    if (SpriteRenderer* r = ref.get()) r->color.w = aValue;
  }
}

Routine Event_Fade::Fade(float endAlpha) {
  if (delay_ > 0) co_await Wait(delay_);
  if (time_ <= kInstantFade) {
    SetAlpha(endAlpha);
    co_return;
  }
  // Read after the delay, from the first live mesh renderer, else the first live sprite, else 1.
  // The others take over this start value at the first step.
  float start = 1.0f;
  bool found = false;
  for (const Ref<MeshRenderer>& ref : renderers_) {
    if (MeshRenderer* r = ref.get()) {
      start = r->material.color.w;
      found = true;
      break;
    }
  }
  for (const Ref<SpriteRenderer>& ref : spriteRenderers_) {
    if (found) break;
    if (SpriteRenderer* r = ref.get()) {
      start = r->color.w;
      break;
    }
  }
  // With time_ 2 and frames of 0.5 s, t grows by 0.25 a frame; fading from 1 to 0, the second step
  // sets alpha 0.75.
  for (float t = 0; t < kFadeEnd; t += engine().clock().deltaTime() / time_) {
    SetAlpha(start + (endAlpha - start) * t);
    co_await NextFrame();
  }
}

}  // namespace hush
