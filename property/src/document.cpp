/*
 * Turns the JSON text of a fluid document into an Equations record. Zeros written with an exponent
 * are first replaced in the text, then an archive parses it, the node "equations" is entered and
 * members are read by name. Base data come first, then one equation for each key of the equation
 * index, built according to the type number stored beside it. The reading helpers share the
 * archive and its current position, so a nested object must be entered before its members are read
 * and left afterwards, which Node ensures.
 */
#include "document.hpp"

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "fixed_chebyshev.hpp"

namespace TAVRIN {

namespace {

using Archive = cereal::JSONInputArchive;

// An entered object or array; left again however the reading inside ends.
class Node {
public:
    // The name is set just before entering because the archive looks it up in the node current at
    // that moment. If the member is missing, startNode raises, the Node is not constructed and its
    // destructor does not run, so nothing is left that was not entered.
    Node(Archive& ar, const char* name) : ar_(ar) {
        ar_.setNextName(name);
        ar_.startNode();
    }
    // For an array element, which has no name: the archive takes the next one in order.
    explicit Node(Archive& ar) : ar_(ar) { ar_.startNode(); }
    ~Node() { ar_.finishNode(); }
    // A copy would finish the same node a second time and move the archive one level too far out.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

private:
    Archive& ar_;
};

template <class T>
void read(Archive& ar, const char* name, T& value) {
    ar.setNextName(name);
    ar.loadValue(value);
}

void read_int(Archive& ar, const char* name, int& value) {
    std::int32_t v = 0;
    ar.setNextName(name);
    ar.loadValue(v);
    value = v;
}

// The caller must have entered the array already, since loadSize reports the size of the current
// node.
std::vector<double> read_numbers(Archive& ar) {
    cereal::size_type size = 0;
    ar.loadSize(size);
    std::vector<double> values(size);
    for (auto& v : values) ar.loadValue(v);
    return values;
}

// Matrix record: "rows" and "cols" are required but the shape comes from "data".
Eigen::MatrixXd read_matrix(Archive& ar, const char* name) {
    // Data of [[1, 2, 3], [4, 5, 6]] gives a 2 by 3 matrix whatever "rows" and "cols" say, but a
    // record without either of these members raises.
    Node node(ar, name);
    int rows = 0, cols = 0;
    read_int(ar, "rows", rows);
    read_int(ar, "cols", cols);
    std::vector<std::vector<double>> data;
    {
        Node data_node(ar, "data");
        cereal::size_type count = 0;
        ar.loadSize(count);
        data.reserve(count);
        for (cereal::size_type i = 0; i < count; ++i) {
            Node row(ar);
            data.push_back(read_numbers(ar));
        }
    }
    // No rows, or an empty first row, gives an empty matrix and not an error.
    if (data.empty() || data.front().empty()) return Eigen::MatrixXd();
    const std::size_t width = data.front().size();
    Eigen::MatrixXd m(static_cast<Eigen::Index>(data.size()), static_cast<Eigen::Index>(width));
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The first row sets the width; one row of another length discards the whole matrix, so no
        // element is left unset.
        if (data[i].size() != width) return Eigen::MatrixXd();
        for (std::size_t j = 0; j < width; ++j)
            m(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) = data[i][j];
    }
    return m;
}

// The values of a matrix record row by row.
std::vector<double> row_major(const Eigen::MatrixXd& m) {
    // Eigen stores matrices by column by default, so the elements are fetched by index and not
    // copied from memory. [[1, 2], [3, 4]] gives 1, 2, 3, 4, and a single row or a single column
    // gives its values in order.
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(m.size()));
    for (Eigen::Index i = 0; i < m.rows(); ++i)
        for (Eigen::Index j = 0; j < m.cols(); ++j) values.push_back(m(i, j));
    return values;
}

void read_base_fluid(Archive& ar, const char* name, BaseFluid& fluid) {
    Node node(ar, name);
    read(ar, "name", fluid.name);
    {
        Node list(ar, "components");
        cereal::size_type size = 0;
        ar.loadSize(size);
        fluid.components.assign(size, std::string());
        for (auto& c : fluid.components) ar.loadValue(c);
    }
    {
        Node list(ar, "mass_fractions");
        fluid.mass_fractions = read_numbers(ar);
    }
    read(ar, "molar_mass", fluid.molar_mass);
    read(ar, "p_crit", fluid.p_crit);
    read(ar, "T_crit", fluid.T_crit);
    read(ar, "v_crit", fluid.v_crit);
}

