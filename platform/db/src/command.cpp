/*
 * Keeps the process-wide table of saved queries, keyed by capitalised name and guarded by one
 * mutex, and the parameter list of a command. The table fills itself from ProductQueries at first
 * use, and a later registration under the same name replaces the entry. Recordset::Open looks its
 * query up here and matches parameters through NormalizeParameterName.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "db/db.h"
#include "product_queries.h"
#include "vb/text.h"

namespace db {

// "[Model?]", ":model" and "@MODEL" all become "MODEL", so declared names, callers' names and SQL
// placeholders can be compared.
std::string NormalizeParameterName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '[' || c == ']' || c == '?' || c == ':' || c == '@') continue;
    out += c;
  }
  return vb::UCase(out);
}

namespace {
std::string Key(std::string_view name) { return vb::UCase(std::string(name)); }

struct Registry {
  std::mutex mutex;
  std::map<std::string, SavedQuery> queries;
  Registry() {
    for (auto& q : ProductQueries()) queries[Key(q.Name)] = std::move(q);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void RegisterSavedQuery(SavedQuery query) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.queries[Key(query.Name)] = std::move(query);
}

// The pointer outlives the lock: map nodes stay in place when other queries are inserted.
const SavedQuery* FindSavedQuery(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  const auto it = r.queries.find(Key(name));
  return it == r.queries.end() ? nullptr : &it->second;
}

std::vector<std::string> SavedQueryNames() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [k, q] : r.queries) names.push_back(q.Name);
  return names;
}

Command::Command(ConnectionPtr connection, std::string queryName)
    : connection_(std::move(connection)), queryName_(std::move(queryName)) {}

void Command::Append(Parameter parameter) { parameters_.push_back(std::move(parameter)); }

void Command::DeleteParameter(int index) {
  if (index < 0 || index >= static_cast<int>(parameters_.size())) {
    vb::Raise(errnum::ItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  }
  parameters_.erase(parameters_.begin() + index);
}

}  // namespace db
