// The shared library TAVRIN32.
#include "foundations.hpp"

namespace TAVRIN {
// Keeps the library logger's creation in the library at load time.
[[maybe_unused]] const auto& tavrin_logger_at_load = library_logger;
}  // namespace TAVRIN
