/*
 * Applies the shared alpha fades to a canvas image assigned from outside. Remember captures the
 * image's colour once, on whichever comes first of Start, CurrentAlpha and SetAlpha, so a fade may
 * be requested before Start.
 */
#include "menus/FadeToImage.h"

#include "platform/reflect/TypeBuilder.h"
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
  // Later calls must keep the first colour, because by then the image may carry an alpha written
  // by a fade.
  if (started_) return;
  started_ = true;
  if (UiImage* i = Image_.get()) origCol = i->color;
}

void FadeToImage::Start() {
  Remember();
  if (autoLoop_) StartRoutine(AutoLoop());
}

float FadeToImage::CurrentAlpha() {
  // A fade reads the alpha before it writes one, so the colour is captured here while still
  // untouched.
  Remember();
  const UiImage* image = Image_.get();
  return image ? image->color.w : origCol.w;
}

void FadeToImage::SetAlpha(float aValue) {
  // A fade asked for before Start must not take the colour it is about to change.
  Remember();
  if (UiImage* i = Image_.get()) i->color = Color(origCol.x, origCol.y, origCol.z, aValue);
}

}  // namespace hush
