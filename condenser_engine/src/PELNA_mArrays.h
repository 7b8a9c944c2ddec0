#pragma once
// Slot numbers of the arrays the condenser engine exchanges with the program. The slot numbers are
// the interface: the program writes and reads these fixed positions of one-dimensional Single
// arrays with lower bound 0. Units are SI (degC, K, Pa, m, m2/m, m3/s, W, m2 K/W); a value not
// given or not computed is NotAvailable (-1E35).

namespace pelna {

// The rating input (duty, fluids, switches and the geometry of one model); at least 108 slots.
namespace CondRatingIn {
inline constexpr int BrineCode = 1;  // 9999: user-defined fluid, properties in slots 3-7
inline constexpr int BrineConc = 2;  // %
inline constexpr int UserFluidCp = 3;
inline constexpr int UserFluidConductivity = 4;
inline constexpr int UserFluidDensity = 5;
inline constexpr int UserFluidViscosity = 6;
inline constexpr int UserFluidFreezing = 7;
inline constexpr int RefCode = 8;
inline constexpr int Q = 11;  // required capacity, W
inline constexpr int wTi = 12;
inline constexpr int wTu = 13;
inline constexpr int wMV = 14;  // brine volume flow, m3/s
inline constexpr int FoulingInt = 15;
inline constexpr int rTdew = 20;
inline constexpr int rDTsuph = 21;
inline constexpr int rDTsubc = 22;
inline constexpr int FoulingExt = 23;
inline constexpr int FindTdew = 25;
inline constexpr int FlowArrangement = 26;  // 1 counter-current, 0 co-current
inline constexpr int ReusePhysProp = 27;
inline constexpr int FlagDPI = 28;
inline constexpr int FlagDPE = 29;
inline constexpr int FlagALFAI = 30;
inline constexpr int FlagALFAE = 31;
inline constexpr int FlagBell = 32;
inline constexpr int SuphTreated = 33;
inline constexpr int SubcTreated = 34;
inline constexpr int NPRef = 35;
inline constexpr int NPASSES = 36;
inline constexpr int NTUBES = 37;
inline constexpr int NTALIGNED = 38;
inline constexpr int LTUBE = 39;
inline constexpr int DLTUBE = 40;
inline constexpr int DIshell = 41;
inline constexpr int RefNozzleCfg = 42;
inline constexpr int FAreaBaffle = 43;
inline constexpr int BaffleNumber = 44;
inline constexpr int CONDUCTIVITY = 45;
inline constexpr int RefNozzleDistance = 46;
inline constexpr int refin = 47;
inline constexpr int refout = 48;
inline constexpr int BRINEIN = 49;
inline constexpr int BRINEOUT = 50;
inline constexpr int sRatio = 51;
inline constexpr int TubePitch = 52;
inline constexpr int TubeDisposition = 53;
inline constexpr int SextM = 55;
inline constexpr int DEbase = 56;
inline constexpr int DEtip = 57;
inline constexpr int FinHE = 58;
inline constexpr int FinThE = 59;
inline constexpr int Theta = 60;  // degrees
inline constexpr int FinPitch = 61;
inline constexpr int Gamma = 62;
inline constexpr int ExtSurfaceFlag = 63;
inline constexpr int SintM = 70;
inline constexpr int DIbase = 71;
inline constexpr int DItip = 72;
inline constexpr int NSTART = 73;
inline constexpr int FinHI = 74;
inline constexpr int Alfa = 75;  // degrees
inline constexpr int IntSurfaceFlag = 76;
inline constexpr int XTCoefficient = 81;
inline constexpr int FFenh = 82;
inline constexpr int Factor83 = 83;
inline constexpr int CorrFactorQ = 84;
inline constexpr int CorrFactorDP = 85;
inline constexpr int Flag86 = 86;
inline constexpr int HL1 = 91;
inline constexpr int NTLINE1 = 92;  // NTLINE1..NTLINE6: tubes of each horizontal line, lowest first
inline constexpr int NTLINE6 = 97;
inline constexpr int SeriesFactor1 = 101;
inline constexpr int SeriesFactor2 = 102;
inline constexpr int NTTxP1 = 105;  // NTTxP1..NTTxP4: tubes of each pass
inline constexpr int NTTxP2 = 106;
inline constexpr int NTTxP3 = 107;
inline constexpr int NTTxP4 = 108;
inline constexpr int kUpper = 108;
}  // namespace CondRatingIn

// The limits and tolerances of a rating; slots 0..21.
namespace CondRatingCheck {
inline constexpr int ReMin = 0;
inline constexpr int Vmin1 = 1;
inline constexpr int Vmin2 = 2;
inline constexpr int Vmax1 = 3;
inline constexpr int Vmax2 = 4;
inline constexpr int FoulingIntMin = 5;
inline constexpr int FoulingIntMax = 6;
inline constexpr int TdewMin = 7;
inline constexpr int TdewMax = 8;
inline constexpr int Pmax = 9;
inline constexpr int TvapInMax = 10;
inline constexpr int DTsubcMaxFactor = 11;
inline constexpr int TolTdew = 12;  // %
inline constexpr int TolwTu = 13;   // K
inline constexpr int TolWallT = 14;  // K
inline constexpr int PdesignReduction = 15;
inline constexpr int VnozMax1 = 16;
inline constexpr int VnozMax2 = 17;
inline constexpr int WMAX = 18;
inline constexpr int TtubeMax = 19;
inline constexpr int Reserved20 = 20;
inline constexpr int Check21 = 21;
inline constexpr int kUpper = 21;
}  // namespace CondRatingCheck

// The rating result; slots 1..201. Block A (11-76) is the rating at the entered dew temperature,
// block B (77-140) at the dew temperature found for the entered capacity: B slot k holds the
// quantity of A slot k - 66, except 88 and 94.
namespace CondRatingOut {
inline constexpr int kMatchOffset = 66;
inline constexpr int BrineCode = 1;
inline constexpr int BrineConc = 2;
inline constexpr int RefCode = 3;
inline constexpr int Q = 4;
inline constexpr int wMV = 5;
inline constexpr int wTi = 6;
inline constexpr int Sext = 7;
inline constexpr int rDTsuph = 8;
inline constexpr int rDTsubc = 9;
// Block A.
inline constexpr int Qsc = 11;
inline constexpr int Ksc = 12;
inline constexpr int rAlfaSc = 13;
inline constexpr int wAlfaSc = 14;
inline constexpr int DTMLsc = 15;
inline constexpr int wTzone = 16;
inline constexpr int HLiquid = 17;
inline constexpr int NTflooded = 18;
inline constexpr int Ssc = 19;
inline constexpr int Res20 = 20;  // liquid velocity of the subcooling zone, m/s
inline constexpr int wTuCalc = 22;
inline constexpr int wTmean = 23;
inline constexpr int DTMLcond = 24;
inline constexpr int TFactor = 25;
inline constexpr int Res26 = 26;  // temperature drop across the shell-side film, K
inline constexpr int Res27 = 27;  // temperature drop across the tube-side film, K
inline constexpr int wVelTube = 28;
inline constexpr int wREYtube = 29;
inline constexpr int FFtube = 30;
inline constexpr int wVelNozzleIn = 31;
inline constexpr int wReyNozzleIn = 32;
inline constexpr int wVelNozzleOut = 33;
inline constexpr int wReyNozzleOut = 34;
inline constexpr int wDPNozzleIn = 35;
inline constexpr int wDPNozzleOut = 36;
inline constexpr int wDPTubeDistributed = 37;
inline constexpr int wDPTubeConcentrated = 38;
inline constexpr int wDPBend = 39;
inline constexpr int wDPTot = 40;
inline constexpr int Res43 = 43;  // vapour inlet temperature
inline constexpr int rTdew = 44;
inline constexpr int rPcond = 45;
inline constexpr int Res46 = 46;  // bubble temperature
inline constexpr int Res47 = 47;  // refrigerant outlet pressure
inline constexpr int Res48 = 48;  // liquid outlet temperature
inline constexpr int rMFR = 49;
inline constexpr int rVelNozzleIn = 50;
inline constexpr int rReyNozzleIn = 51;
inline constexpr int rVelNozzleOut = 52;
inline constexpr int rReyNozzleOut = 53;
inline constexpr int rDPNozzleIn = 54;
inline constexpr int rDPNozzleOut = 55;
inline constexpr int rDPShell = 56;
inline constexpr int rDPTot = 57;
inline constexpr int rAlfa = 60;
inline constexpr int wAlfa = 61;
inline constexpr int Kcond = 62;
inline constexpr int Scon = 63;
inline constexpr int Qcond = 64;
inline constexpr int RBell = 65;
inline constexpr int Res66 = 66;  // row factor of the shell-side coefficient
inline constexpr int Qcalc = 67;
inline constexpr int Margin = 68;
inline constexpr int DTML = 69;
inline constexpr int K = 70;
inline constexpr int wCp = 71;
inline constexpr int wConductivity = 72;
inline constexpr int wDensity = 73;
inline constexpr int wViscosity = 74;
inline constexpr int wTfreeze = 75;
// Block B.
inline constexpr int QscMatch = 77;
inline constexpr int KscMatch = 78;
inline constexpr int rAlfaScMatch = 79;
inline constexpr int wAlfaScMatch = 80;
inline constexpr int DTMLscMatch = 81;
inline constexpr int wTzoneMatch = 82;
inline constexpr int HLiquidMatch = 83;
inline constexpr int NTfloodedMatch = 84;
inline constexpr int SscMatch = 85;
inline constexpr int Res20Match = 86;
inline constexpr int wTuCalcMatch = 88;  // the entered brine outlet, written during the input checks
inline constexpr int wTmeanMatch = 89;
inline constexpr int DTMLcondMatch = 90;
inline constexpr int TFactorMatch = 91;
inline constexpr int Res26Match = 92;
inline constexpr int Res27Match = 93;
inline constexpr int wVelTubeMatch = 94;  // the velocity of the velocity check, written during the input checks
inline constexpr int wREYtubeMatch = 95;
inline constexpr int FFtubeMatch = 96;
inline constexpr int wVelNozzleInMatch = 97;
inline constexpr int wReyNozzleInMatch = 98;
inline constexpr int wVelNozzleOutMatch = 99;
inline constexpr int wReyNozzleOutMatch = 100;
inline constexpr int wDPNozzleInMatch = 101;
inline constexpr int wDPNozzleOutMatch = 102;
inline constexpr int wDPTubeDistributedMatch = 103;
inline constexpr int wDPTubeConcentratedMatch = 104;
inline constexpr int wDPBendMatch = 105;
inline constexpr int wDPTotMatch = 106;
inline constexpr int Res43Match = 109;
inline constexpr int rTdewMatch = 110;
inline constexpr int rPcondMatch = 111;
inline constexpr int Res46Match = 112;
inline constexpr int Res47Match = 113;
inline constexpr int Res48Match = 114;
inline constexpr int rMFRMatch = 115;
inline constexpr int rVelNozzleInMatch = 116;
inline constexpr int rReyNozzleInMatch = 117;
inline constexpr int rVelNozzleOutMatch = 118;
inline constexpr int rReyNozzleOutMatch = 119;
inline constexpr int rDPNozzleInMatch = 120;
inline constexpr int rDPNozzleOutMatch = 121;
inline constexpr int rDPShellMatch = 122;
inline constexpr int rDPTotMatch = 123;
inline constexpr int rAlfaMatch = 126;
inline constexpr int wAlfaMatch = 127;
inline constexpr int KcondMatch = 128;
inline constexpr int SconMatch = 129;
inline constexpr int QcondMatch = 130;
inline constexpr int RBellMatch = 131;
inline constexpr int Res66Match = 132;
inline constexpr int QcalcMatch = 133;
inline constexpr int MarginMatch = 134;
inline constexpr int DTMLMatch = 135;
inline constexpr int KMatch = 136;
inline constexpr int wCpMatch = 137;
inline constexpr int wConductivityMatch = 138;
inline constexpr int wDensityMatch = 139;
inline constexpr int wViscosityMatch = 140;
// Switches and geometry as used.
inline constexpr int TFactorDTML = 141;
inline constexpr int FindTdew = 142;
inline constexpr int FlowArrangement = 143;
inline constexpr int ReusePhysProp = 144;
inline constexpr int FlagDPI = 145;
inline constexpr int FlagDPE = 146;
inline constexpr int Case147 = 147;
inline constexpr int FlagALFAI = 148;
inline constexpr int FlagALFAE = 149;
inline constexpr int FlagBell = 150;
inline constexpr int SubcTreated = 151;
inline constexpr int NPRef = 152;  // 152-168: input slots 35-51 in order
inline constexpr int NPASSES = 153;
inline constexpr int NTUBES = 154;
inline constexpr int NTALIGNED = 155;
inline constexpr int LTUBE = 156;
inline constexpr int DLTUBE = 157;
inline constexpr int InDIshell = 158;
inline constexpr int RefNozzleCfg = 159;
inline constexpr int FAreaBaffle = 160;
inline constexpr int BaffleNumber = 161;
inline constexpr int CONDUCTIVITY = 162;
inline constexpr int InRefNozzleDistance = 163;
inline constexpr int refin = 164;
inline constexpr int refout = 165;
inline constexpr int BRINEIN = 166;
inline constexpr int BRINEOUT = 167;
inline constexpr int sRatio = 168;
inline constexpr int HTubePitch = 169;
inline constexpr int TubeDisposition = 170;
inline constexpr int VTubePitch = 171;
inline constexpr int SextM = 172;  // 172-176: input slots 55-59
inline constexpr int DEbase = 173;
inline constexpr int DEtip = 174;
inline constexpr int FinHE = 175;
inline constexpr int FinThE = 176;
inline constexpr int ThetaRad = 177;
inline constexpr int FinPitch = 178;
inline constexpr int Gamma = 179;
inline constexpr int ExtSurfaceFlag = 180;
inline constexpr int InFoulingExt = 181;
inline constexpr int TubePitch = 182;
inline constexpr int SintM = 183;  // 183-189: input slots 70-76
inline constexpr int DIbase = 184;
inline constexpr int DItip = 185;
inline constexpr int NSTART = 186;
inline constexpr int FinHI = 187;
inline constexpr int Alfa = 188;
inline constexpr int IntSurfaceFlag = 189;
inline constexpr int InFoulingInt = 190;
inline constexpr int InXTCoefficient = 192;
inline constexpr int FFenh = 193;
inline constexpr int InFactor83 = 194;
inline constexpr int InCorrFactorQ = 195;
inline constexpr int InCorrFactorDP = 196;
inline constexpr int Reserved197 = 197;  // the desuperheater drivers echo Flag86 here
inline constexpr int wWMAX = 198;
inline constexpr int wWMIN = 199;
inline constexpr int Reserved200 = 200;
inline constexpr int Margin2 = 201;
inline constexpr int kUpper = 201;
}  // namespace CondRatingOut

// The property table of one condensing state (CalculateCondensingFluidProperties), slots 0..34.
namespace CondFluidPropRes {
inline constexpr int DTsubc = 0;
inline constexpr int DTsuph = 1;
inline constexpr int Pdew = 2;
inline constexpr int TemperatureGlide = 3;
inline constexpr int Tfreeze = 4;
inline constexpr int Hlv = 5;
inline constexpr int Sigma = 6;
// Four groups of six: temperature, enthalpy, density, specific heat, conductivity, viscosity.
inline constexpr int VapIn = 7;      // inlet vapour
inline constexpr int VapDew = 13;    // saturated vapour at the dew point
inline constexpr int LiqBubble = 19;  // saturated liquid at the bubble point
inline constexpr int LiqOut = 25;    // subcooled outlet liquid
inline constexpr int kTemperature = 0, kEnthalpy = 1, kDensity = 2, kSpecificHeat = 3, kConductivity = 4,
                     kViscosity = 5;
inline constexpr int TdewPmax = 31;
inline constexpr int MolarMass = 32;
inline constexpr int Code18Value = 33;
inline constexpr int CriticalPressure = 34;
inline constexpr int kUpper = 34;
}  // namespace CondFluidPropRes

// The secondary-fluid properties at one temperature (CalculateBrineProperties), slots 0..4.
namespace BrinePropRes {
inline constexpr int Density = 0;       // kg/m3
inline constexpr int SpecificHeat = 1;  // J/(kg K)
inline constexpr int Conductivity = 2;  // W/(m K)
inline constexpr int Viscosity = 3;     // Pa s
inline constexpr int Tfreeze = 4;       // degC
inline constexpr int kUpper = 4;
}  // namespace BrinePropRes

// The desuperheater rating input: the condenser's slots where they mean the same (fluids 1-8, duty
// 11-15, fouling 23, switches 26-31, geometry 35-86, tubes per pass 105-108) and these of its own.
namespace DesupRatingIn {
inline constexpr int rMFR = 19;  // refrigerant vapour mass flow, kg/s
inline constexpr int rTi = 20;   // vapour inlet temperature, degC
inline constexpr int rTu = 21;   // vapour outlet temperature, degC (first estimate of the NTU method)
inline constexpr int rPin = 22;  // refrigerant inlet pressure, Pa
inline constexpr int ConvTol1 = 99;   // NTU method: tolerance on the vapour outlet, K
inline constexpr int ConvTol2 = 100;  // NTU method: tolerance on the brine outlet, K
inline constexpr int kUpper = 108;
}  // namespace DesupRatingIn

// The desuperheater rating result; slots 1..200. Slots that mean what the condenser's slot of the
// same number means are taken from CondRatingOut.
namespace DesupRatingOut {
inline constexpr int rTi = 8;
inline constexpr int rMFR = 9;
inline constexpr int wTu = 10;  // entered brine outlet
inline constexpr int rTu = 11;  // entered vapour outlet
inline constexpr int rPin = 12;
inline constexpr int DTML = 22;
inline constexpr int wTmean = 23;
inline constexpr int DTeff = 24;
inline constexpr int TFactor = 25;
inline constexpr int DTshell = 26;
inline constexpr int DTtube = 27;
inline constexpr int wVelTube = 28;
inline constexpr int rTdew = 44;
inline constexpr int rPout = 47;
inline constexpr int rAlfa = 60;
inline constexpr int wAlfa = 61;
inline constexpr int K = 62;
inline constexpr int Result = 67;  // required surface (m2) by LMTD, calculated capacity (W) by NTU
inline constexpr int Margin = 68;  // %
inline constexpr int VapInCp = 77;  // 77-80: specific heat, conductivity, density, viscosity
inline constexpr int VapInH = 81;
inline constexpr int VapOutCp = 82;  // 82-85
inline constexpr int VapOutH = 86;
inline constexpr int rTuCalc = 100;
inline constexpr int wTuCalc = 101;
inline constexpr int Epsilon = 102;
inline constexpr int NTU = 103;
inline constexpr int Cmin = 104;
inline constexpr int Cmax = 105;
inline constexpr int CapacityRatio = 106;
inline constexpr int ConvTol1 = 110;
inline constexpr int ConvTol2 = 111;
inline constexpr int BaffleSpacing = 151;
inline constexpr int wWMAX = 199;
inline constexpr int wWMIN = 200;
inline constexpr int kUpper = 200;
}  // namespace DesupRatingOut

}  // namespace pelna
