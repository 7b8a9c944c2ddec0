// The C export interface of TAVRIN32: each function is a self-contained query that finds the
// fluid (reading its file on first use), evaluates its equations or a solver on a counted
// reference outside the library mutex, writes the results and returns a short status.
#include "tavrin32.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "registry.hpp"
#include "solvers.hpp"

using namespace TAVRIN;

namespace {

// Start value for intermediate results, so that one a solver has not written cannot pass for a
// real number.
constexpr double nan_input = std::numeric_limits<double>::quiet_NaN();
using Member = Equations::EquationPtr Equations::*;

// Runs one query; no exception leaves an export.
template <class F>
int16_t guarded(F&& query) noexcept {
    // The function is noexcept, so an exception that got past this block would end the process.
    // Whatever the query throws, a failed allocation included, becomes the status error.
    try {
        // The queries are lambdas with a deduced return type, so all their returns must agree on
        // int. That is why they cast error and noError before returning them.
        return static_cast<int16_t>(query());
    } catch (...) {
        return error;
    }
}

// A null name gives a null record without reaching find_fluid(). The returned shared pointer must
// be held for the whole query, since it keeps the record alive while the equations run.
std::shared_ptr<Equations> fluid_record(const char* fluid) {
    return fluid ? find_fluid(fluid) : nullptr;
}
// The way to the BaseFluid constants. The other queries go through fluid_record() and need the
// whole record.
std::shared_ptr<BaseFluid> fluid_base(const char* fluid) {
    return fluid ? find_base_fluid(fluid) : nullptr;
}

// Hook for a query whose fluid (or equation of state) is not available; reports nothing.
int report_query_error(const char* /*fluid*/, double /*first*/, double /*second*/, int /*code*/,
                       double /*current*/) {
    return error;
}

// A property of the bubble or the dew line, refused above the lines' top (T_max).
int16_t line_property(const char* fluid, double T, double* out, Member member) {
    // Tested before the query starts, because the lambda dereferences out without a further test.
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, nan_input, -1, *out);
        // member selects the slot, for example bnd_h_T_B for h_B_T, so one body serves the fitted
        // properties of both lines. The reference points into the record and is valid while record
        // is held.
        const auto& equation = (*record).*member;
        // An empty slot is refused before the range is tested. On either refusal *out keeps the
        // value the caller had in it.
        if (!equation || outside_saturation_range(*record, T)) return static_cast<int>(error);
        return equation->evaluate(T, *out);
    });
}

// The same path as line_property(), but with the range of the critical isochore. The two ranges
// are separate tests, so a slot bnd_..._C must come through here and not through line_property().
int16_t critical_line_property(const char* fluid, double T, double* out, Member member) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, nan_input, -1, *out);
        const auto& equation = (*record).*member;
        if (!equation || outside_critical_range(*record, T)) return static_cast<int>(error);
        return equation->evaluate(T, *out);
    });
}

// Follows line_property() for the volume slots, except that a missing fluid returns error directly
// instead of going through report_query_error().
int16_t line_volume(const char* fluid, double T, double* out, Member member) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        const auto& equation = (*record).*member;
        if (!equation || outside_saturation_range(*record, T)) return static_cast<int>(error);
        return equation->evaluate(T, *out);
    });
}

using LiquidForm = int (*)(const Equations*, double, double, double&);
using VapourForm = int (*)(const EquationOfState*, double, double, double&);

// Works in two steps: the fitted bubble volume at T, then the liquid form at (T, v). The form
// receives the whole record because the liquid has no equation-of-state object of its own.
int16_t bubble_derived(const char* fluid, double T, double* out, LiquidForm form) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, nan_input, -1, *out);
        if (!record->bnd_v_T_B || outside_saturation_range(*record, T)) return static_cast<int>(error);
        double v = nan_input;
        // A failed volume ends the query here, so the form does not run on NaN.
        if (record->bnd_v_T_B->evaluate(T, v) != 0) return static_cast<int>(error);
        return form(record.get(), T, v, *out);
    });
}

// The dew counterpart of bubble_derived(): the volume comes from bnd_v_T_D, and the form works on
// the vapour equation of state instead of the record.
int16_t dew_derived(const char* fluid, double T, double* out, VapourForm form) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, nan_input, -1, *out);
        if (!record->bnd_v_T_D || outside_saturation_range(*record, T)) return static_cast<int>(error);
        double v = nan_input;
        if (record->bnd_v_T_D->evaluate(T, v) != 0) return static_cast<int>(error);
        return form(record->eos.get(), T, v, *out);
    });
}

// A property derived on the critical isochore. The fluid must be complete (its critical data and
// its equation of state), and the temperature inside the isochore's fitted range.
int16_t critical_derived(const char* fluid, double T, double* out, IsochoreProperty property) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, nan_input, -1, *out);
        if (!record->fluid || !record->eos || outside_critical_range(*record, T)) return static_cast<int>(error);
        // No volume is evaluated here, unlike on the bubble and dew lines. The solver gets the
        // record, the wanted property and T.
        return critical_isochore_property(record.get(), property, T, *out);
    });
}

