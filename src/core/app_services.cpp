#include "core/app_services.h"

namespace core {

AppServices& appServices() {
  static AppServices services;
  return services;
}

}  // namespace core
