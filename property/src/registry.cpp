/*
 * Finds, decrypts and parses fluid files on demand and keeps the resulting records in one
 * process-wide map keyed by fluid name without regard to ASCII case. A request goes through
 * find_fluid, which takes the library mutex, looks in the map and calls load_fluid on a miss; the
 * other two finders pick a member out of the record it returns. The folder that load_fluid reads
 * from is chosen by update_fluid_path, which empties the map when the folder changes, so that
 * records from two folders are not mixed. Failures are returned as status 1 or an empty pointer.
 */
#include "registry.hpp"

#include <atomic>
#include <exception>

#include <dlfcn.h>

#include <boost/filesystem.hpp>

#include "document.hpp"
#include "fluid_key.hpp"
#include "tomcrypt.hpp"

namespace TAVRIN {

namespace fs = boost::filesystem;

namespace {

// Lowers ASCII letters only and leaves bytes above 127 as they are, so the order of the map does
// not depend on the locale.
unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Both values are atomic because their accessors read or write them without taking library_mutex.
std::atomic<std::size_t> successful_loads{0};
std::atomic<bool> silence_logger{true};

// Creates the library logger when missing and switches it off.
std::shared_ptr<spdlog::logger> set_up_logger() {
    auto logger = library_logger();
    // The level is only ever lowered here: after set_logger_silencing(false) a logger that is
    // already off stays off until other code raises its level.
    if (silence_logger.load()) logger->set_level(spdlog::level::off);
    return logger;
}

// Appends `second` after a separator when one is needed; an empty part leaves the other.
std::string join(const std::string& first, const std::string& second) {
    // For example "/opt/lib" and "fluids" give "/opt/lib/fluids". An absolute second part is
    // appended like any other and does not replace the first.
    if (second.empty()) return first;
    if (first.empty()) return second;
    if (first.back() == '/' || first.back() == '\\') return first + second;
    return first + "/" + second;
}

bool is_folder(const std::string& path) {
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    boost::system::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

// A fluid file is present when it is a regular file (links followed) or is itself a link.
bool is_present(const fs::path& candidate) {
    boost::system::error_code ec;
    return fs::is_regular_file(candidate, ec) || fs::is_symlink(candidate, ec);
}

// A fluid name names one file inside the fluid folder: separators and ".." would let a query
// read elsewhere.
bool is_safe_fluid_name(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = lower(static_cast<unsigned char>(a[i]));
        const unsigned char cb = lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    // When the common length matches, the shorter text comes first: "r22" sorts before "R22B",
    // while "r22" and "R22" are equivalent.
    return a.size() < b.size();
}

bool equal_ignoring_case(const std::string& a, const std::string& b) {
    const CaseInsensitiveLess less;
    // Built on the order of the map, so two names are equal here exactly when they share one
    // registry entry.
    return !less(a, b) && !less(b, a);
}

FluidRegistry& fluid_registry() {
    static FluidRegistry registry;
    return registry;
}

std::recursive_mutex& library_mutex() {
    // Recursive, so a thread that already holds the lock can call find_fluid or update_fluid_path
    // without blocking itself.
    static std::recursive_mutex mutex;
    return mutex;
}

std::string& fluid_path() {
    static std::string path;
    return path;
}

std::size_t fluid_load_count() { return successful_loads.load(); }

void set_logger_silencing(bool silence) { silence_logger.store(silence); }

std::string library_folder() {
    Dl_info info{};
    // dladdr maps the address of this very function to the module that contains it, which gives
    // the library's file rather than the program's when the two differ.
    if (dladdr(reinterpret_cast<const void*>(&library_folder), &info) == 0 || !info.dli_fname)
        return std::string();
    boost::system::error_code ec;
    const fs::path file = fs::absolute(fs::path(info.dli_fname), ec);
    if (ec) return std::string();
    return file.parent_path().string();
}

int update_fluid_path(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(library_mutex());
    const auto logger = set_up_logger();
    try {
        const std::string library = library_folder();
        // The first existing folder wins, so the path as given goes before the same path below the
        // library folder. With an empty path the first entry is rejected by is_folder, and the
        // search runs through "TAVRIN_FLUIDS" in the working directory, the library folder and its
        // "TAVRIN_FLUIDS".
        const std::string candidates[] = {
            path,
            join(path, "TAVRIN_FLUIDS"),
            join(library, path),
            join(join(library, path), "TAVRIN_FLUIDS"),
        };
        const std::string* chosen = nullptr;
        for (const auto& candidate : candidates) {
            if (is_folder(candidate)) {
                chosen = &candidate;
                break;
            }
        }
        // The previous folder and the loaded fluids stay in force when no candidate exists.
        if (!chosen) return 1;
        // The comparison is by text: "data" and "data/" count as different folders and cause a
        // clear.
        if (*chosen == fluid_path()) {
            log_located(logger, spdlog::level::info, __FILE__, __LINE__,
                        "Skipping path update for: \"{}\"", *chosen);
        } else {
            log_located(logger, spdlog::level::info, __FILE__, __LINE__,
                        "Clearing fluid library on path update: \"{}\"", *chosen);
            fluid_path() = *chosen;
            // Clearing drops only the registry's references; a caller that still holds a record
            // keeps it alive.
            fluid_registry().clear();
        }
        return 0;
    } catch (const std::exception& e) {
        log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                    "Error while updating fluid path: \"{}\", loading failed.", e.what());
        return 1;
    }
}

int load_fluid(const std::string& name) {
    const auto logger = set_up_logger();
    if (name.empty()) {
        log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                    "Recieved and empty string: \"{}\", loading failed.", "");
        return 1;
    }
    if (!is_safe_fluid_name(name)) {
        log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                    "Refused fluid name \"{}\": it names a path, loading failed.", name);
        return 1;
    }
    try {
        const std::string folder = fluid_path();
        fs::path candidate(join(folder, name + ".ref"));
        // The exact spelling is tried first. Only when it is missing is the folder scanned without
        // regard to case, so that "r134a" finds "R134a.ref" on a case-sensitive file system.
        if (!is_present(candidate)) {
            candidate.clear();
            // This constructor throws when the folder cannot be opened; the handler below turns
            // that into status 1.
            for (fs::directory_iterator it(folder), end; it != end; ++it) {
                boost::system::error_code ec;
                const fs::path entry = it->path();
                if (!fs::exists(entry, ec) || !fs::is_regular_file(entry, ec)) continue;
                const std::string extension = entry.extension().string();
                if (equal_ignoring_case(entry.stem().string(), name) && !extension.empty() &&
                    equal_ignoring_case(extension, ".ref")) {
                    candidate = entry;
                    break;
                }
            }
        }
        if (candidate.empty() || !is_present(candidate)) return 1;

        // The record is filled apart from the registry and entered only after every check, so a
        // failed load leaves an existing entry untouched.
        auto record = std::make_shared<Equations>();
        auto crypt = QPX::TomCrypt::create_default();
        std::string plain;
        if (crypt) crypt->set_key(fluid_key_text());
        if (!crypt || !crypt->decrypt_file(candidate.string(), plain)) {
            log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                        "Could not read encrypted file: \"{}\", loading failed.", candidate.string());
            return 1;
        }
        read_document(plain, *record);
        // The document names the fluid it holds: a file of another fluid saved under this name
        // (a copy of R22's file as R134a.ref) would answer with the other fluid's values. A
        // document that names no fluid is taken as the file's name says.
        const std::string held = !record->fluid_name.empty() ? record->fluid_name
                                 : record->fluid           ? record->fluid->name
                                                           : std::string();
        if (!held.empty() && !equal_ignoring_case(held, name)) {
            log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                        "Fluid file \"{}\" holds the fluid \"{}\", not \"{}\", loading failed.",
                        candidate.string(), held, name);
            return 1;
        }

        auto& registry = fluid_registry();
        const auto it = registry.find(name);
        if (it != registry.end()) {
            // Replaces the record under the existing key, which emplace would not do; the key
            // keeps its first spelling.
            it->second = record;
        } else {
            registry.emplace(name, record);
        }
        ++successful_loads;
        return 0;
    } catch (const std::exception& e) {
        log_located(logger, spdlog::level::warn, __FILE__, __LINE__,
                    "Error while loading fluid: \"{}\", loading failed.", e.what());
        return 1;
    }
}

std::shared_ptr<Equations> find_fluid(const std::string& name) {
    // Held over lookup and load together, so two threads asking for the same new fluid do not both
    // read its file.
    std::lock_guard<std::recursive_mutex> lock(library_mutex());
    auto& registry = fluid_registry();
    auto it = registry.find(name);
    if (it == registry.end()) {
        // A failure is not remembered: the next request for this name tries the file again.
        if (load_fluid(name) != 0) return nullptr;
        it = registry.find(name);
        if (it == registry.end()) return nullptr;
    }
    return it->second;
}

std::shared_ptr<EquationOfState> find_equation_of_state(const std::string& name) {
    auto record = find_fluid(name);
    // The returned pointer shares ownership of the equation, so it outlives a later clearing of
    // the registry.
    return record ? record->eos : nullptr;
}

std::shared_ptr<BaseFluid> find_base_fluid(const std::string& name) {
    auto record = find_fluid(name);
    return record ? record->fluid : nullptr;
}

}  // namespace TAVRIN