// Evaluates a fitted equation directly at (T, v). No range is tested in this function, so a state
// outside the record's limits still reaches the equation; fitted_vapour_state() is the form with a
// test.
int16_t fitted_state(const char* fluid, double T, double v, double* out, Member member) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        // The hook is handed the density 1 / v. For v = 0 the floating-point division gives
        // infinity and does not trap.
        if (!record) return report_query_error(fluid, T, 1.0 / v, -1, *out);
        const auto& equation = (*record).*member;
        if (!equation) return static_cast<int>(error);
        return equation->evaluate(T, v, *out);
    });
}

using EosOperation = int (EquationOfState::*)(const double&, const double&, double&) const;

// Whether the vapour equations hold the state at (T, v): its pressure from the equation of state
// inside their range (outside_vapour_range).
bool vapour_held_at_Tv(const Equations& record, double T, double v) {
    double p = nan_input;
    // A record without an equation of state, or a state whose pressure cannot be computed, counts
    // as not held. Callers therefore need no separate test for these two cases.
    if (!record.eos || record.eos->pressure(T, v, p) != 0) return false;
    // The range is defined in T and p, which is why v first has to be turned into a pressure.
    return !outside_vapour_range(record, T, p);
}

int16_t eos_state(const char* fluid, double T, double v, double* out, EosOperation operation) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        // A missing fluid and a fluid without an equation of state both give null and take the
        // same way out. The copy is a counted reference, so this eos stays alive even if the
        // record is given another one.
        const auto eos = record ? record->eos : nullptr;
        if (!eos) return report_query_error(fluid, T, 1.0 / v, -1, *out);
        // The test itself computes the pressure. For p_V_Tv the pressure equation thus runs twice,
        // once for the test and once for the result.
        if (!vapour_held_at_Tv(*record, T, v)) return static_cast<int>(error);
        return ((*eos).*operation)(T, v, *out);
    });
}

// A fitted vapour property (viscosity, conductivity) at (T, v), refused where the vapour
// equations do not hold the state.
int16_t fitted_vapour_state(const char* fluid, double T, double v, double* out, Member member) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, 1.0 / v, -1, *out);
        const auto& equation = (*record).*member;
        // The test needs the equation of state, so a fluid that has a viscosity fit but no eos is
        // refused although the fit alone could be evaluated.
        if (!equation || !vapour_held_at_Tv(*record, T, v)) return static_cast<int>(error);
        return equation->evaluate(T, v, *out);
    });
}

// Passes the record and the state straight to the form. Unlike vapour_state(), it tests no range
// before the call.
int16_t liquid_state(const char* fluid, double T, double v, double* out, LiquidForm form) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return report_query_error(fluid, T, 1.0 / v, -1, *out);
        return form(record.get(), T, v, *out);
    });
}

// Runs a derived vapour form, such as vapour_cp, after the same test as eos_state(). The form
// receives only the equation of state, so the fitted transport slots of the record cannot affect
// it.
int16_t vapour_state(const char* fluid, double T, double v, double* out, VapourForm form) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        const auto eos = record ? record->eos : nullptr;
        if (!eos) return report_query_error(fluid, T, 1.0 / v, -1, *out);
        if (!vapour_held_at_Tv(*record, T, v)) return static_cast<int>(error);
        return form(eos.get(), T, v, *out);
    });
}

int16_t line_inversion(const char* fluid, double p, double* out, Line line) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        const int status = line_temperature(record.get(), line, p, *out);
        // The temperature is the result here, so the range can be tested only after solving. The
        // test applies to the critical line; bubble and dew results are returned as the solver
        // gives them. A refused value is overwritten with NaN because the solver has already
        // written it to *out.
        if (status == 0 && line == Line::critical && outside_critical_range(*record, *out)) {
            *out = std::numeric_limits<double>::quiet_NaN();
            return static_cast<int>(error);
        }
        return status;
    });
}

// a and b are passed on by position and their meaning depends on kind: for FlashKind::hp they are
// h and p, for FlashKind::ps they are p and s. Both output pointers are required, even if the
// caller wants one value.
int16_t liquid_flash_export(const char* fluid, double a, double b, double* T_out, double* v_out,
                            FlashKind kind) {
    if (!T_out || !v_out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        return liquid_flash(record.get(), kind, a, b, *T_out, *v_out);
    });
}

// A vapour flash whose state the vapour equations do not hold is refused, its T and v NaN.
int16_t vapour_flash_export(const char* fluid, double a, double b, double* T_out, double* v_out,
                            FlashKind kind) {
    if (!T_out || !v_out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        const auto eos = record ? record->eos : nullptr;
        if (!eos) return static_cast<int>(error);
        // The solver writes straight to the caller's variables, so the test below reads the state
        // back from them.
        const int status = vapour_flash(eos.get(), kind, a, b, *T_out, *v_out);
        // A failed flash returns its own status without the range test. The test turns the found v
        // back into a pressure, which also covers the h-s flash, where no pressure is given.
        if (status != 0 || vapour_held_at_Tv(*record, *T_out, *v_out)) return status;
        *T_out = *v_out = nan_input;
        return static_cast<int>(error);
    });
}

