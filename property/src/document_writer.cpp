/*
 * Builds a fluid document as a JSON tree in doc_ and turns it into text. The constructor creates
 * the "equations" object; the setters write into it through put(), which replaces a member of the
 * same name. Nested values are built first, with the document's allocator, and are then moved into
 * the tree. setEquation() stores an equation under its key and its type under the key plus
 * "_type". text() serializes whatever has been set so far and leaves the tree unchanged.
 */
#include "document_writer.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace TAVRIN {

DocumentBuilder::DocumentBuilder() {
    doc_.SetObject();
    // equations() looks this member up by name, and rapidjson does not allow operator[] on a
    // missing member, so it has to exist before the first setter runs.
    doc_.AddMember("equations", rapidjson::Value(rapidjson::kObjectType), doc_.GetAllocator());
}

rapidjson::Value& DocumentBuilder::equations() { return doc_["equations"]; }

// The constructor with an allocator copies the bytes, so the value does not depend on the lifetime
// of s. Passing the size keeps a NUL inside the text.
rapidjson::Value DocumentBuilder::string(const std::string& s) {
    return rapidjson::Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), doc_.GetAllocator());
}

// AddMember does not look for an existing name. Without the search, setting "T_max" twice would
// write two members "T_max" into the text.
void DocumentBuilder::put(rapidjson::Value& object, const std::string& name, rapidjson::Value value) {
    auto it = object.FindMember(name.c_str());
    if (it != object.MemberEnd()) {
        it->value = std::move(value);
        return;
    }
    object.AddMember(string(name), std::move(value), doc_.GetAllocator());
}

void DocumentBuilder::setText(const char* name, const std::string& value) {
    put(equations(), name, string(value));
}
void DocumentBuilder::setNumber(const char* name, double value) {
    put(equations(), name, rapidjson::Value(value));
}
void DocumentBuilder::setInteger(const char* name, int value) {
    put(equations(), name, rapidjson::Value(value));
}
void DocumentBuilder::setBoolean(const char* name, bool value) {
    put(equations(), name, rapidjson::Value(value));
}
void DocumentBuilder::setFluid(const BaseFluid& fluid) {
    put(equations(), "has_fluid", rapidjson::Value(true));
    put(equations(), "fluid", fluidValue(fluid));
}

// Removing a name that is not there changes nothing; RemoveMember reports it by a result that is
// dropped here.
void DocumentBuilder::remove(const std::string& name) { equations().RemoveMember(name.c_str()); }

rapidjson::Value DocumentBuilder::fluidValue(const BaseFluid& fluid) {
    auto& a = doc_.GetAllocator();
    rapidjson::Value v(rapidjson::kObjectType);
    v.AddMember("name", string(fluid.name), a);
    rapidjson::Value components(rapidjson::kArrayType);
    for (const auto& c : fluid.components) components.PushBack(string(c), a);
    // AddMember and PushBack move their argument and leave it null, so components must be filled
    // before this line and not used after it.
    v.AddMember("components", components, a);
    rapidjson::Value fractions(rapidjson::kArrayType);
    for (double f : fluid.mass_fractions) fractions.PushBack(f, a);
    v.AddMember("mass_fractions", fractions, a);
    v.AddMember("molar_mass", fluid.molar_mass, a);
    v.AddMember("p_crit", fluid.p_crit, a);
    v.AddMember("T_crit", fluid.T_crit, a);
    v.AddMember("v_crit", fluid.v_crit, a);
    return v;
}

// Writes the size and then one inner array per row: a 2 x 3 matrix gives rows 2, cols 3 and two
// arrays of three numbers. The size is stored apart because a 0 x 3 matrix has empty data that no
// longer shows its 3 columns.
rapidjson::Value DocumentBuilder::matrixValue(const Eigen::MatrixXd& m) {
    auto& a = doc_.GetAllocator();
    rapidjson::Value v(rapidjson::kObjectType);
    v.AddMember("rows", static_cast<int>(m.rows()), a);
    v.AddMember("cols", static_cast<int>(m.cols()), a);
    rapidjson::Value data(rapidjson::kArrayType);
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        rapidjson::Value row(rapidjson::kArrayType);
        for (Eigen::Index j = 0; j < m.cols(); ++j) row.PushBack(m(i, j), a);
        data.PushBack(row, a);
    }
    v.AddMember("data", data, a);
    return v;
}

void DocumentBuilder::setRecordFields(const Equations& r) {
    setText("author", r.author);
    setText("date", r.date);
    setText("gui_version", r.gui_version);
    // Equations::reset() puts a new BaseFluid in place, so a non-null pointer does not yet mean
    // that a fluid was set. The name decides.
    if (r.fluid && !r.fluid->name.empty()) {
        setFluid(*r.fluid);
    } else {
        setBoolean("has_fluid", false);
    }
    setText("fluid_name", r.fluid_name);
    setText("data_source_eos", r.data_source_eos);
    setText("data_version_eos", r.data_version_eos);
    setText("data_source_transport", r.data_source_transport);
    setText("data_version_transport", r.data_version_transport);
    setText("description", r.description);
    setNumber("T_max", r.T_max);
    setNumber("T_min", r.T_min);
    setNumber("p_max", r.p_max);
    setNumber("p_min", r.p_min);
    setNumber("v_max", r.v_max);
    setNumber("v_min", r.v_min);
    setNumber("T_dew_min", r.T_dew_min);
    setNumber("T_dew_max_p_max", r.T_dew_max_p_max);
    setNumber("T_min_liq", r.T_min_liq);
    setInteger("T_range_num", r.T_range_num);
    setInteger("p_range_num", r.p_range_num);
    setBoolean("use_transcritical", r.use_transcritical);
    setBoolean("use_eos", r.use_eos);
    setBoolean("use_transport", r.use_transport);
    setBoolean("use_liquid", r.use_liquid);
    setNumber("dT_sat", r.dT_sat);
    setNumber("dT_crt", r.dT_crt);
    setNumber("dT_lim", r.dT_lim);
}

