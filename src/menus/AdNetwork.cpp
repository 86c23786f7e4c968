/*
 * Keeps the advertising consent in the save store and loads it afresh for each query, so there is
 * no cached copy to fall out of step.
 */
#include "menus/AdNetwork.h"

#include "menus/SaveTypeConsent.h"
#include "platform/base/Log.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"

namespace hush {

// Tells a stored refusal from no record at all; consent() gives false for both.
bool AdNetwork::HasConsentRecord() const {
  return engine().System<SaveSerializer>().store().Exists(SaveTypeConsent::kId);
}

bool AdNetwork::consent() const {
  SaveTypeConsent c;
  return engine().System<SaveSerializer>().store().Load(SaveTypeConsent::kId, c) && c.Agreed_;
}

void AdNetwork::SetConsent(bool agreed) {
  SaveTypeConsent c;
  c.Agreed_ = agreed;
  // A failed write is only logged; the caller gets no result.
  if (!engine().System<SaveSerializer>().store().Store(SaveTypeConsent::kId, c))
    log::Warning("Advertising: the consent could not be stored; it will be asked again");
}

void AdNetwork::Initialize() {
  // Later calls do nothing, so the log shows the consent as it stood at the first call.
  if (initialized_) return;
  initialized_ = true;
  log::Info("Advertising initialised (local interstitials, consent: {})", consent() ? "yes" : "no");
}

void AdNetwork::DebugWrite(std::string_view text) const {
  if (debug_) log::Info("Advertising debug: {}", text);
}

}  // namespace hush