// The first missing member raises and ends the reading of the equation, so these members are
// required for each type that load_equation builds.
void read_shared_members(Archive& ar, PropertyEquation& e) {
    read(ar, "data_source", e.data_source);
    read(ar, "data_version", e.data_version);
    read(ar, "reference", e.reference);
    read(ar, "description", e.description);
    read(ar, "p_min", e.p_min);
    read(ar, "p_max", e.p_max);
    read(ar, "T_min", e.T_min);
    read(ar, "T_max", e.T_max);
    read(ar, "v_min", e.v_min);
    read(ar, "v_max", e.v_max);
    bool has_fluid = false;
    read(ar, "has_fluid", has_fluid);
    // The object "fluid" is looked up only when the flag is set; otherwise it may be absent and
    // setFluid is not called.
    if (has_fluid) {
        auto fluid = std::make_shared<BaseFluid>();
        read_base_fluid(ar, "fluid", *fluid);
        e.setFluid(fluid);
    }
}

template <class T>
void read_transform_members(Archive& ar, LogFunc<T>& f) {
    read(ar, "log_x", f.log_x);
    read(ar, "log_y", f.log_y);
    read(ar, "log_z", f.log_z);
    read(ar, "nrm_x", f.nrm_x);
    read(ar, "nrm_y", f.nrm_y);
    read(ar, "nrm_z", f.nrm_z);
}

// Hands over the ranges and the coefficients only. The y range is skipped for a single column (M =
// 1), as in the 26 by 1 size.
template <int N, int M>
std::shared_ptr<TavrinEquation> fixed_size(const QPX::Chebyshev& series) {
    auto fixed = std::make_shared<FixedChebyshev<N, M>>();
    fixed->setXRange(series.x_start, series.x_end);
    if constexpr (M > 1) fixed->setYRange(series.y_start, series.y_end);
    fixed->setCoefficients(series.coeffs);
    return fixed;
}

// The callers pass their own __LINE__, so that the log names the place of the failure and not this
// helper.
void warn(const std::shared_ptr<spdlog::logger>& logger, int line, const char* message,
          const std::string& argument) {
    log_located(logger, spdlog::level::warn, __FILE__, line, message, argument);
}

// The optional member "isobar_residuals" of a Chebyshev object (rows of p, T, v and the series'
// residual at the tabulated states it was fitted to; see isobar_residuals.hpp). Documents
// written before it have none: the series answers alone. Rows that are no such table are
// ignored with a warning, and the series answers alone as well.
void read_isobar_residuals(Archive& ar, Chebyshev& e, const std::string& key) {
    Eigen::MatrixXd rows;
    try {
        // The equation's node is entered a second time here, so the caller must have left it
        // first. On a failure the Node objects leave their levels during unwinding, and the
        // archive is back where it was before the handler runs.
        Node node(ar, key.c_str());
        rows = read_matrix(ar, "isobar_residuals");
    } catch (const std::exception& failure) {
        // Absent: the reader names the member it did not find. Anything else is a damaged table.
        if (std::string(failure.what()).find("(isobar_residuals) not found") == std::string::npos)
            warn(library_logger(), __LINE__, "The residual table of equation \"{}\" is ignored.",
                 key + ": " + failure.what());
        // The equation stays usable: only its table is left out. A table that is present but lacks
        // "rows", for example, raises with another member name and so is warned about.
        return;
    }
    const std::string problem = e.setIsobarResiduals(rows);
    if (!problem.empty())
        warn(library_logger(), __LINE__, "The residual table of equation \"{}\" is ignored.",
             key + ": " + problem);
}

// A plain Chebyshev equation of one of four sizes is replaced by its fixed-size class; one that
// carries residuals is kept whole.
std::shared_ptr<TavrinEquation> fixed_size_replacement(const Chebyshev& c) {
    // fixed_size hands over no logarithm flags and no norms, so an equation that uses them would
    // change its results if replaced. Only one with the three flags off and the three norms equal
    // to 1 within the tolerance goes on.
    auto is_one = [](double n) { return nearlyEqual(n, 1.0, double_epsilon); };
    if (!c.isobarResiduals().empty()) return nullptr;
    if (c.log_x || c.log_y || c.log_z || !is_one(c.nrm_x) || !is_one(c.nrm_y) || !is_one(c.nrm_z))
        return nullptr;
    Eigen::MatrixXd m;
    if (!c.function || !c.coefficients(m)) return nullptr;
    const auto& series = *c.function;
    if (m.rows() == 26 && m.cols() == 1) return fixed_size<26, 1>(series);
    if (m.rows() == 11 && m.cols() == 11) return fixed_size<11, 11>(series);
    if (m.rows() == 16 && m.cols() == 16) return fixed_size<16, 16>(series);
    if (m.rows() == 21 && m.cols() == 21) return fixed_size<21, 21>(series);
    // Null tells the caller to keep the equation it has; a 12 by 12 series ends here, for example.
    return nullptr;
}

}  // namespace

