/*
 * Reads the stored setting afresh on each call; without a DataCtrl, motion stays full.
 */
#include "presentation/calm_motion.h"

#include "core/data_ctrl.h"

namespace presentation {

bool reduceMotion() { return DataCtrl::dataCtrl && DataCtrl::dataCtrl->reduceMotion == 1; }

}  // namespace presentation
