/*
 * Converts sound-clip fields between JSON and shared clips: reading goes through the engine's
 * AudioSystem and its cache, so equal values share one clip, and writing returns the clip's stored
 * source string.
 */
#include "platform/audio/ClipField.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/Engine.h"

namespace hush {

bool FieldCodec<std::shared_ptr<const AudioClip>, void>::Read(std::shared_ptr<const AudioClip>& out,
                                                              const nlohmann::json& v,
                                                              ReadContext& ctx) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  if (!v.is_string()) {
    return ctx.Fail(std::string("expected a sound clip (\"preset:NAME\" or a file path), got ") +
                    JsonKind(v));
  }
  if (!ctx.engine) return ctx.Fail("a sound clip can only be read with an engine");
  // A clip that cannot be made comes back null and still counts as a successful read; only a wrong
  // JSON type or a lacking engine fails.
  out = ctx.engine->System<AudioSystem>().LoadClip(v.get<std::string>());
  return true;
}

nlohmann::json FieldCodec<std::shared_ptr<const AudioClip>, void>::Write(
    const std::shared_ptr<const AudioClip>& v, WriteContext&) {
  if (!v) return nullptr;
  return v->source();
}

}  // namespace hush
