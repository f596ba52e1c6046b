#pragma once
#include <string>

namespace app {
// The content folder: $IRONARM_ASSETS, else the one the build was made from.
std::string assetDir();
}  // namespace app
