#pragma once
// Where the game's content folder (scenes/, templates/, project.json, shaders) is, found at run
// time so the game runs from wherever it was installed or copied.

#include <string>
#include <vector>

namespace hush {

/// The outcome of a search: the folder found (empty when none) and every place looked at.
struct ContentSearch {
  std::string found;
  std::vector<std::string> tried;
};

/// Finds the content folder. An explicit folder (--content-dir) is the only place looked at
/// when given. Otherwise: `<binary's folder>/../share/hush` (an installed game), then a
/// `content/` folder beside the binary or in one of its parent folders (a copied game, or a
/// build inside a checkout). A folder counts when it holds project.json.
ContentSearch FindContentDir(const std::string& explicitDir = {});

/// The content folder FindContentDir finds without an explicit folder, searched once per
/// process; empty when there is none.
const std::string& DefaultContentDir();

/// One line for the player: no content folder, and the places looked at.
std::string DescribeMissingContent(const ContentSearch& search);

}  // namespace hush
