/*
 * Gives each thread its own state block, built on first use.
 */
#include "PELNA_mDeclare.h"

namespace pelna {

PelnaGlobalsBlock& PelnaGlobals() {
  thread_local PelnaGlobalsBlock block;
  return block;
}

}  // namespace pelna
