/*
 * Folds method names to lower case, giving MethodTable its case-blind keys.
 */
#include "com/object.h"
#include "vb/text.h"

namespace com {

std::string LowerName(std::string_view name) {
  return vb::LCase(std::string(name));
}

}  // namespace com
