/*
 * TAVRIN32 — refrigerant property library, C interface.
 *
 * Every fluid query names the fluid by a NUL-terminated text (matched without regard to ASCII
 * letter case), takes its inputs as doubles in the order its name gives and writes its results
 * through pointers. A fluid is read from its fluid file <name>.ref in the fluid folder on first
 * use (set the folder with set_fluid_path). The library converts no units: every value is in
 * the units of the fluid files (SI base units for the fluids shipped with the program).
 *
 * Names: PROP_STATE_INPUTS. PROP: T temperature, p pressure, v specific volume, h enthalpy,
 * s entropy, cp, cv heat capacities, visc dynamic viscosity, cond thermal conductivity,
 * ka isentropic exponent, sn speed of sound, surf surface tension, Tv temperature and volume.
 * STATE: B bubble line, D dew line, C critical isochore, L liquid, V vapour; none: two-phase.
 * INPUTS: T, p, v, h, s, x (vapour quality, 0 bubble, 1 dew).
 *
 * Status (return value of the property functions):
 *   0 the result was computed and written;
 *   1 null result pointer, unknown fluid, missing equation, non-finite input, solver failure;
 *   3 v_L_Tp / T_L_pv: no root in the search range;
 *   4 v_L_Tp / T_L_pv / Tv_V_hs: iteration limit reached.
 * A solver failure writes NaN together with its status; early failures write nothing.
 *
 * Text functions copy at most 999 bytes and a NUL into `buffer` and return the copied length
 * plus one; -1 when the fluid cannot be loaded. The buffer must hold 1000 bytes, or pass a null
 * buffer first to ask for the size needed (nothing is written then).
 *
 * Thread safety: every function may be called from several threads at once.
 */
#ifndef TAVRIN32_H
#define TAVRIN32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TAVRIN_LINE(name) int16_t name(const char* fluid, double T, double* out)
#define TAVRIN_STATE(name, a, b) int16_t name(const char* fluid, double a, double b, double* out)
#define TAVRIN_FLASH(name, a, b) \
    int16_t name(const char* fluid, double a, double b, double* T_out, double* v_out)
#define TAVRIN_CONSTANT(name) int16_t name(const char* fluid, double* out)
#define TAVRIN_TEXT(name) int16_t name(const char* fluid, char* buffer)

/* Line properties at temperature T. */
TAVRIN_LINE(p_B_T); TAVRIN_LINE(p_C_T); TAVRIN_LINE(p_D_T);
TAVRIN_LINE(h_B_T); TAVRIN_LINE(h_C_T); TAVRIN_LINE(h_D_T);
TAVRIN_LINE(s_B_T); TAVRIN_LINE(s_C_T); TAVRIN_LINE(s_D_T);
TAVRIN_LINE(visc_B_T); TAVRIN_LINE(visc_C_T); TAVRIN_LINE(visc_D_T);
TAVRIN_LINE(cond_B_T); TAVRIN_LINE(cond_C_T); TAVRIN_LINE(cond_D_T);
TAVRIN_LINE(surf_B_T); TAVRIN_LINE(surf_C_T); TAVRIN_LINE(surf_D_T);
TAVRIN_LINE(cp_B_T); TAVRIN_LINE(cp_C_T); TAVRIN_LINE(cp_D_T);
TAVRIN_LINE(v_B_T); TAVRIN_LINE(v_D_T);
TAVRIN_LINE(cv_B_T); TAVRIN_LINE(ka_B_T); TAVRIN_LINE(sn_B_T);
TAVRIN_LINE(cv_D_T); TAVRIN_LINE(ka_D_T); TAVRIN_LINE(sn_D_T);
TAVRIN_LINE(cv_C_T); TAVRIN_LINE(ka_C_T); TAVRIN_LINE(sn_C_T);

/* Single-phase states at (T, v). */
TAVRIN_STATE(p_L_Tv, T, v); TAVRIN_STATE(h_L_Tv, T, v); TAVRIN_STATE(s_L_Tv, T, v);
TAVRIN_STATE(visc_L_Tv, T, v); TAVRIN_STATE(cond_L_Tv, T, v); TAVRIN_STATE(surf_L_Tv, T, v);
TAVRIN_STATE(visc_V_Tv, T, v); TAVRIN_STATE(cond_V_Tv, T, v); TAVRIN_STATE(surf_V_Tv, T, v);
TAVRIN_STATE(p_V_Tv, T, v); TAVRIN_STATE(h_V_Tv, T, v); TAVRIN_STATE(s_V_Tv, T, v);
TAVRIN_STATE(cp_L_Tv, T, v); TAVRIN_STATE(cv_L_Tv, T, v); TAVRIN_STATE(ka_L_Tv, T, v);
TAVRIN_STATE(sn_L_Tv, T, v);
TAVRIN_STATE(cp_V_Tv, T, v); TAVRIN_STATE(cv_V_Tv, T, v); TAVRIN_STATE(ka_V_Tv, T, v);
TAVRIN_STATE(sn_V_Tv, T, v);

/* Inversions. */
TAVRIN_LINE(T_B_p); TAVRIN_LINE(T_C_p); TAVRIN_LINE(T_D_p); /* argument: pressure */
TAVRIN_STATE(T_L_pv, p, v); TAVRIN_STATE(T_V_pv, p, v);
TAVRIN_STATE(v_L_Tp, T, p); TAVRIN_STATE(v_V_Tp, T, p);
TAVRIN_FLASH(Tv_L_hp, h, p); TAVRIN_FLASH(Tv_L_hs, h, s); TAVRIN_FLASH(Tv_L_ps, p, s);
TAVRIN_FLASH(Tv_V_hp, h, p); TAVRIN_FLASH(Tv_V_hs, h, s); TAVRIN_FLASH(Tv_V_ps, p, s);

