/*
 * Lists a material's fields for the reflection builder and maps the colour names scripts use onto
 * two stored colours, so a colour set as "_BaseColor" reads back as "_Color".
 */
#include "platform/render/Material.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color)
      .Field("emission", &Material::emission)
      .Field("texture", &Material::texture)
      .Field("normalMap", &Material::normalMap)
      .Field("tiling", &Material::tiling)
      .Field("unlit", &Material::unlit);
}

bool Material::IsColorProperty(std::string_view name) {
  return name == "_Color" || name == "_BaseColor" || name == "_EmissionColor";
}

Color Material::GetColor(std::string_view name) const {
  if (name == "_Color" || name == "_BaseColor") return color;
  if (name == "_EmissionColor") return emission;
  return Color(1, 1, 1, 1);
}

// A name added here must also go into IsColorProperty and GetColor, which each repeat the list.
bool Material::SetColor(std::string_view name, const Color& c) {
  if (name == "_Color" || name == "_BaseColor") {
    color = c;
    return true;
  }
  if (name == "_EmissionColor") {
    emission = c;
    return true;
  }
  return false;
}

}  // namespace hush