// Uses AddMember without a search for duplicates, so it must run once on a fresh object.
// "has_fluid" is written in both cases, "fluid" only when the pointer is set.
void DocumentBuilder::sharedMembers(rapidjson::Value& o, const PropertyEquation& e) {
    auto& a = doc_.GetAllocator();
    o.AddMember("data_source", string(e.data_source), a);
    o.AddMember("data_version", string(e.data_version), a);
    o.AddMember("reference", string(e.reference), a);
    o.AddMember("description", string(e.description), a);
    o.AddMember("p_min", e.p_min, a);
    o.AddMember("p_max", e.p_max, a);
    o.AddMember("T_min", e.T_min, a);
    o.AddMember("T_max", e.T_max, a);
    o.AddMember("v_min", e.v_min, a);
    o.AddMember("v_max", e.v_max, a);
    o.AddMember("has_fluid", e.fluid != nullptr, a);
    if (e.fluid) o.AddMember("fluid", fluidValue(*e.fluid), a);
}

// T is deduced from the LogFunc base of the equation passed in. The body stands in this file and
// not in the header, so an instance needed only elsewhere would not link.
template <class T>
void DocumentBuilder::transformMembers(rapidjson::Value& o, const LogFunc<T>& f) {
    auto& a = doc_.GetAllocator();
    o.AddMember("log_x", f.log_x, a);
    o.AddMember("log_y", f.log_y, a);
    o.AddMember("log_z", f.log_z, a);
    o.AddMember("nrm_x", f.nrm_x, a);
    o.AddMember("nrm_y", f.nrm_y, a);
    o.AddMember("nrm_z", f.nrm_z, a);
}

// The key "p_Tv_V" gives the member "p_Tv_V_type". A call after setEquation() replaces the type
// written there.
void DocumentBuilder::setType(const std::string& key, int type) {
    put(equations(), key + "_type", rapidjson::Value(type));
}

void DocumentBuilder::setEquation(const std::string& key, const Polynomial& e) {
    auto& a = doc_.GetAllocator();
    rapidjson::Value o(rapidjson::kObjectType);
    sharedMembers(o, e);
    transformMembers(o, e);
    rapidjson::Value poly(rapidjson::kObjectType);
    poly.AddMember("x_low", e.function->x_low, a);
    poly.AddMember("y_low", e.function->y_low, a);
    poly.AddMember("coeffs", matrixValue(e.function->coeffs), a);
    o.AddMember("poly", poly, a);
    setType(key, POLYNOMIAL_EQUATION);
    put(equations(), key, std::move(o));
}

void DocumentBuilder::setEquation(const std::string& key, const Chebyshev& e) {
    auto& a = doc_.GetAllocator();
    rapidjson::Value o(rapidjson::kObjectType);
    sharedMembers(o, e);
    transformMembers(o, e);
    rapidjson::Value cheb(rapidjson::kObjectType);
    cheb.AddMember("x_start", e.function->x_start, a);
    cheb.AddMember("x_end", e.function->x_end, a);
    cheb.AddMember("y_start", e.function->y_start, a);
    cheb.AddMember("y_end", e.function->y_end, a);
    cheb.AddMember("coeffs", matrixValue(e.function->coeffs), a);
    o.AddMember("cheb", cheb, a);
    // Without residuals the member is left out rather than written as an empty matrix.
    if (!e.isobarResiduals().empty()) o.AddMember("isobar_residuals", matrixValue(e.isobarResiduals().rows()), a);
    setType(key, CHEBYSHEV_EQUATION);
    put(equations(), key, std::move(o));
}

void DocumentBuilder::setEquation(const std::string& key, const MartinHouEquation& e) {
    auto& a = doc_.GetAllocator();
    rapidjson::Value o(rapidjson::kObjectType);
    sharedMembers(o, e);
    // Turns a list of coefficients into a matrix of one row, so that matrixValue() can write it:
    // three values give rows 1, cols 3 and one inner array of three numbers.
    auto row = [](const auto& values) {
        Eigen::MatrixXd m(1, static_cast<Eigen::Index>(values.size()));
        for (std::size_t k = 0; k < values.size(); ++k) m(0, static_cast<Eigen::Index>(k)) = values[k];
        return m;
    };
    o.AddMember("A", matrixValue(row(e.A)), a);
    o.AddMember("B", matrixValue(row(e.B)), a);
    o.AddMember("C", matrixValue(row(e.C)), a);
    o.AddMember("b", e.b, a);
    o.AddMember("K", e.K, a);
    o.AddMember("alpha", e.alpha, a);
    o.AddMember("cdot", e.cdot, a);
    o.AddMember("href", e.href, a);
    o.AddMember("sref", e.sref, a);
    o.AddMember("hvT_coeffs", matrixValue(row(e.hvT_coeffs)), a);
    setType(key, MARTIN_HOU_EOS);
    put(equations(), key, std::move(o));
}

std::string DocumentBuilder::text() const {
    rapidjson::StringBuffer buffer;
    // Limits that were not set are NaN. Without kWriteNanAndInfFlag the writer refuses such a
    // number, and Accept would stop there with the text cut short.
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                      rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>
        writer(buffer);
    // A small limit would cut digits: with 3 places 0.12345 is written as 0.123. 324 places reach
    // down to the smallest positive double, about 4.9e-324.
    writer.SetMaxDecimalPlaces(324);
    doc_.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace TAVRIN