/* Two-phase states. */
TAVRIN_STATE(T_px, p, x); TAVRIN_STATE(h_px, p, x); TAVRIN_STATE(s_px, p, x);
TAVRIN_STATE(v_px, p, x);
TAVRIN_STATE(p_Tx, T, x); TAVRIN_STATE(h_Tx, T, x); TAVRIN_STATE(s_Tx, T, x);
TAVRIN_STATE(v_Tx, T, x);

/* Fluid constants and limits. */
TAVRIN_CONSTANT(T_crit); TAVRIN_CONSTANT(p_crit); TAVRIN_CONSTANT(v_crit);
TAVRIN_CONSTANT(m_mass);
TAVRIN_CONSTANT(Tmax); TAVRIN_CONSTANT(Tmin); TAVRIN_CONSTANT(pmax); TAVRIN_CONSTANT(pmin);
TAVRIN_CONSTANT(vmax); TAVRIN_CONSTANT(vmin); TAVRIN_CONSTANT(Tmin_dew);
TAVRIN_CONSTANT(Tmin_liq);

/* Fluid-file texts (buffer of 1000 bytes, or null to ask for the size). */
TAVRIN_TEXT(fluid_file_author); TAVRIN_TEXT(fluid_file_date);
TAVRIN_TEXT(fluid_file_gui_version); TAVRIN_TEXT(fluid_file_fluid_name);
TAVRIN_TEXT(fluid_file_description); TAVRIN_TEXT(fluid_file_data_source_eos);
TAVRIN_TEXT(fluid_file_data_version_eos); TAVRIN_TEXT(fluid_file_data_source_trs);
TAVRIN_TEXT(fluid_file_data_version_trs);

/* Library texts (buffer of 1000 bytes, or null). */
int16_t library_version(char* buffer);
int16_t library_info(char* buffer);

/* Type of the equation behind one property (0 NA, 1 T, 2 p, 3 v, 4 h, 5 s, 6 cp, 7 visc,
 * 8 cond, 9 snds, 10 surf) of one kind (0 vapour, 1 liquid, 2 dew, 3 bubble, 4 critical):
 * 0 polynomial, 1 Chebyshev, 2 Martin-Hou, 3 Chebyshev equation of state, 4 unknown. */
int16_t fluid_equation_type(const char* fluid, uint32_t kind, uint32_t property, int32_t* out);

/* Chooses the fluid folder: the path, its TAVRIN_FLUIDS subfolder, or the same below the
 * library's own folder. 0 when a folder was found, 1 otherwise. */
int16_t set_fluid_path(const char* path);

/* Legacy interface. */
TAVRIN_LINE(ZUL_p_B); TAVRIN_LINE(ZUL_p_D); TAVRIN_LINE(ZUL_t_B); TAVRIN_LINE(ZUL_t_D);
TAVRIN_LINE(ZUL_h_L); TAVRIN_LINE(ZUL_s_L); TAVRIN_LINE(ZUL_cp_L); TAVRIN_LINE(ZUL_V_L);
TAVRIN_LINE(ZUL_Visc_L); TAVRIN_LINE(ZUL_lambda_L); TAVRIN_LINE(ZUL_sigma_L);
TAVRIN_STATE(ZUL_V_V, T, p); TAVRIN_STATE(ZUL_T_V_v, p, v); TAVRIN_FLASH(ZUL_Tvps, p, s);
TAVRIN_STATE(ZUL_Kappa_v, T, v); TAVRIN_STATE(ZUL_VS_V_v, T, v);
TAVRIN_STATE(ZUL_Visc_V_v, T, v); TAVRIN_STATE(ZUL_cp_v, T, v); TAVRIN_STATE(ZUL_cv_v, T, v);
TAVRIN_STATE(ZUL_lambda_V_v, T, v);
TAVRIN_CONSTANT(ZUL_pc); TAVRIN_CONSTANT(ZUL_tc); TAVRIN_CONSTANT(ZUL_vc);
TAVRIN_CONSTANT(ZUL_Molmas);
TAVRIN_FLASH(ZUL_Tvph, p, h);
int16_t ZUL_F_Entha(const char* fluid, double p, double h, double* T_out);
int16_t ZUL_F_Entro(const char* fluid, double p, double s, double* T_out);
int16_t ZUL_Set_Fluids(const char* path);
int16_t ZUL_RefVersion(char** buffer_ref); /* *buffer_ref: 1000 bytes, or null */
int16_t ZUL_Revision(char** buffer_ref);
int16_t ZUL_Get_Mixture(int32_t, int32_t);
int16_t ZUL_tfreez(int32_t, int32_t);
int16_t ZUL_Mixture(int32_t, int32_t, int32_t);
TAVRIN_STATE(ZUL_h_V_v, T, v); TAVRIN_STATE(ZUL_p_V_v, T, v); TAVRIN_STATE(ZUL_s_V_v, T, v);
TAVRIN_STATE(ZUL_h_V, T, p); TAVRIN_STATE(ZUL_s_V, T, p);
TAVRIN_STATE(ZUL_cp, T, p); TAVRIN_STATE(ZUL_cv, T, p); TAVRIN_STATE(ZUL_Kappa, T, p);
TAVRIN_STATE(ZUL_VS, T, p); TAVRIN_STATE(ZUL_Visc_V, T, p); TAVRIN_STATE(ZUL_lambda_V, T, p);

#undef TAVRIN_LINE
#undef TAVRIN_STATE
#undef TAVRIN_FLASH
#undef TAVRIN_CONSTANT
#undef TAVRIN_TEXT

#ifdef __cplusplus
}
#endif

#endif /* TAVRIN32_H */
