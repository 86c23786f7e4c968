/*
 * Hands an inventory item over to the spot and glides it into place. Action does the handover: it
 * reparents the item, removes its inventory behaviour and the spot's interactable, and records a
 * start pose, an end pose and a duration. FixedUpdate then moves the item along that record until
 * the fraction reaches 1. Both poses are local to the spot.
 */
#include "interaction/objItemPlacement.h"

#include "interaction/Interactable.h"
#include "interaction/objItemInventory.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void objItemPlacement::Reflect(TypeBuilder<objItemPlacement>& t) {
  t.Field("placePosition", &objItemPlacement::placePosition)
      .Field("placeRotation", &objItemPlacement::placeRotation)
      .Field("lerpSpeed", &objItemPlacement::lerpSpeed)
      .Field("item", &objItemPlacement::item)
      .Field("_objItem", &objItemPlacement::_objItem)
      .Field("_renderer", &objItemPlacement::_renderer)
      .Field("_interact", &objItemPlacement::_interact)
      .Field("_isLerping", &objItemPlacement::_isLerping)
      .Field("_startPosition", &objItemPlacement::_startPosition)
      .Field("_endPosition", &objItemPlacement::_endPosition)
      .Field("_startRotation", &objItemPlacement::_startRotation)
      .Field("_endRotation", &objItemPlacement::_endRotation)
      .Field("_timeStartedLerping", &objItemPlacement::_timeStartedLerping)
      .Field("timeTakenDuringLerp", &objItemPlacement::timeTakenDuringLerp)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objItemPlacement::Action);
}

void objItemPlacement::Awake() {
  _interact = GetComponent<Interactable>();
  GameObject* o = item.get();
  if (!o) {
    log::Warning("{}: objItemPlacement has no item; the spot places nothing", gameObject().path());
    return;
  }
  _objItem = o->GetComponent<objItemInventory>();
  // A renderer on the item itself wins; the children are searched when it has none.
  MeshRenderer* own = o->GetComponent<MeshRenderer>();
  _renderer = own ? own : o->GetComponentInChildren<MeshRenderer>(true);
}

void objItemPlacement::Action() {
  GameObject* o = item.get();
  if (!o) return;
  // Must come before the start pose is read below, so that it is in the same space as
  // placePosition.
  o->SetParent(&gameObject(), true);
  o->SetLayer(0);
  if (objItemInventory* inv = _objItem.get()) {
    // Its moves and removal end now, not at the end of the frame, or they would move it on.
    inv->Release();
    Destroy(inv);
  }
  if (Interactable* i = _interact.get()) {
    i->DestroyIcon();
    Destroy(i);
  }
  if (MeshRenderer* r = _renderer.get()) r->material.unlit = true;
  _startPosition = o->transform().localPosition();
  _startRotation = o->transform().localEulerAngles();
  _endPosition = placePosition;
  _endRotation = placeRotation;
  _timeStartedLerping = static_cast<float>(engine().clock().time());
  const float distance = glm::length(_endPosition - _startPosition);
  // Distance sets the duration: 3.4 units at 1.7 units per second take 2 s. A speed of 0 or less
  // gives 0, which places the item at once and keeps FixedUpdate from dividing by zero.
  timeTakenDuringLerp = lerpSpeed > 0 ? distance / lerpSpeed : 0.0f;
  if (timeTakenDuringLerp <= 0) {
    o->transform().SetLocalPosition(_endPosition);
    o->transform().SetLocalEulerAngles(_endRotation);
    _isLerping = false;
    return;
  }
  _isLerping = true;
}

void objItemPlacement::FixedUpdate() {
  if (!_isLerping) return;
  GameObject* o = item.get();
  // An item lost during the move ends the move.
  if (!o) {
    _isLerping = false;
    return;
  }
  // Capped at 1 so that a late step does not overshoot; 1 s into a 2 s move gives 0.5.
  const float t =
      std::min(1.0f, (static_cast<float>(engine().clock().time()) - _timeStartedLerping) /
                         timeTakenDuringLerp);
  o->transform().SetLocalPosition(_startPosition + (_endPosition - _startPosition) * t);
  o->transform().SetLocalEulerAngles(_startRotation + (_endRotation - _startRotation) * t);
  if (t >= 1.0f) _isLerping = false;
}

}  // namespace hush
