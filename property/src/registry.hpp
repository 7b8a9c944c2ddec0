// Process-wide registry of loaded fluids, the fluid folder and the fluid loader.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "equations_record.hpp"

namespace TAVRIN {

// Orders texts by their bytes with ASCII letters A-Z lowered, so that names equal without
// regard to ASCII letter case are one entry.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
bool equal_ignoring_case(const std::string& a, const std::string& b);

using FluidRegistry = std::map<std::string, std::shared_ptr<Equations>, CaseInsensitiveLess>;

// The registry, the folder setting and the one recursive mutex that guards both.
FluidRegistry& fluid_registry();
std::recursive_mutex& library_mutex();
std::string& fluid_path();

// Folder of the library's own module file; empty when it cannot be determined.
std::string library_folder();

// Chooses the fluid folder: 0 when a folder was found, 1 otherwise.
int update_fluid_path(const std::string& path);

// Reads the fluid file of `name` and enters it in the registry: 0 on success, 1 otherwise.
// Called with library_mutex held.
int load_fluid(const std::string& name);

// Counted references to a fluid's record, its equation of state, or its identity data; the
// fluid is read on the first request. Empty when the fluid cannot be loaded.
std::shared_ptr<Equations> find_fluid(const std::string& name);
std::shared_ptr<EquationOfState> find_equation_of_state(const std::string& name);
std::shared_ptr<BaseFluid> find_base_fluid(const std::string& name);

// Number of fluid files read successfully since the library was loaded.
std::size_t fluid_load_count();

// Whether the loader and folder update switch the library logger off (the default). Tests turn
// it off to observe the loader's messages.
void set_logger_silencing(bool silence);

}  // namespace TAVRIN