// Two-phase property at pressure p and quality x from the bubble and dew equations of the
// property, evaluated at the bubble and the dew temperature of p.
int two_phase_at_pressure(const Equations& record, double p, double x, Member bubble, Member dew,
                          double& out) {
    // A zeotropic mixture boils over a range of temperatures at constant pressure, so the two ends
    // of the two-phase region need a temperature each. For a pure fluid TB and TD nearly coincide.
    double TB = nan_input, TD = nan_input;
    if (line_temperature(&record, Line::bubble, p, TB) != 0) return error;
    if (line_temperature(&record, Line::dew, p, TD) != 0) return error;
    // A null bubble member asks for the temperature itself, as T_px does. Only bubble is tested,
    // so dew must be given whenever bubble is.
    if (!bubble) return interpolate_in_quality(0.0, 1.0, TB, TD, x, out);
    const auto& eb = record.*bubble;
    const auto& ed = record.*dew;
    if (!eb || !ed) return error;
    double yB = nan_input, yD = nan_input;
    if (eb->evaluate(TB, yB) != 0 || ed->evaluate(TD, yD) != 0) return error;
    // Quality 0 belongs to the bubble value and quality 1 to the dew value. Swapping yB and yD
    // would reverse the meaning of x.
    return interpolate_in_quality(0.0, 1.0, yB, yD, x, out);
}

int16_t two_phase_px(const char* fluid, double p, double x, double* out, Member bubble, Member dew) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        return two_phase_at_pressure(*record, p, x, bubble, dew, *out);
    });
}

// Finds the pressure that belongs to (T, x) and then continues as two_phase_px() does. The line
// equations are therefore evaluated at the bubble and dew temperatures of that pressure, not at T:
// with T = 300, TB = 298 and TD = 302 they run at 298 and 302.
int16_t two_phase_Tx(const char* fluid, double T, double x, double* out, Member bubble, Member dew) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        double p = nan_input;
        if (two_phase_pressure(record.get(), T, x, p) != 0) return static_cast<int>(error);
        return two_phase_at_pressure(*record, p, x, bubble, dew, *out);
    });
}

// field selects the constant, so one body serves the critical data and the molar mass. The value
// is copied while base holds the fluid.
int16_t base_constant(const char* fluid, double* out, double BaseFluid::*field) {
    if (!out) return error;
    return guarded([&] {
        const auto base = fluid_base(fluid);
        if (!base) return static_cast<int>(error);
        *out = (*base).*field;
        return static_cast<int>(noError);
    });
}

// Copies one limit of the record. A limit that is still NaN from Equations::reset() is handed out
// as NaN with the status noError, so callers have to test the value as well.
int16_t record_constant(const char* fluid, double* out, double Equations::*field) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record) return static_cast<int>(error);
        *out = (*record).*field;
        return static_cast<int>(noError);
    });
}

// Copies at most 999 bytes and a NUL; returns the copied length plus one.
int16_t copy_text(const std::string& text, char* buffer) {
    // A text of 1500 bytes is cut to 999, the NUL goes to index 999 and the result is 1000. The
    // caller's buffer therefore needs up to 1000 bytes; its size is not passed in.
    const std::size_t n = text.size() < 999 ? text.size() : 999;
    // A null buffer is allowed and turns the call into a query for the space needed.
    if (buffer) {
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int16_t>(n + 1);
}

// Has its own try block instead of guarded(), because a positive result is a length here. Failure
// is -1, which cannot be mistaken for one: even an empty text gives 1.
int16_t record_text(const char* fluid, char* buffer, std::string Equations::*field) {
    try {
        const auto record = fluid_record(fluid);
        if (!record) return -1;
        return copy_text((*record).*field, buffer);
    } catch (...) {
        return -1;
    }
}

// v of the vapour at (T, p), then a vapour form at (T, v); refused where the vapour equations do
// not hold (T, p).
int16_t vapour_at_Tp(const char* fluid, double T, double p, double* out, VapourForm form) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        const auto eos = record ? record->eos : nullptr;
        // T and p are both given, so the range is tested directly and before the volume is solved.
        // The queries in (T, v) have to compute a pressure first.
        if (!eos || outside_vapour_range(*record, T, p)) return static_cast<int>(error);
        double v = nan_input;
        // The forms work at (T, v), so the volume has to be found first. If that fails, the form
        // is not called and *out is left as it was.
        if (vapour_volume(eos.get(), T, p, v) != 0) return static_cast<int>(error);
        return form(eos.get(), T, v, *out);
    });
}

// Wraps a virtual method of the equation of state as a plain function, because VapourForm is a
// function pointer and cannot hold a pointer to a member. eos must not be null.
int eos_enthalpy_form(const EquationOfState* eos, double T, double v, double& out) {
    return eos->enthalpy(T, v, out);
}
int eos_entropy_form(const EquationOfState* eos, double T, double v, double& out) {
    return eos->entropy(T, v, out);
}

