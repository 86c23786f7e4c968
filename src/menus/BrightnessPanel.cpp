/*
 * Lets the player set brightness and subtitles, storing each change at once. Each adjusting button
 * reads the stored preferences, alters one value and hands all three to Change, which limits,
 * stores and applies them and redraws the labels. Done records that the panel has been answered,
 * and ApplyStored reports that answer while putting the stored brightness into effect.
 */
#include "menus/BrightnessPanel.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "player/ControlPreferences.h"

namespace hush {
namespace {

// Indexed by SubtitleSize_, so order and length must match the 0..2 limits in Change and Show.
constexpr const char* kSizes[] = {"SMALL", "MEDIUM", "LARGE"};

void SetLabel(GameObject& root, const char* path, const std::string& s) {
  if (GameObject* o = root.Find(path))
    if (Text* t = o->GetComponent<Text>()) t->text = s;
}

}  // namespace

void BrightnessPanel::Reflect(TypeBuilder<BrightnessPanel>& t) {
  t.Field("step", &BrightnessPanel::step).Field("onDone", &BrightnessPanel::onDone);
  t.Method("Brighter", &BrightnessPanel::Brighter)
      .Method("Darker", &BrightnessPanel::Darker)
      .Method("ToggleSubtitles", &BrightnessPanel::ToggleSubtitles)
      .Method("SubtitlesSmaller", &BrightnessPanel::SubtitlesSmaller)
      .Method("SubtitlesLarger", &BrightnessPanel::SubtitlesLarger)
      .Method("Done", &BrightnessPanel::Done);
}

// Applies the brightness whatever it returns; true needs both flags, which Done sets together.
bool BrightnessPanel::ApplyStored(Engine& engine) {
  const SaveTypeControls& c = engine.System<ControlPreferences>().Get();
  engine.System<RenderSystem>().SetBrightness(c.Brightness_);
  return c.BrightnessSet_ && c.FlashingNoticeShown_;
}

void BrightnessPanel::OnEnable() {
  Show();
}

void BrightnessPanel::Change(float brightness, bool subtitles, int size) {
  ControlPreferences& prefs = engine().System<ControlPreferences>();
  // Works on a copy of the whole record, so that Set keeps the fields this panel does not touch.
  SaveTypeControls c = prefs.Get();
  // A press at a limit stores the limit again: 3.0 plus a positive step stays 3.0.
  c.Brightness_ = std::clamp(brightness, 0.5f, 3.0f);
  c.Subtitles_ = subtitles;
  c.SubtitleSize_ = std::clamp(size, 0, 2);
  prefs.Set(c);
  engine().System<RenderSystem>().SetBrightness(c.Brightness_);
  Show();
}

void BrightnessPanel::Brighter() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  Change(c.Brightness_ + step, c.Subtitles_, c.SubtitleSize_);
}

void BrightnessPanel::Darker() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  Change(c.Brightness_ - step, c.Subtitles_, c.SubtitleSize_);
}

void BrightnessPanel::ToggleSubtitles() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  Change(c.Brightness_, !c.Subtitles_, c.SubtitleSize_);
}

void BrightnessPanel::SubtitlesSmaller() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  // At size 0 this passes -1, which Change brings back to 0.
  Change(c.Brightness_, c.Subtitles_, c.SubtitleSize_ - 1);
}

void BrightnessPanel::SubtitlesLarger() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  Change(c.Brightness_, c.Subtitles_, c.SubtitleSize_ + 1);
}

void BrightnessPanel::Done() {
  ControlPreferences& prefs = engine().System<ControlPreferences>();
  SaveTypeControls c = prefs.Get();
  c.BrightnessSet_ = true;
  c.FlashingNoticeShown_ = true;
  // Stored before onDone runs, so a listener that calls ApplyStored gets true.
  prefs.Set(c);
  gameObject().SetActive(false);
  onDone.Invoke();
}

void BrightnessPanel::Show() {
  const SaveTypeControls& c = engine().System<ControlPreferences>().Get();
  GameObject& root = gameObject();
  SetLabel(root, "Buttons/Value", fmt::format("{:.1f}", c.Brightness_));
  SetLabel(root, "Buttons/Subtitles/Label", c.Subtitles_ ? "SUBTITLES: ON" : "SUBTITLES: OFF");
  // Clamped here too: a stored size that did not come through Change could index outside the
  // array.
  SetLabel(root, "Buttons/Size", kSizes[std::clamp(c.SubtitleSize_, 0, 2)]);
  // Said once, on the first start, before anything flashes.
  if (GameObject* notice = root.Find("FlashingNotice")) {
    // Show runs again after each adjustment, so the notice stays up until Done has set the flag.
    notice->SetActive(!c.FlashingNoticeShown_);
    if (!c.FlashingNoticeShown_) log::Info("Notice: this game contains flashing light");
  }
}

}  // namespace hush
