/*
 * Asks for the advertising consent and holds back the start of the ad network until there is an
 * answer. Start either shows the dialogue or, when a consent record exists, hides it and
 * initializes the network at once. Both answer buttons go through Answer, which records the choice
 * before initializing.
 */
#include "menus/GDPRDialogue.h"

#include "menus/AdNetwork.h"
#include "menus/PageOpener.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void GDPRDialogue::Reflect(TypeBuilder<GDPRDialogue>& t) {
  t.Field("_Canvas", &GDPRDialogue::Canvas_)
      .Field("_ClickSound", &GDPRDialogue::ClickSound_)
      .Field("_sfxSource", &GDPRDialogue::sfxSource_)
      .Field("privacyPolicyPage", &GDPRDialogue::privacyPolicyPage);
  t.Method("BtnAgree", &GDPRDialogue::BtnAgree)
      .Method("BtnDecline", &GDPRDialogue::BtnDecline)
      .Method("BtnPrivacyPolicy", &GDPRDialogue::BtnPrivacyPolicy);
}

void GDPRDialogue::Start() {
  AudioSource* source = gameObject().AddComponent<AudioSource>();
  source->playOnAwake = false;
  sfxSource_ = source;
  Canvas_ = gameObject().Find("Canvas");
  AdNetwork& network = engine().System<AdNetwork>();
  if (!network.HasConsentRecord()) {
    if (GameObject* c = Canvas_.get()) c->SetActive(true);
    // The network stays uninitialized on this path; Answer does that once the player has chosen.
    return;
  }
  log::Info("GDPR consent already set.");
  if (GameObject* c = Canvas_.get()) c->SetActive(false);
  network.Initialize();
}

void GDPRDialogue::Click() {
  if (AudioSource* s = sfxSource_.get()) s->PlayOneShot(ClickSound_);
}

void GDPRDialogue::Answer(bool agreed) {
  AdNetwork& network = engine().System<AdNetwork>();
  // The consent must be set before Initialize, so that the network does not start without the
  // player's choice.
  network.SetConsent(agreed);
  network.Initialize();
  Click();
  if (GameObject* c = Canvas_.get()) c->SetActive(false);
}

void GDPRDialogue::BtnAgree() {
  Answer(true);
}
void GDPRDialogue::BtnDecline() {
  Answer(false);
}

void GDPRDialogue::BtnPrivacyPolicy() {
  Click();
  engine().System<PageOpener>().OpenPage(privacyPolicyPage);
}

}  // namespace hush
