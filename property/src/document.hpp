// Reader of the deciphered fluid document (JSON) into an Equations record.
#pragma once

#include <memory>
#include <string>

#include <cereal/archives/json.hpp>

#include "equations_record.hpp"

namespace TAVRIN {

// Reads the Equations object of the current node into `record`. Errors inside its three blocks
// are logged and leave the rest of the block empty; nothing is raised.
void load_equations(cereal::JSONInputArchive& ar, Equations& record);

// Reads the type member of `key` and, for types 0 to 2, the equation stored under the key.
// Returns true when an equation was made; raises on a missing or malformed member.
bool load_equation(cereal::JSONInputArchive& ar, std::shared_ptr<TavrinEquation>& out,
                   const std::string& key);

// Reads a whole document: its root object's node "equations" into `record`. Raises when the
// text is not a JSON object or has no "equations".
void read_document(const std::string& text, Equations& record);

}  // namespace TAVRIN
