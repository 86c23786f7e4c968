/*
 * Keeps the open flag and the emission colour of the renderer in step, both changing through
 * OpenLock and Lock.
 */
#include "interaction/Switch.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace hush {

void Switch::Reflect(TypeBuilder<Switch>& t) {
  t.Field("Open", &Switch::Open)
      .Field("Open_color", &Switch::Open_color)
      .Field("Close_color", &Switch::Close_color)
      .Field("curr_obj", &Switch::curr_obj);
  t.Method("OpenLock", &Switch::OpenLock).Method("Lock", &Switch::Lock);
}

void Switch::Awake() {
  // No colour is applied here, so the material keeps its own glow until the first OpenLock or
  // Lock.
  curr_obj = GetComponent<MeshRenderer>();
}

void Switch::Apply() {
  if (MeshRenderer* r = curr_obj.get())
    r->SetColor("_EmissionColor", Open ? Open_color : Close_color);
}

void Switch::OpenLock() {
  Open = true;
  Apply();
}

void Switch::Lock() {
  Open = false;
  Apply();
}

}  // namespace hush