// The fitted counterpart of vapour_at_Tp(): the equation of state supplies the volume and the
// fitted slot is then evaluated at (T, v). It needs both, so a fluid that lacks either is refused.
int16_t fitted_vapour_at_Tp(const char* fluid, double T, double p, double* out, Member member) {
    if (!out) return error;
    return guarded([&] {
        const auto record = fluid_record(fluid);
        if (!record || !record->eos) return static_cast<int>(error);
        const auto& equation = (*record).*member;
        if (!equation || outside_vapour_range(*record, T, p)) return static_cast<int>(error);
        double v = nan_input;
        if (vapour_volume(record->eos.get(), T, p, v) != 0) return static_cast<int>(error);
        return equation->evaluate(T, v, *out);
    });
}

const char* property_word(uint32_t property) {
    // The position is the property number that C callers pass to fluid_equation_type(). Reordering
    // the words would change the meaning of existing calls.
    static const char* const words[] = {"NA", "T", "p", "v", "h", "s", "cp", "visc", "cond",
                                        "snds", "surf", "NULL", "NULL"};
    // 13 is the length of the table. The index is unsigned, so a negative number from a C caller
    // arrives as a large one and also gives "NULL".
    return property < 13 ? words[property] : "NULL";
}

// Builds the key under which Equations keeps a slot. Property 4 is "h", so vapour gives "h_Tv_V"
// and dew gives "bnd_h_T_D". Combinations without a slot, such as "NA_Tv_V", also yield a text;
// the later search in the index rejects them.
std::string equation_key(uint32_t kind, uint32_t property) {
    const std::string word = property_word(property);
    const std::string T = property_word(1), v = property_word(3);
    switch (kind) {
        case vapour: return word + "_" + T + v + "_V";
        case liquid: return word + "_" + T + v + "_L";
        case dew: return "bnd_" + word + "_" + T + "_D";
        case bubble: return "bnd_" + word + "_" + T + "_B";
        // Any kind not named above ends up on the critical line, so the caller has to limit kind
        // first, as fluid_equation_type() does.
        default: return "bnd_" + word + "_" + T + "_C";
    }
}

const std::string library_version_text = "4.1.1.0";
const std::string library_info_text =
    "TAVRIN v4.1.1.0 - refrigerant property library for the rating of shell-and-tube heat exchangers";

}  // namespace

extern "C" {

// Keeps these functions visible to users of the shared library even when it is built with hidden
// visibility as the default.
#define TAVRIN_EXPORT __attribute__((visibility("default")))

// Line properties.
TAVRIN_EXPORT int16_t p_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_p_T_B); }
// The letter C brings a different helper, not just a different slot: the isochore has its own
// temperature range.
TAVRIN_EXPORT int16_t p_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_p_T_C); }
TAVRIN_EXPORT int16_t p_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_p_T_D); }
TAVRIN_EXPORT int16_t h_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_h_T_B); }
TAVRIN_EXPORT int16_t h_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_h_T_C); }
TAVRIN_EXPORT int16_t h_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_h_T_D); }
TAVRIN_EXPORT int16_t s_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_s_T_B); }
TAVRIN_EXPORT int16_t s_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_s_T_C); }
TAVRIN_EXPORT int16_t s_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_s_T_D); }
TAVRIN_EXPORT int16_t visc_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_visc_T_B); }
TAVRIN_EXPORT int16_t visc_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_visc_T_C); }
TAVRIN_EXPORT int16_t visc_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_visc_T_D); }
TAVRIN_EXPORT int16_t cond_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_cond_T_B); }
TAVRIN_EXPORT int16_t cond_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_cond_T_C); }
TAVRIN_EXPORT int16_t cond_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_cond_T_D); }
TAVRIN_EXPORT int16_t surf_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_surf_T_B); }
TAVRIN_EXPORT int16_t surf_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_surf_T_C); }
TAVRIN_EXPORT int16_t surf_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_surf_T_D); }
TAVRIN_EXPORT int16_t cp_B_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_cp_T_B); }
TAVRIN_EXPORT int16_t cp_C_T(const char* f, double T, double* o) { return critical_line_property(f, T, o, &Equations::bnd_cp_T_C); }
TAVRIN_EXPORT int16_t cp_D_T(const char* f, double T, double* o) { return line_property(f, T, o, &Equations::bnd_cp_T_D); }
TAVRIN_EXPORT int16_t v_B_T(const char* f, double T, double* o) { return line_volume(f, T, o, &Equations::bnd_v_T_B); }
TAVRIN_EXPORT int16_t v_D_T(const char* f, double T, double* o) { return line_volume(f, T, o, &Equations::bnd_v_T_D); }
// cp on the lines is read from a fitted equation, while cv, kappa and the speed of sound are
// computed at the volume of the line.
TAVRIN_EXPORT int16_t cv_B_T(const char* f, double T, double* o) { return bubble_derived(f, T, o, liquid_cv); }
TAVRIN_EXPORT int16_t ka_B_T(const char* f, double T, double* o) { return bubble_derived(f, T, o, liquid_kappa); }
TAVRIN_EXPORT int16_t sn_B_T(const char* f, double T, double* o) { return bubble_derived(f, T, o, liquid_sound_speed); }
TAVRIN_EXPORT int16_t cv_D_T(const char* f, double T, double* o) { return dew_derived(f, T, o, vapour_cv); }
TAVRIN_EXPORT int16_t ka_D_T(const char* f, double T, double* o) { return dew_derived(f, T, o, vapour_kappa); }
// Gets the equation of state alone, so the fitted slot bnd_snds_T_D plays no part in this result.
TAVRIN_EXPORT int16_t sn_D_T(const char* f, double T, double* o) { return dew_derived(f, T, o, vapour_sound_speed); }
// The critical line has one solver for all three properties, selected by IsochoreProperty, where
// the bubble and dew lines pass a function for each.
TAVRIN_EXPORT int16_t cv_C_T(const char* f, double T, double* o) { return critical_derived(f, T, o, IsochoreProperty::cv); }
TAVRIN_EXPORT int16_t ka_C_T(const char* f, double T, double* o) { return critical_derived(f, T, o, IsochoreProperty::kappa); }
TAVRIN_EXPORT int16_t sn_C_T(const char* f, double T, double* o) { return critical_derived(f, T, o, IsochoreProperty::sound_speed); }

