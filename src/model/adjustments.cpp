#include "model/adjustments.h"

namespace talvera::a6 {

Figure CapitalisationReserveApplied() {
  return Value(kCapitalisationApplied) + Value(kCapitalisationPendingApplied);
}

Figure LevellingAdditionsApplied() {
  return Value(kLevellingAdditionApplied) + Value(kLevellingAdditionPendingApplied);
}

Figure LevellingReductionsApplied() {
  return Value(kLevellingReductionApplied) + Value(kLevellingReductionPendingApplied);
}

Figure BaseBeforeReductions() {
  return Value(kBase) + Value(kCapitalisationApplied) + Value(kCapitalisationPendingApplied) +
         Value(kLossCompensated) - Value(kLevellingAdditionApplied) -
         Value(kLevellingAdditionPendingApplied) + Value(kLevellingReductionApplied) +
         Value(kLevellingReductionPendingApplied);
}

Figure BaseBeforeLevelling() {
  return Value(kBase) - Value(kLevellingAdditionApplied) - Value(kLevellingAdditionPendingApplied) +
         Value(kLevellingReductionApplied) + Value(kLevellingReductionPendingApplied);
}

}  // namespace talvera::a6
