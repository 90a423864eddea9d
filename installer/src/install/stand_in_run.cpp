/*
 * Publishes two phases in a row and returns, with no work between them.
 */
#include "install/stand_in_run.hpp"

namespace install {

void stand_in_run(SetPhase& set_phase) {
  set_phase(FindingLatest{});
  set_phase(Failed{"This build of the installer cannot install quillo yet."});
}

}  // namespace install