// Single-phase states.
TAVRIN_EXPORT int16_t p_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::p_Tv_L); }
TAVRIN_EXPORT int16_t h_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::h_Tv_L); }
TAVRIN_EXPORT int16_t s_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::s_Tv_L); }
TAVRIN_EXPORT int16_t visc_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::visc_Tv_L); }
TAVRIN_EXPORT int16_t cond_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::cond_Tv_L); }
TAVRIN_EXPORT int16_t surf_L_Tv(const char* f, double T, double v, double* o) { return fitted_state(f, T, v, o, &Equations::surf_Tv_L); }
// The vapour fits go through the range test, unlike the liquid fits above, which use
// fitted_state().
TAVRIN_EXPORT int16_t visc_V_Tv(const char* f, double T, double v, double* o) { return fitted_vapour_state(f, T, v, o, &Equations::visc_Tv_V); }
TAVRIN_EXPORT int16_t cond_V_Tv(const char* f, double T, double v, double* o) { return fitted_vapour_state(f, T, v, o, &Equations::cond_Tv_V); }
TAVRIN_EXPORT int16_t surf_V_Tv(const char* f, double T, double v, double* o) { return fitted_vapour_state(f, T, v, o, &Equations::surf_Tv_V); }
// Vapour p, h and s come from the equation of state and not from the slots p_Tv_V, h_Tv_V and
// s_Tv_V. This also works for a Martin-Hou fluid, where one object supplies all three.
TAVRIN_EXPORT int16_t p_V_Tv(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::pressure); }
TAVRIN_EXPORT int16_t h_V_Tv(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::enthalpy); }
TAVRIN_EXPORT int16_t s_V_Tv(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::entropy); }
TAVRIN_EXPORT int16_t cp_L_Tv(const char* f, double T, double v, double* o) { return liquid_state(f, T, v, o, liquid_cp); }
TAVRIN_EXPORT int16_t cv_L_Tv(const char* f, double T, double v, double* o) { return liquid_state(f, T, v, o, liquid_cv); }
TAVRIN_EXPORT int16_t ka_L_Tv(const char* f, double T, double v, double* o) { return liquid_state(f, T, v, o, liquid_kappa); }
TAVRIN_EXPORT int16_t sn_L_Tv(const char* f, double T, double v, double* o) { return liquid_state(f, T, v, o, liquid_sound_speed); }
TAVRIN_EXPORT int16_t cp_V_Tv(const char* f, double T, double v, double* o) { return vapour_state(f, T, v, o, vapour_cp); }
TAVRIN_EXPORT int16_t cv_V_Tv(const char* f, double T, double v, double* o) { return vapour_state(f, T, v, o, vapour_cv); }
TAVRIN_EXPORT int16_t ka_V_Tv(const char* f, double T, double v, double* o) { return vapour_state(f, T, v, o, vapour_kappa); }
TAVRIN_EXPORT int16_t sn_V_Tv(const char* f, double T, double v, double* o) { return vapour_state(f, T, v, o, vapour_sound_speed); }

