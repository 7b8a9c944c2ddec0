#pragma once
#include <vector>

#include "db/db.h"

namespace db {
// The saved queries of the product database (stgen.db / stgena.db), as the registry starts.
std::vector<SavedQuery> ProductQueries();
}  // namespace db
