/*
 * Turns the JSON value of a clip or controller field into a shared pointer and back. Both readers
 * try the same forms in order: null, then, once an engine is at hand, a name looked up through
 * AnimationSystem or an object parsed on the spot. Other kinds of value are reported through
 * ctx.Fail.
 */
#include "platform/anim/AnimField.h"

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"

namespace hush {

bool FieldCodec<std::shared_ptr<const AnimationClip>, void>::Read(
    std::shared_ptr<const AnimationClip>& out, const nlohmann::json& v, ReadContext& ctx) {
  // Null needs no engine, so it is handled before that check.
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!ctx.engine) return ctx.Fail("an animation clip can only be read with an engine");
  if (v.is_string()) {
    out = ctx.engine->System<AnimationSystem>().Clip(v.get<std::string>());
    return true;
  }
  if (v.is_object()) {
    std::string error;
    // The result is assigned before it is tested, so a malformed inline clip leaves `out` null.
    out = AnimationClip::Parse(v, "inline", error);
    return out ? true : ctx.Fail("inline clip: " + error);
  }
  return ctx.Fail(std::string("expected a clip name or an inline clip, got ") + JsonKind(v));
}

nlohmann::json FieldCodec<std::shared_ptr<const AnimationClip>, void>::Write(
    const std::shared_ptr<const AnimationClip>& v, WriteContext&) {
  if (!v) return nullptr;
  return v->name();
}

bool FieldCodec<std::shared_ptr<const AnimatorController>, void>::Read(
    std::shared_ptr<const AnimatorController>& out, const nlohmann::json& v, ReadContext& ctx) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!ctx.engine) return ctx.Fail("an animator controller can only be read with an engine");
  AnimationLibrary& lib = ctx.engine->System<AnimationSystem>().library();
  if (v.is_string()) {
    out = ctx.engine->System<AnimationSystem>().Controller(v.get<std::string>());
    return true;
  }
  if (v.is_object()) {
    std::string error;
    // Clips named by the inline controller go through LoadClip, not Clip: the reason for a failure
    // then reaches the parser in `why` instead of the log.
    out = AnimatorController::Parse(
        v, "inline",
        [&lib](const std::string& clip, std::string& why) { return lib.LoadClip(clip, why); },
        error);
    return out ? true : ctx.Fail("inline controller: " + error);
  }
  return ctx.Fail(std::string("expected a controller name or an inline controller, got ") +
                  JsonKind(v));
}

nlohmann::json FieldCodec<std::shared_ptr<const AnimatorController>, void>::Write(
    const std::shared_ptr<const AnimatorController>& v, WriteContext&) {
  if (!v) return nullptr;
  return v->name();
}

}  // namespace hush