// Inversions.
TAVRIN_EXPORT int16_t T_B_p(const char* f, double p, double* o) { return line_inversion(f, p, o, Line::bubble); }
TAVRIN_EXPORT int16_t T_C_p(const char* f, double p, double* o) { return line_inversion(f, p, o, Line::critical); }
TAVRIN_EXPORT int16_t T_D_p(const char* f, double p, double* o) { return line_inversion(f, p, o, Line::dew); }
TAVRIN_EXPORT int16_t T_L_pv(const char* f, double p, double v, double* o) {
    if (!o) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        // Both branches must be int for the conditional and for the deduced return type, hence the
        // cast.
        return record ? liquid_temperature(record.get(), p, v, *o) : static_cast<int>(error);
    });
}
TAVRIN_EXPORT int16_t T_V_pv(const char* f, double p, double v, double* o) {
    if (!o) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        if (!record || !record->eos) return static_cast<int>(error);
        const int status = vapour_temperature(record.get(), p, v, *o);
        // T is known only after solving, so the range is tested afterwards, with the p the caller
        // gave. A failed status is returned as it is; a temperature outside the range becomes NaN
        // and error, so the rejected solution is not left in *o.
        if (status != 0 || !outside_vapour_range(*record, *o, p)) return status;
        *o = nan_input;
        return static_cast<int>(error);
    });
}
TAVRIN_EXPORT int16_t v_L_Tp(const char* f, double T, double p, double* o) {
    if (!o) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        return record ? liquid_volume(record.get(), T, p, *o) : static_cast<int>(error);
    });
}
TAVRIN_EXPORT int16_t v_V_Tp(const char* f, double T, double p, double* o) {
    if (!o) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        // Both inputs of the range test are known here, so a state outside the range is refused
        // before the solver starts, and *o is not touched.
        if (!record || !record->eos || outside_vapour_range(*record, T, p)) return static_cast<int>(error);
        return vapour_volume(record->eos.get(), T, p, *o);
    });
}
// The letters in the name give the order of the arguments and must match the FlashKind. All are
// doubles, so the compiler would not notice a swap.
TAVRIN_EXPORT int16_t Tv_L_hp(const char* f, double h, double p, double* T, double* v) { return liquid_flash_export(f, h, p, T, v, FlashKind::hp); }
TAVRIN_EXPORT int16_t Tv_L_hs(const char* f, double h, double s, double* T, double* v) { return liquid_flash_export(f, h, s, T, v, FlashKind::hs); }
TAVRIN_EXPORT int16_t Tv_L_ps(const char* f, double p, double s, double* T, double* v) { return liquid_flash_export(f, p, s, T, v, FlashKind::ps); }
TAVRIN_EXPORT int16_t Tv_V_hp(const char* f, double h, double p, double* T, double* v) { return vapour_flash_export(f, h, p, T, v, FlashKind::hp); }
TAVRIN_EXPORT int16_t Tv_V_hs(const char* f, double h, double s, double* T, double* v) { return vapour_flash_export(f, h, s, T, v, FlashKind::hs); }
TAVRIN_EXPORT int16_t Tv_V_ps(const char* f, double p, double s, double* T, double* v) { return vapour_flash_export(f, p, s, T, v, FlashKind::ps); }

// Two-phase states.
TAVRIN_EXPORT int16_t T_px(const char* f, double p, double x, double* o) { return two_phase_px(f, p, x, o, nullptr, nullptr); }
// The two members must belong to the same property, bubble first and dew second, because the
// result is interpolated between them.
TAVRIN_EXPORT int16_t h_px(const char* f, double p, double x, double* o) { return two_phase_px(f, p, x, o, &Equations::bnd_h_T_B, &Equations::bnd_h_T_D); }
TAVRIN_EXPORT int16_t s_px(const char* f, double p, double x, double* o) { return two_phase_px(f, p, x, o, &Equations::bnd_s_T_B, &Equations::bnd_s_T_D); }
TAVRIN_EXPORT int16_t v_px(const char* f, double p, double x, double* o) { return two_phase_px(f, p, x, o, &Equations::bnd_v_T_B, &Equations::bnd_v_T_D); }
TAVRIN_EXPORT int16_t p_Tx(const char* f, double T, double x, double* o) {
    if (!o) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        // Both line equations are needed at one temperature, so all conditions are tested before
        // either of them is evaluated.
        if (!record || !record->bnd_p_T_B || !record->bnd_p_T_D || outside_saturation_range(*record, T))
            return static_cast<int>(error);
        double pB = nan_input, pD = nan_input;
        if (record->bnd_p_T_B->evaluate(T, pB) != 0 || record->bnd_p_T_D->evaluate(T, pD) != 0)
            return static_cast<int>(error);
        // Interpolates between the two line pressures at the same T. No line has to be inverted,
        // unlike in h_Tx, s_Tx and v_Tx.
        return interpolate_in_quality(0.0, 1.0, pB, pD, x, *o);
    });
}
TAVRIN_EXPORT int16_t h_Tx(const char* f, double T, double x, double* o) { return two_phase_Tx(f, T, x, o, &Equations::bnd_h_T_B, &Equations::bnd_h_T_D); }
TAVRIN_EXPORT int16_t s_Tx(const char* f, double T, double x, double* o) { return two_phase_Tx(f, T, x, o, &Equations::bnd_s_T_B, &Equations::bnd_s_T_D); }
TAVRIN_EXPORT int16_t v_Tx(const char* f, double T, double x, double* o) { return two_phase_Tx(f, T, x, o, &Equations::bnd_v_T_B, &Equations::bnd_v_T_D); }