// The pointer out is assigned only after the equation has been read completely, so a raise
// part-way leaves it as the caller passed it.
bool load_equation(Archive& ar, std::shared_ptr<TavrinEquation>& out, const std::string& key) {
    const std::string type_name = key + "_type";
    int type = 0;
    read_int(ar, type_name.c_str(), type);
    switch (type) {
        case POLYNOMIAL_EQUATION: {
            auto e = std::make_shared<Polynomial>();
            {
                Node node(ar, key.c_str());
                read_shared_members(ar, *e);
                read_transform_members(ar, *e);
                // Declared after the outer node and therefore destroyed before it, which leaves
                // the two levels in the right order.
                Node poly(ar, "poly");
                read_int(ar, "x_low", e->function->x_low);
                read_int(ar, "y_low", e->function->y_low);
                e->function->coeffs = read_matrix(ar, "coeffs");
            }
            out = e;
            return true;
        }
        case CHEBYSHEV_EQUATION: {
            auto e = std::make_shared<Chebyshev>();
            {
                Node node(ar, key.c_str());
                read_shared_members(ar, *e);
                read_transform_members(ar, *e);
                Node cheb(ar, "cheb");
                double x_start = nan_value, x_end = nan_value, y_start = nan_value,
                       y_end = nan_value;
                read(ar, "x_start", x_start);
                read(ar, "x_end", x_end);
                read(ar, "y_start", y_start);
                read(ar, "y_end", y_end);
                e->function->setXRange(x_start, x_end);
                e->function->setYRange(y_start, y_end);
                e->function->coeffs = read_matrix(ar, "coeffs");
            }
            // Must follow the block above, which leaves the equation's node, and must precede the
            // replacement below, which is refused when residuals are present.
            read_isobar_residuals(ar, *e, key);
            if (auto fixed = fixed_size_replacement(*e)) {
                out = fixed;
            } else {
                out = e;
            }
            return true;
        }
        case MARTIN_HOU_EOS: {
            auto e = std::make_shared<MartinHouEquation>();
            {
                Node node(ar, key.c_str());
                read_shared_members(ar, *e);
                // Takes the first five values and ignores further ones. A record of three values
                // leaves elements 3 and 4 as NaN, so that a result using them is NaN instead of a
                // plausible number.
                auto five = [&](const char* name, std::array<double, 5>& target) {
                    const auto values = row_major(read_matrix(ar, name));
                    for (std::size_t k = 0; k < 5; ++k)
                        target[k] = k < values.size() ? values[k] : nan_value;
                };
                five("A", e->A);
                five("B", e->B);
                five("C", e->C);
                read(ar, "b", e->b);
                read(ar, "K", e->K);
                read(ar, "alpha", e->alpha);
                read(ar, "cdot", e->cdot);
                read(ar, "href", e->href);
                read(ar, "sref", e->sref);
                const auto cp = row_major(read_matrix(ar, "hvT_coeffs"));
                // Unlike A, B and C, absent coefficients count as zero here, so a record may hold
                // fewer than nine; values after the ninth are ignored.
                e->hvT_coeffs.fill(0.0);
                for (std::size_t k = 0; k < cp.size() && k < 9; ++k) e->hvT_coeffs[k] = cp[k];
            }
            out = e;
            return true;
        }
        default:
            // Any other type number, the Chebyshev equation of state included, makes no equation
            // and leaves out unchanged.
            return false;
    }
}

