#pragma once
// Registers the menu components: main menus, in-game menus, faders, adverts and consent.

namespace hush {

class TypeRegistry;

void RegisterMenusTypes(TypeRegistry& r);

}  // namespace hush