// Fluid constants.
TAVRIN_EXPORT int16_t T_crit(const char* f, double* o) { return base_constant(f, o, &BaseFluid::T_crit); }
TAVRIN_EXPORT int16_t p_crit(const char* f, double* o) { return base_constant(f, o, &BaseFluid::p_crit); }
TAVRIN_EXPORT int16_t v_crit(const char* f, double* o) { return base_constant(f, o, &BaseFluid::v_crit); }
TAVRIN_EXPORT int16_t m_mass(const char* f, double* o) { return base_constant(f, o, &BaseFluid::molar_mass); }
// From here on the values are limits of the record, read through record_constant(); the four
// constants above belong to the BaseFluid.
TAVRIN_EXPORT int16_t Tmax(const char* f, double* o) { return record_constant(f, o, &Equations::T_max); }
TAVRIN_EXPORT int16_t Tmin(const char* f, double* o) { return record_constant(f, o, &Equations::T_min); }
TAVRIN_EXPORT int16_t pmax(const char* f, double* o) { return record_constant(f, o, &Equations::p_max); }
TAVRIN_EXPORT int16_t pmin(const char* f, double* o) { return record_constant(f, o, &Equations::p_min); }
TAVRIN_EXPORT int16_t vmax(const char* f, double* o) { return record_constant(f, o, &Equations::v_max); }
TAVRIN_EXPORT int16_t vmin(const char* f, double* o) { return record_constant(f, o, &Equations::v_min); }
TAVRIN_EXPORT int16_t Tmin_dew(const char* f, double* o) { return record_constant(f, o, &Equations::T_dew_min); }
TAVRIN_EXPORT int16_t Tmin_liq(const char* f, double* o) { return record_constant(f, o, &Equations::T_min_liq); }

// Texts.
TAVRIN_EXPORT int16_t fluid_file_author(const char* f, char* b) { return record_text(f, b, &Equations::author); }
TAVRIN_EXPORT int16_t fluid_file_date(const char* f, char* b) { return record_text(f, b, &Equations::date); }
TAVRIN_EXPORT int16_t fluid_file_gui_version(const char* f, char* b) { return record_text(f, b, &Equations::gui_version); }
TAVRIN_EXPORT int16_t fluid_file_fluid_name(const char* f, char* b) { return record_text(f, b, &Equations::fluid_name); }
TAVRIN_EXPORT int16_t fluid_file_description(const char* f, char* b) { return record_text(f, b, &Equations::description); }
TAVRIN_EXPORT int16_t fluid_file_data_source_eos(const char* f, char* b) { return record_text(f, b, &Equations::data_source_eos); }
TAVRIN_EXPORT int16_t fluid_file_data_version_eos(const char* f, char* b) { return record_text(f, b, &Equations::data_version_eos); }
TAVRIN_EXPORT int16_t fluid_file_data_source_trs(const char* f, char* b) { return record_text(f, b, &Equations::data_source_transport); }
TAVRIN_EXPORT int16_t fluid_file_data_version_trs(const char* f, char* b) { return record_text(f, b, &Equations::data_version_transport); }
TAVRIN_EXPORT int16_t library_version(char* b) { return copy_text(library_version_text, b); }
TAVRIN_EXPORT int16_t library_info(char* b) { return copy_text(library_info_text, b); }

// Reports which type of equation answers a property. *out is set to UNKNOWN_EQUATION_TYPE before
// the other checks, so a failed call leaves a defined value there.
TAVRIN_EXPORT int16_t fluid_equation_type(const char* f, uint32_t kind, uint32_t property, int32_t* out) {
    if (!out) return error;
    *out = UNKNOWN_EQUATION_TYPE;
    // Kinds 0 to 4 and properties 0 to 12 are accepted; 12 is the last index of the table in
    // property_word().
    if (kind > 4 || property > 12) return error;
    return guarded([&] {
        const auto record = fluid_record(f);
        if (!record) return static_cast<int>(error);
        // The search can end at another slot than the key names. Property 3 for the liquid gives
        // "v_Tv_L", which is an alias of "p_Tv_L", and an empty "h_Tv_V" is answered by the
        // equation in p_Tv_V. The reported type is that of the equation found.
        const auto equation = record->find_equation(equation_key(kind, property));
        if (!equation) return static_cast<int>(error);
        *out = equation->type();
        return static_cast<int>(noError);
    });
}

TAVRIN_EXPORT int16_t set_fluid_path(const char* path) {
    if (!path) return error;
    // The status of update_fluid_path() is passed on, and an exception from it becomes error.
    return guarded([&] { return update_fluid_path(path); });
}

