/*
 * Holds the one shared service table, built on first use, and answers whether frames are capped,
 * false without a save store.
 */
#include "core/app_services.h"

#include "core/data_ctrl.h"

namespace core {

AppServices& appServices() {
  static AppServices services;
  return services;
}

bool frameCapOn() { return DataCtrl::dataCtrl && DataCtrl::dataCtrl->frameCap == 1; }

}  // namespace core
