/*
 * Supplies the logger lookup, the tolerance comparison and the fluid identity record the library
 * builds on. Logger requests go through spdlog's registry, so one name leads to one shared logger.
 * A static holder creates the library's logger at load and drops it at unload. BaseFluid starts
 * with NaN in its numeric members, and its comparison relies on nearlyEqual counting two NaN as
 * equal.
 */
#include "foundations.hpp"

#include <cmath>
#include <limits>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace TAVRIN {

// A logger already registered is returned as it is, so `rotating` matters only when the name is
// first created.
std::shared_ptr<spdlog::logger> get_logger(bool rotating, const std::string& name) {
    if (auto existing = spdlog::get(name)) return existing;
    try {
        if (rotating) return spdlog::rotating_logger_mt(name, name + ".log", 4194304, 3);
        return spdlog::stdout_color_mt(name);
    } catch (const spdlog::spdlog_ex&) {
        // Another thread registered the same name in between.
        return spdlog::get(name);
    }
}

namespace {
// The library logger lives from library load to unload.
struct LibraryLogger {
    std::shared_ptr<spdlog::logger> logger = get_logger(false, library_logger_name);
    ~LibraryLogger() {
        // The holder's own reference goes first, then the registry's. An exception must not leave
        // a destructor, hence the catch-all.
        logger.reset();
        try {
            spdlog::drop(library_logger_name);
        } catch (...) {
        }
    }
};
LibraryLogger& library_logger_holder() {
    static LibraryLogger holder;
    return holder;
}
// Create the logger when the library is loaded.
[[maybe_unused]] const bool logger_created_at_load = (library_logger_holder(), true);
}  // namespace

std::shared_ptr<spdlog::logger> library_logger() {
    auto& holder = library_logger_holder();
    if (!holder.logger) holder.logger = get_logger(false, library_logger_name);
    return holder.logger;
}

bool nearlyEqual(double a, double b, double epsilon) {
    constexpr double smallest_normal = 2.2250738585072014e-308;
    constexpr double largest = 1.7976931348623157e308;
    if (a == b) return true;
    if (std::isnan(a) && std::isnan(b)) return true;
    const double diff = std::fabs(a - b);
    // Relative error loses its meaning near zero, so an absolute bound applies. With
    // double_epsilon the bound is 2^-1074, the smallest subnormal, so no nonzero value equals 0.
    if (a == 0.0 || b == 0.0 || diff < smallest_normal) return diff < epsilon * smallest_normal;
    const double magnitude = std::fabs(a) + std::fabs(b);
    // The divisor is the sum of both magnitudes: 1 and 1 + 2.2e-16 give 1.1e-16 and are equal, 1
    // and 1 + 1e-15 give about 5e-16 and are not. The cap keeps an overflowing sum from turning
    // the quotient into 0.
    return diff / (magnitude < largest ? magnitude : largest) < epsilon;
}

BaseFluid::BaseFluid()
    : molar_mass(std::numeric_limits<double>::quiet_NaN()),
      p_crit(std::numeric_limits<double>::quiet_NaN()),
      T_crit(std::numeric_limits<double>::quiet_NaN()),
      v_crit(std::numeric_limits<double>::quiet_NaN()) {}

bool BaseFluid::equals(const BaseFluid& other) const {
    return name == other.name && components == other.components &&
           mass_fractions == other.mass_fractions &&
           nearlyEqual(molar_mass, other.molar_mass, double_epsilon) &&
           nearlyEqual(p_crit, other.p_crit, double_epsilon) &&
           nearlyEqual(T_crit, other.T_crit, double_epsilon) &&
           nearlyEqual(v_crit, other.v_crit, double_epsilon);
}

}  // namespace TAVRIN
