#include "menus/FadeToImage.h"

#include "menus/AlphaFade.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

namespace hush {

void FadeToImage::Reflect(TypeBuilder<FadeToImage>& t) {
  t.Field("minAlpha", &FadeToImage::minAlpha)
      .Field("maxAlpha", &FadeToImage::maxAlpha)
      .Field("time", &FadeToImage::time)
      .Field("_Image", &FadeToImage::Image_)
      .Field("origCol", &FadeToImage::origCol)
      .Field("_autoLoop", &FadeToImage::autoLoop_);
  t.Method("setMaxAlpha", &FadeToImage::setMaxAlpha)
      .Method("setMinAlpha", &FadeToImage::setMinAlpha)
      .Method("FadeToAlpha", &FadeToImage::FadeToAlpha)
      .Method("SetAlpha", &FadeToImage::SetAlpha)
      .Method("AutoLoop", &FadeToImage::AutoLoop);
}

void FadeToImage::Remember() {
  if (started_) return;
  started_ = true;
  if (UiImage* i = Image_.get()) origCol = i->color;
}

void FadeToImage::Start() {
  Remember();
  if (autoLoop_) StartRoutine(AutoLoop());
}

void FadeToImage::SetAlpha(float aValue) {
  // A fade asked for before Start must not take the colour it is about to change.
  Remember();
  if (UiImage* i = Image_.get()) i->color = Color(origCol.x, origCol.y, origCol.z, aValue);
}

void FadeToImage::setMaxAlpha() {
  StartRoutine(FadeToAlpha(maxAlpha, time));
}
void FadeToImage::setMinAlpha() {
  StartRoutine(FadeToAlpha(minAlpha, time));
}

Routine FadeToImage::FadeToAlpha(float aValue, float aTime) {
  Remember();
  const UiImage* image = Image_.get();
  const float start = image ? image->color.w : origCol.w;
  co_await AlphaFade::Run(engine().clock(), start, aValue, aTime, [this](float a) { SetAlpha(a); });
  co_await NextFrame();
}

Routine FadeToImage::AutoLoop() {
  return AlphaFade::Loop(
      time, [this](float a) { SetAlpha(a); }, [this] { setMaxAlpha(); }, [this] { setMinAlpha(); });
}

}  // namespace hush
