/*
 * Ties text keys to the equation slots of a record and uses that table to reset, store, find and
 * compare them. set_equation() also keeps eos in step with the vapour equations: a Martin-Hou
 * equation becomes the eos itself, while a Chebyshev equation for p, h or s leads to a newly
 * assembled one. find_equation() answers a missing h or s with the pressure equation of the same
 * phase.
 */
#include "equations_record.hpp"

namespace TAVRIN {

std::string equation_key_alias(const std::string& key) {
    if (key == "v_Tv_V") return "p_Tv_V";
    if (key == "v_Tv_L") return "p_Tv_L";
    return key;
}

const Equations::Index& Equations::equation_index() {
// Makes the key text and the member pointer from one word, so the two cannot drift apart.
#define TAVRIN_KEY(k) {#k, &Equations::k}
    // Built once on the first call and shared by all records: it holds pointers to members, not
    // the equations of one record.
    static const Index index = {
        TAVRIN_KEY(p_Tv_V),       TAVRIN_KEY(h_Tv_V),       TAVRIN_KEY(s_Tv_V),
        TAVRIN_KEY(visc_Tv_V),    TAVRIN_KEY(cond_Tv_V),    TAVRIN_KEY(snds_Tv_V),
        TAVRIN_KEY(surf_Tv_V),    TAVRIN_KEY(p_Tv_L),       TAVRIN_KEY(h_Tv_L),
        TAVRIN_KEY(s_Tv_L),       TAVRIN_KEY(visc_Tv_L),    TAVRIN_KEY(cond_Tv_L),
        TAVRIN_KEY(snds_Tv_L),    TAVRIN_KEY(surf_Tv_L),    TAVRIN_KEY(bnd_p_T_B),
        TAVRIN_KEY(bnd_p_T_D),    TAVRIN_KEY(bnd_p_T_C),    TAVRIN_KEY(bnd_v_T_B),
        TAVRIN_KEY(bnd_v_T_D),    TAVRIN_KEY(bnd_h_T_B),    TAVRIN_KEY(bnd_h_T_D),
        TAVRIN_KEY(bnd_h_T_C),    TAVRIN_KEY(bnd_s_T_B),    TAVRIN_KEY(bnd_s_T_D),
        TAVRIN_KEY(bnd_s_T_C),    TAVRIN_KEY(bnd_visc_T_B), TAVRIN_KEY(bnd_visc_T_D),
        TAVRIN_KEY(bnd_visc_T_C), TAVRIN_KEY(bnd_cond_T_B), TAVRIN_KEY(bnd_cond_T_D),
        TAVRIN_KEY(bnd_cond_T_C), TAVRIN_KEY(bnd_snds_T_B), TAVRIN_KEY(bnd_snds_T_D),
        TAVRIN_KEY(bnd_snds_T_C), TAVRIN_KEY(bnd_surf_T_B), TAVRIN_KEY(bnd_surf_T_D),
        TAVRIN_KEY(bnd_surf_T_C), TAVRIN_KEY(bnd_cp_T_B),   TAVRIN_KEY(bnd_cp_T_D),
        TAVRIN_KEY(bnd_cp_T_C),
    };
#undef TAVRIN_KEY
    return index;
}

void Equations::reset() {
    // A new object rather than a cleared one, so others that share the old fluid keep their data.
    fluid = std::make_shared<BaseFluid>();
    for (const auto& [key, member] : equation_index()) (this->*member).reset();
    eos.reset();
    martin_hou.reset();
    author.clear();
    date.clear();
    gui_version.clear();
    fluid_name.clear();
    data_source_eos.clear();
    data_version_eos.clear();
    data_source_transport.clear();
    data_version_transport.clear();
    description.clear();
    T_max = T_min = p_max = p_min = v_max = v_min = nan_value;
    T_dew_min = T_dew_max_p_max = T_min_liq = nan_value;
    T_range_num = p_range_num = 0;
    use_transcritical = use_eos = use_transport = use_liquid = false;
}

bool Equations::set_equation(const std::string& key, const EquationPtr& equation) {
    if (!equation) return false;
    const int type = equation->type();
    std::string target;
    if (type == MARTIN_HOU_EOS) {
        // The given key is ignored for this type. One Martin-Hou object answers p, h and s, and
        // find_equation() reaches it for h and s through the p_Tv_V slot.
        target = "p_Tv_V";
    } else {
        target = equation_key_alias(key);
    }
    const auto& index = equation_index();
    const auto it = index.find(target);
    // An unknown key is refused before a member of the record has changed.
    if (it == index.end()) return false;
    if (type == MARTIN_HOU_EOS) {
        eos = std::dynamic_pointer_cast<EquationOfState>(equation);
        martin_hou = std::dynamic_pointer_cast<MartinHouEquation>(equation);
    }
    this->*(it->second) = equation;
    // Runs after the slot is stored, because it reads all three slots again. The order of arrival
    // does not matter: after h alone the new eos has only h, and when p follows, another one is
    // built with p and h. An empty slot or one of another type is passed on as null.
    if (type == CHEBYSHEV_EQUATION &&
        (target == "p_Tv_V" || target == "h_Tv_V" || target == "s_Tv_V")) {
        auto chebyshev_eos = std::make_shared<ChebyshevEquationOfState>();
        // The eos takes the fluid pointer held at this moment; a fluid assigned to the record
        // later does not reach it.
        chebyshev_eos->setFluid(fluid);
        chebyshev_eos->setPressureEquation(std::dynamic_pointer_cast<Chebyshev>(p_Tv_V));
        chebyshev_eos->setEnthalpyEquation(std::dynamic_pointer_cast<Chebyshev>(h_Tv_V));
        chebyshev_eos->setEntropyEquation(std::dynamic_pointer_cast<Chebyshev>(s_Tv_V));
        eos = chebyshev_eos;
        martin_hou.reset();
    }
    return true;
}

Equations::EquationPtr Equations::find_equation(const std::string& key) const {
    const auto& index = equation_index();
    const auto it = index.find(equation_key_alias(key));
    if (it == index.end()) return nullptr;
    if (const auto& held = this->*(it->second)) return held;
    // The original key is compared here, which is sound because the alias changes only the two
    // "v_" keys.
    if ((key == "h_Tv_V" || key == "s_Tv_V") && p_Tv_V) return p_Tv_V;
    if ((key == "h_Tv_L" || key == "s_Tv_L") && p_Tv_L) return p_Tv_L;
    return nullptr;
}

bool Equations::equals(const Equations& other) const {
    auto near = [](double a, double b) { return nearlyEqual(a, b, double_epsilon); };
    if (author != other.author || date != other.date || gui_version != other.gui_version)
        return false;
    // Compares identity, not content: two records match here only if they share one BaseFluid
    // object.
    if (fluid.get() != other.fluid.get()) return false;
    if (fluid_name != other.fluid_name || data_source_eos != other.data_source_eos ||
        data_version_eos != other.data_version_eos ||
        data_source_transport != other.data_source_transport ||
        data_version_transport != other.data_version_transport ||
        description != other.description)
        return false;
    if (!near(T_max, other.T_max) || !near(T_min, other.T_min) || !near(p_max, other.p_max) ||
        !near(p_min, other.p_min) || !near(v_max, other.v_max) || !near(v_min, other.v_min) ||
        !near(T_dew_min, other.T_dew_min) || !near(T_dew_max_p_max, other.T_dew_max_p_max) ||
        !near(T_min_liq, other.T_min_liq))
        return false;
    if (T_range_num != other.T_range_num || p_range_num != other.p_range_num ||
        use_transcritical != other.use_transcritical || use_eos != other.use_eos ||
        use_transport != other.use_transport || use_liquid != other.use_liquid)
        return false;
    if (!near(dT_sat, other.dT_sat) || !near(dT_crt, other.dT_crt) || !near(dT_lim, other.dT_lim))
        return false;
    // Two slots match when both are empty or both hold the same equation type. Coefficients are
    // not compared.
    for (const auto& [key, member] : equation_index()) {
        const auto& a = this->*member;
        const auto& b = other.*member;
        if (!a || !b) {
            if (a || b) return false;
        } else if (a->differentType(*b)) {
            return false;
        }
    }
    return true;
}

}  // namespace TAVRIN
