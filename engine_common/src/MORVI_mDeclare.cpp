/*
 * Gives each thread its own global block, created on first use.
 */
#include "engine_common/MORVI_mDeclare.h"

namespace st {

MorviGlobalsBlock& MorviGlobals() {
  thread_local MorviGlobalsBlock block;
  return block;
}

}  // namespace st
