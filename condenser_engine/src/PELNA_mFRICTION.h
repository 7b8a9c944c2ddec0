#pragma once
// Tube-side friction factors of single-phase flow, in the Fanning convention (a quarter of the Darcy
// factor): dp = 4 f (L / Di) rho w^2 / 2. Re is the Reynolds number on the root diameter. Each sets
// lngErr to 0, appends its range warnings and reports a run-time error under its own name with the
// result 0.
#include <string>

#include "vb/types.h"

namespace pelna {

// Smooth tube: 64/Re up to Re 2320 (Hagen-Poiseuille), Blasius 0.3164 Re^-0.25 up to 20000, and
// 0.0054 + 0.3964 Re^-0.3 above (Herrmann), each divided by 4.
double Get_FF_SMOOTH(double Re, vb::Long& lngErr, std::string& sErrMsg);

// Helically ribbed tube, direct fit of Webb, Narayanamurthy and Thors (2000, J. Heat Transfer 122):
// 0.108 Re^-0.283 Ns^0.221
// (e/Di)^0.785 alpha^0.78. Fitted for alpha 25..45 deg (W0025), e/Di 0.024..0.041 (W0026), Re from
// 5000 (W0027).
double Get_FF_RIPPLED_Webb6(double Re, double Ns, double e, double Di, double alpha, vb::Long& lngErr,
                            std::string& sErrMsg);

// Helically ribbed tube from the roughness-function correlation of the same authors, solved for the
// friction factor by fixed-point iteration from the direct fit, at most 101 steps (W0031 when the
// steps run out). Same ranges and warnings.
double Get_FF_RIPPLED_Webb9(double Re, double Ns, double e, double Di, double alpha, vb::Long& lngErr,
                            std::string& sErrMsg);

// Ribbed tube, the maker's power law 2.662 Re^-0.375 / 4, measured from Re 20000 (W0027).
double Get_FF_RIPPLED_CSL(double Re, vb::Long& lngErr, std::string& sErrMsg);

// Ribbed tube, the maker's cubic in ln Re: exp(-30.216294 + 6.566 l - 0.5398 l^2 + 0.014513 l^3).
double Get_FF_RIPPLED_C6(double Re, vb::Long& lngErr, std::string& sErrMsg);

}  // namespace pelna
