#pragma once
// The "Controls" record beside "Settings": the desktop key bindings of the standard control
// mode (two keys per action), the mouse sensitivity and invert-Y, the picture's brightness and
// the subtitles, the volumes, the view and motion options. Key codes are KeyCode values.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/input/KeyCode.h"

namespace hush {

struct SaveTypeControls {
  static constexpr std::string_view kSaveType = "SaveTypeControls";
  int32_t Forward_ = static_cast<int32_t>(KeyCode::W);
  int32_t ForwardAlt_ = static_cast<int32_t>(KeyCode::UpArrow);
  int32_t Back_ = static_cast<int32_t>(KeyCode::S);
  int32_t BackAlt_ = static_cast<int32_t>(KeyCode::DownArrow);
  int32_t Left_ = static_cast<int32_t>(KeyCode::A);
  int32_t LeftAlt_ = static_cast<int32_t>(KeyCode::LeftArrow);
  int32_t Right_ = static_cast<int32_t>(KeyCode::D);
  int32_t RightAlt_ = static_cast<int32_t>(KeyCode::RightArrow);
  int32_t Run_ = static_cast<int32_t>(KeyCode::LeftShift);
  int32_t RunAlt_ = static_cast<int32_t>(KeyCode::RightShift);
  int32_t Act_ = static_cast<int32_t>(KeyCode::E);
  int32_t ActAlt_ = static_cast<int32_t>(KeyCode::Mouse0);
  int32_t Pause_ = static_cast<int32_t>(KeyCode::Escape);
  int32_t PauseAlt_ = static_cast<int32_t>(KeyCode::P);
  /// Factor on mouse looking; limit: 0.05..10.
  float MouseSensitivity_ = 1.0f;  // kMouseSensitivityRange.fallback
  /// Moving the mouse forward looks down.
  bool InvertY_ = false;
  /// The picture's brightness (gamma of the final pass); limit: 0.5..3.
  float Brightness_ = 1.0f;
  /// The player has set the brightness on the calibration screen (asked on the first run).
  bool BrightnessSet_ = false;
  /// Subtitles are shown.
  bool Subtitles_ = true;
  /// Subtitle size: 0 small, 1 medium, 2 large.
  int32_t SubtitleSize_ = 1;
  /// Volumes in percent (kVolumeBounds): everything, then the three sound groups.
  int32_t MasterVolume_ = 100;
  int32_t MusicVolume_ = 100;
  int32_t EffectsVolume_ = 100;
  int32_t VoiceVolume_ = 100;
  /// The flat camera's vertical field of view, degrees (kFieldOfViewBounds).
  int32_t FieldOfView_ = 60;
  /// Head bob, hit shake and the wake-up sway; off holds the view still.
  bool CameraMotion_ = true;
  /// No light or screen effect flashes more than three times a second; no full-screen flash.
  bool ReduceFlashing_ = false;
  /// Sounds the player needs are captioned on the subtitle panel.
  bool SoundCaptions_ = false;
  /// The notice about flashing light has been shown (on the first start).
  bool FlashingNoticeShown_ = false;
  /// Gamepad buttons (JoystickButton0..14, SDL order) for act, run and pause.
  int32_t PadAct_ = static_cast<int32_t>(KeyCode::JoystickButton0);
  int32_t PadRun_ = static_cast<int32_t>(KeyCode::JoystickButton1);
  int32_t PadPause_ = static_cast<int32_t>(KeyCode::JoystickButton6);

  static constexpr auto Fields() {
    return std::tuple(
        &SaveTypeControls::Forward_, &SaveTypeControls::ForwardAlt_, &SaveTypeControls::Back_,
        &SaveTypeControls::BackAlt_, &SaveTypeControls::Left_, &SaveTypeControls::LeftAlt_,
        &SaveTypeControls::Right_, &SaveTypeControls::RightAlt_, &SaveTypeControls::Run_,
        &SaveTypeControls::RunAlt_, &SaveTypeControls::Act_, &SaveTypeControls::ActAlt_,
        &SaveTypeControls::Pause_, &SaveTypeControls::PauseAlt_,
        &SaveTypeControls::MouseSensitivity_, &SaveTypeControls::InvertY_,
        &SaveTypeControls::Brightness_, &SaveTypeControls::BrightnessSet_,
        &SaveTypeControls::Subtitles_, &SaveTypeControls::SubtitleSize_);
  }
  // Added after the first release: older records end before these and read as the defaults.
  static constexpr auto OptionalFields() {
    return std::tuple(&SaveTypeControls::MasterVolume_, &SaveTypeControls::MusicVolume_,
                      &SaveTypeControls::EffectsVolume_, &SaveTypeControls::VoiceVolume_,
                      &SaveTypeControls::FieldOfView_, &SaveTypeControls::CameraMotion_,
                      &SaveTypeControls::ReduceFlashing_, &SaveTypeControls::SoundCaptions_,
                      &SaveTypeControls::FlashingNoticeShown_, &SaveTypeControls::PadAct_,
                      &SaveTypeControls::PadRun_, &SaveTypeControls::PadPause_);
  }
  bool operator==(const SaveTypeControls&) const = default;
};

}  // namespace hush