void load_equations(Archive& ar, Equations& record) {
    // Clears what an earlier load left, so that a member not reached after a failure does not keep
    // a value of another fluid.
    record.reset();
    const auto logger = library_logger();
    try {
        read(ar, "author", record.author);
        read(ar, "date", record.date);
        read(ar, "gui_version", record.gui_version);
    } catch (const std::exception&) {
        warn(logger, __LINE__, "Could not load base properties for \"{}\".", "TAVRIN::Equations");
    }
    try {
        // The fluid is stored in the record only once it has been read completely. If it fails,
        // the handler below is reached at once and the remaining members of this block are not
        // read either.
        auto fluid = std::make_shared<BaseFluid>();
        bool has_fluid = false;
        read(ar, "has_fluid", has_fluid);
        if (has_fluid) {
            read_base_fluid(ar, "fluid", *fluid);
            record.fluid = fluid;
        }
        read(ar, "fluid_name", record.fluid_name);
        read(ar, "data_source_eos", record.data_source_eos);
        read(ar, "data_version_eos", record.data_version_eos);
        read(ar, "data_source_transport", record.data_source_transport);
        read(ar, "data_version_transport", record.data_version_transport);
        read(ar, "description", record.description);
        read(ar, "T_max", record.T_max);
        read(ar, "T_min", record.T_min);
        read(ar, "p_max", record.p_max);
        read(ar, "p_min", record.p_min);
        read(ar, "v_max", record.v_max);
        read(ar, "v_min", record.v_min);
        read(ar, "T_dew_min", record.T_dew_min);
        read(ar, "T_dew_max_p_max", record.T_dew_max_p_max);
        read(ar, "T_min_liq", record.T_min_liq);
        read_int(ar, "T_range_num", record.T_range_num);
        read_int(ar, "p_range_num", record.p_range_num);
        read(ar, "use_transcritical", record.use_transcritical);
        read(ar, "use_eos", record.use_eos);
        read(ar, "use_transport", record.use_transport);
        read(ar, "use_liquid", record.use_liquid);
        read(ar, "dT_sat", record.dT_sat);
        read(ar, "dT_crt", record.dT_crt);
        read(ar, "dT_lim", record.dT_lim);
    } catch (const std::exception&) {
        warn(logger, __LINE__, "Could not load PropertyEquation objects for \"{}\".",
             "TAVRIN::Equations");
    }
    // Each key has its own try block, so a damaged equation is logged and the next key is still
    // read.
    for (const auto& [key, member] : Equations::equation_index()) {
        try {
            std::shared_ptr<TavrinEquation> equation;
            load_equation(ar, equation, key);
            // The result of load_equation is not tested: for a type it does not build, the pointer
            // passed on here is null.
            record.set_equation(key, equation);
        } catch (const std::exception&) {
            warn(logger, __LINE__, "Could not load equation object \"{}\".", key);
        }
    }
}

namespace {

// Letters e and E count too, so the last letter of true or false outside quotes is also taken for
// a number; is_zero_with_exponent turns it down for want of a digit and it is copied unchanged.
bool is_number_char(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// A JSON number whose digits before its exponent are all zero, and that has an exponent
// ("0e-30", "-0.000E+400").
bool is_zero_with_exponent(const std::string& number) {
    // Only the part before the exponent decides: "-0.000E+400" is a zero, "10e5" stops at its 1,
    // and "0.0" has no exponent and needs no replacement.
    const std::size_t e = number.find_first_of("eE");
    if (e == std::string::npos) return false;
    bool digit = false;
    for (std::size_t i = 0; i < e; ++i) {
        const char c = number[i];
        if (c >= '1' && c <= '9') return false;
        if (c == '0') digit = true;
        else if (c != '.' && !(c == '-' && i == 0)) return false;
    }
    return digit;
}

// The document with every zero written with an exponent replaced by a plain zero of its sign.
// The full-precision number parser of the JSON library (RapidJSON 1.1) normalises a significand by
// counting its leading zero bits, which is undefined for a significand of zero, so that such a
// zero outside the parser's fast range could read as any number; the plain zero reads exactly.
// Texts in quotes are left as they stand.
std::string with_plain_zeros(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool in_text = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_text) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the text.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') in_text = false;
            ++i;
        } else if (c == '"') {
            in_text = true;
            out += c;
            ++i;
        } else if (is_number_char(c)) {
            std::size_t end = i;
            while (end < text.size() && is_number_char(text[end])) ++end;
            // The whole run is taken before it is judged, since the exponent comes last: -0e5
            // becomes -0.0, while 1.5e3 is copied as it stands.
            const std::string number = text.substr(i, end - i);
            out += is_zero_with_exponent(number) ? (number[0] == '-' ? "-0.0" : "0.0") : number;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

void read_document(const std::string& text, Equations& record) {
    // The replacement has to come first, because the archive parses the whole stream in its
    // constructor.
    std::istringstream stream(with_plain_zeros(text));
    Archive ar(stream);
    Node node(ar, "equations");
    load_equations(ar, record);
}

}  // namespace TAVRIN
