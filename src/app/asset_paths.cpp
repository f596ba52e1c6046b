/*
 * Finds the content folder; an empty IRONARM_ASSETS counts as unset.
 */
#include "app/asset_paths.h"

#include <cstdlib>

namespace app {
std::string assetDir() {
  if (const char* a = std::getenv("IRONARM_ASSETS"); a && *a) return a;
  return IRONARM_ASSET_DIR;
}
}  // namespace app
