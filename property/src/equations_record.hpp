// The in-memory form of one fluid: identity data, limits, descriptive texts, the 40 keyed
// property equations and the fluid's equation of state.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "chebyshev_eos.hpp"
#include "martin_hou.hpp"

namespace TAVRIN {

// "v_Tv_V" and "v_Tv_L" name the pressure equation of their phase; every other key itself.
std::string equation_key_alias(const std::string& key);

struct Equations {
    using EquationPtr = std::shared_ptr<TavrinEquation>;
    using Member = EquationPtr Equations::*;
    using Index = std::map<std::string, Member>;

    std::shared_ptr<BaseFluid> fluid;
    std::shared_ptr<EquationOfState> eos;
    std::shared_ptr<MartinHouEquation> martin_hou;

    // Vapour: functions of temperature and specific volume.
    EquationPtr p_Tv_V, h_Tv_V, s_Tv_V, visc_Tv_V, cond_Tv_V, snds_Tv_V, surf_Tv_V;
    // Liquid: functions of temperature and specific volume.
    EquationPtr p_Tv_L, h_Tv_L, s_Tv_L, visc_Tv_L, cond_Tv_L, snds_Tv_L, surf_Tv_L;
    // Lines (bubble B, dew D, critical isochore C): functions of temperature.
    EquationPtr bnd_p_T_B, bnd_p_T_D, bnd_p_T_C, bnd_v_T_B, bnd_v_T_D, bnd_h_T_B, bnd_h_T_D,
        bnd_h_T_C, bnd_s_T_B, bnd_s_T_D, bnd_s_T_C, bnd_visc_T_B, bnd_visc_T_D, bnd_visc_T_C,
        bnd_cond_T_B, bnd_cond_T_D, bnd_cond_T_C, bnd_snds_T_B, bnd_snds_T_D, bnd_snds_T_C,
        bnd_surf_T_B, bnd_surf_T_D, bnd_surf_T_C, bnd_cp_T_B, bnd_cp_T_D, bnd_cp_T_C;

    std::string author, date, gui_version, fluid_name, data_source_eos, data_version_eos,
        data_source_transport, data_version_transport, description;
    double T_max, T_min, p_max, p_min, v_max, v_min, T_dew_min, T_dew_max_p_max, T_min_liq;
    int T_range_num = 0, p_range_num = 0;
    bool use_transcritical = false, use_eos = false, use_transport = false, use_liquid = false;
    double dT_sat = nan_value, dT_crt = nan_value, dT_lim = nan_value;

    Equations() { reset(); }
    virtual ~Equations() = default;

    // The 40 keys, ordered by their bytes, each with the member holding its equation.
    static const Index& equation_index();

    void reset();
    bool set_equation(const std::string& key, const EquationPtr& equation);
    EquationPtr find_equation(const std::string& key) const;

    virtual bool equals(const Equations& other) const;
    virtual bool notEquals(const Equations& other) const { return !equals(other); }
};

}  // namespace TAVRIN
