/*
 * Owns the error text that a failed domain check leaves for its caller.
 */
#include "MATH_mDeclare.h"

namespace quorval {

std::string& ModuleErrorText() {
  thread_local std::string text;
  return text;
}

}  // namespace quorval
