#pragma once
// The save store: one property per stored key, each reading or writing the
// settings store on every access. The first DataCtrl made lives for the whole
// run; it also fixes the screen mode and, on the first start, picks the
// language and makes the user code.
#include "core/stored_value.h"
#include "engine/behaviour.h"

class DataCtrl : public engine::Behaviour {
 public:
  static inline DataCtrl* dataCtrl = nullptr;

  DataCtrl() = default;
  ~DataCtrl() override;

  void awake() override;
  void SystemLanguageSetting();

#define SAVE_INT(name, def) core::StoredInt name{#name, def};
#define SAVE_FLOAT(name, def) core::StoredFloat name{#name, static_cast<float>(def)};
#define SAVE_DOUBLE(name, def) core::StoredDouble name{#name, static_cast<double>(def)};
#define SAVE_STRING(name, def) core::StoredString name{#name, def};
#include "core/data_ctrl_keys.inc"
#undef SAVE_INT
#undef SAVE_FLOAT
#undef SAVE_DOUBLE
#undef SAVE_STRING

  // The dumbbell challenge's target for dumbbell index 0..59 ("dumbbellChallengeLv01".."60").
  core::StoredInt& dumbbellChallengeLvAt(int index);
};
