// Foundations of the refrigerant property library: the library logger, the status and kind
// enumerations, the identity record of a fluid and the tolerance comparison of two doubles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

namespace TAVRIN {

// Status of every operation of the library.
enum ErrorCode : int {
    noError = 0,          // no error occurred
    error = 1,
    errIndex = 2,
    errNoRoot = 3,
    errNotConverged = 4,
    errOutOfBonuds = 5,
};

// Kind of a line or phase; also the kind argument of fluid_equation_type.
enum LineKind : int { vapour = 0, liquid = 1, dew = 2, bubble = 3, critical = 4, pmax = 5 };

// Type member of an equation in a fluid document and the value of each equation's type().
enum EquationType : int {
    POLYNOMIAL_EQUATION = 0,
    CHEBYSHEV_EQUATION = 1,
    MARTIN_HOU_EOS = 2,
    CHEBYSHEV_EOS = 3,
    UNKNOWN_EQUATION_TYPE = 4,
};

// The three groups of fitted equations: vapour keys, liquid keys, line keys.
enum FittingType : int { FIT_GAS = 0, FIT_LIQ = 1, FIT_BND = 2, UNKNOWN_FITTING_TYPE = 3 };

// Name of the library logger.
inline constexpr const char* library_logger_name = "TAVRIN";

// The machine epsilon of double, the tolerance every caller passes to nearlyEqual.
inline constexpr double double_epsilon = 2.220446049250313e-16;

// Returns the logger registered under `name`, creating it when none exists: a colour console
// logger, or with `rotating` a rotating file logger "<name>.log" (4 MiB per file, 3 files).
std::shared_ptr<spdlog::logger> get_logger(bool rotating, const std::string& name);

// The library logger ("TAVRIN"), created on first use.
std::shared_ptr<spdlog::logger> library_logger();

// Relative tolerance comparison of two doubles; both NaN count as equal.
bool nearlyEqual(double a, double b, double epsilon);

// Base name of a source path: the part after the last path separator.
constexpr std::string_view source_base_name(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

// Writes one message in the library's form "[file] [Lline] message". The message is a format
// text with "{}" placeholders taking `args` in order.
template <class... Args>
void log_located(const std::shared_ptr<spdlog::logger>& logger, spdlog::level::level_enum level,
                 std::string_view file, int line, std::string_view message, Args&&... args) {
    if (!logger || !logger->should_log(level)) return;
    try {
        const std::string text =
            fmt::format(fmt::runtime(std::string("[{}] [L{}] ").append(message)),
                        source_base_name(file), line, std::forward<Args>(args)...);
        logger->log(level, "{}", text);
    } catch (...) {
        // A message that cannot be formatted is dropped: logging never fails an operation.
    }
}

// Writes one message without location prefix (the cipher layer's form).
template <class... Args>
void log_plain(const std::shared_ptr<spdlog::logger>& logger, spdlog::level::level_enum level,
               std::string_view message, Args&&... args) {
    if (!logger || !logger->should_log(level)) return;
    try {
        logger->log(level, "{}", fmt::format(fmt::runtime(message), std::forward<Args>(args)...));
    } catch (...) {
    }
}

// A fluid's identity and critical data.
struct BaseFluid {
    std::string name;
    std::vector<std::string> components;
    std::vector<double> mass_fractions;
    double molar_mass;
    double p_crit;
    double T_crit;
    double v_crit;

    BaseFluid();
    virtual ~BaseFluid() = default;
    bool equals(const BaseFluid& other) const;
    virtual bool notEquals(const BaseFluid& other) const { return !equals(other); }
};

}  // namespace TAVRIN