// Legacy interface.
TAVRIN_EXPORT int16_t ZUL_p_B(const char* f, double T, double* o) { return p_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_p_D(const char* f, double T, double* o) { return p_D_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_t_B(const char* f, double p, double* o) { return T_B_p(f, p, o); }
TAVRIN_EXPORT int16_t ZUL_t_D(const char* f, double p, double* o) { return T_D_p(f, p, o); }
// This interface gives no pressure for the liquid, so its liquid properties are those of the
// bubble line at T.
TAVRIN_EXPORT int16_t ZUL_h_L(const char* f, double T, double* o) { return h_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_s_L(const char* f, double T, double* o) { return s_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_cp_L(const char* f, double T, double* o) { return cp_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_V_L(const char* f, double T, double* o) { return v_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_Visc_L(const char* f, double T, double* o) { return visc_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_lambda_L(const char* f, double T, double* o) { return cond_B_T(f, T, o); }
TAVRIN_EXPORT int16_t ZUL_sigma_L(const char* f, double T, double* o) { return surf_B_T(f, T, o); }
// The forms ending in "_v" take a volume, while those without it take a pressure and solve for the
// volume first.
TAVRIN_EXPORT int16_t ZUL_V_V(const char* f, double T, double p, double* o) { return v_V_Tp(f, T, p, o); }
TAVRIN_EXPORT int16_t ZUL_T_V_v(const char* f, double p, double v, double* o) { return T_V_pv(f, p, v, o); }
TAVRIN_EXPORT int16_t ZUL_Tvps(const char* f, double p, double s, double* T, double* v) { return Tv_V_ps(f, p, s, T, v); }
TAVRIN_EXPORT int16_t ZUL_Kappa_v(const char* f, double T, double v, double* o) { return ka_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_VS_V_v(const char* f, double T, double v, double* o) { return sn_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_Visc_V_v(const char* f, double T, double v, double* o) { return visc_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_cp_v(const char* f, double T, double v, double* o) { return cp_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_cv_v(const char* f, double T, double v, double* o) { return cv_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_lambda_V_v(const char* f, double T, double v, double* o) { return cond_V_Tv(f, T, v, o); }
TAVRIN_EXPORT int16_t ZUL_pc(const char* f, double* o) { return p_crit(f, o); }
TAVRIN_EXPORT int16_t ZUL_tc(const char* f, double* o) { return T_crit(f, o); }
TAVRIN_EXPORT int16_t ZUL_vc(const char* f, double* o) { return v_crit(f, o); }
TAVRIN_EXPORT int16_t ZUL_Molmas(const char* f, double* o) { return m_mass(f, o); }

// p and h are exchanged on purpose: this function takes p first, while Tv_V_hp expects h first.
// Passing them straight through would compile and give a wrong state.
TAVRIN_EXPORT int16_t ZUL_Tvph(const char* f, double p, double h, double* T, double* v) { return Tv_V_hp(f, h, p, T, v); }
TAVRIN_EXPORT int16_t ZUL_F_Entha(const char* f, double p, double h, double* T) {
    // Tv_V_hp refuses a null v, so a local variable receives the volume, which is then dropped.
    double v = nan_input;
    return Tv_V_hp(f, h, p, T, &v);
}
TAVRIN_EXPORT int16_t ZUL_F_Entro(const char* f, double p, double s, double* T) {
    double v = nan_input;
    // Unlike ZUL_F_Entha, the arguments are already in the order that Tv_V_ps expects.
    return Tv_V_ps(f, p, s, T, &v);
}
// Gives the same function a second symbol without a call in between. The target is named by its
// linker name, so it must be defined in this file and have C linkage.
TAVRIN_EXPORT int16_t ZUL_Set_Fluids(const char* path) __attribute__((alias("set_fluid_path")));
TAVRIN_EXPORT int16_t ZUL_RefVersion(char** buffer_ref) {
    // Takes a pointer to the buffer pointer. If either is null, nothing is written. The length is
    // reduced to a status: library_version() returns 8, which is not negative, so the result is 0.
    return library_version(buffer_ref ? *buffer_ref : nullptr) < 0 ? 1 : 0;
}
TAVRIN_EXPORT int16_t ZUL_Revision(char** buffer_ref) {
    return library_info(buffer_ref ? *buffer_ref : nullptr) < 0 ? 1 : 0;
}
// Ignores its arguments and returns 1 for every call.
TAVRIN_EXPORT int16_t ZUL_Get_Mixture(int32_t, int32_t) { return 1; }
// Shares the body above because the parameters are the same; ZUL_Mixture takes three and therefore
// has its own.
TAVRIN_EXPORT int16_t ZUL_tfreez(int32_t, int32_t) __attribute__((alias("ZUL_Get_Mixture")));
TAVRIN_EXPORT int16_t ZUL_Mixture(int32_t, int32_t, int32_t) { return 1; }
TAVRIN_EXPORT int16_t ZUL_h_V_v(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::enthalpy); }
TAVRIN_EXPORT int16_t ZUL_p_V_v(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::pressure); }
TAVRIN_EXPORT int16_t ZUL_s_V_v(const char* f, double T, double v, double* o) { return eos_state(f, T, v, o, &EquationOfState::entropy); }
// The adapters are needed for enthalpy and entropy because they are methods of the equation of
// state. vapour_cp and the forms after it are already plain functions and are passed directly.
TAVRIN_EXPORT int16_t ZUL_h_V(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, eos_enthalpy_form); }
TAVRIN_EXPORT int16_t ZUL_s_V(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, eos_entropy_form); }
TAVRIN_EXPORT int16_t ZUL_cp(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, vapour_cp); }
TAVRIN_EXPORT int16_t ZUL_cv(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, vapour_cv); }
TAVRIN_EXPORT int16_t ZUL_Kappa(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, vapour_kappa); }
TAVRIN_EXPORT int16_t ZUL_VS(const char* f, double T, double p, double* o) { return vapour_at_Tp(f, T, p, o, vapour_sound_speed); }
// Viscosity and conductivity are fitted equations, so they use the helper that takes a slot of the
// record instead of a vapour form.
TAVRIN_EXPORT int16_t ZUL_Visc_V(const char* f, double T, double p, double* o) { return fitted_vapour_at_Tp(f, T, p, o, &Equations::visc_Tv_V); }
TAVRIN_EXPORT int16_t ZUL_lambda_V(const char* f, double T, double p, double* o) { return fitted_vapour_at_Tp(f, T, p, o, &Equations::cond_Tv_V); }

}  // extern "C"
