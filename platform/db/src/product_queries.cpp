// The saved queries of the product database. Each statement reads the tables of
// data/database/schema.sql; parameters are bound by name (":NAME"), never pasted into the text.
// Text comparisons ignore letter case (the text columns are declared COLLATE NOCASE, and the
// comparisons below say so again where a parameter stands on the left).
#include "product_queries.h"

namespace db {

namespace {

// The columns of one condenser model record: the model row, the tube it is built with and the
// tube material. The rating reads them by name.
constexpr const char* kCondenserModelColumns = R"(
  m.Series, m.Model, m.CFG, m.NPRef, m.NPASSES, m.NTUBES, m.NTALIGNED, m.LTUBE, m.DLTUBE, m.DEXT, m.Thickness,
  m.RefNozzleCfg, m.FAreaBaffle, m.FAreaBaffleM, m.BaffleNumber, m.DistanceROP, m.DistanceRIP,
  m.refin, m.refout, m.REFIN_String, m.REFOUT_String, m.BRINEIN, m.BRINEOUT, m.BRINEIN_String, m.BRINEOUT_String,
  m.sRatio, m.TubePitch, m.TubeDisposition, m.HL1, m.NTLINE, m.NTTxP,
  m.FlagDPE, m.FlagALFAE, m.FlagBell, m.ID_STD, m.CorrDP, m.CommCorrDP, m.WMAX,
  m.VolumeR, m.VolumeB, m.ReserveR, m.Length, m.ASME,
  t.ID_TUBE, t.TubeMaterial, t.CONDUCTIVITY, t.SextM, t.DEbase, t.DEtip, t.FinHE, t.FinThE, t.Theta, t.FinPitch,
  t.Gamma, t.ExtSurfaceFlag, t.SintM, t.DIbase, t.DItip, t.NSTART, t.FinHI, t.Alfa, t.IntSurfaceFlag, t.FFenh,
  t.FlagDPI, t.FlagALFAI)";

// The models of a series in one configuration with one tube material; "%" as model selects every
// model of the series, any other text exactly that model (no pattern matching).
std::string CondenserModelQuery() {
  return std::string("SELECT") + kCondenserModelColumns + R"(
FROM C_Models AS m
JOIN C_SERIES_TUBES AS st ON st.SERIES = m.Series COLLATE NOCASE
JOIN C_TUBES AS t ON t.ID_TUBE = st.ID_TUBE AND t.TubeMaterial = st.TubeMaterial COLLATE NOCASE
WHERE m.Series = :SERIES COLLATE NOCASE
  AND m.CFG = :CFG COLLATE NOCASE
  AND t.TubeMaterial = :TUBEMATERIAL COLLATE NOCASE
  AND (:MODEL = '%' OR m.Model = :MODEL COLLATE NOCASE)
ORDER BY m.Series, t.ID_TUBE, m.DEXT, m."Index";)";
}

// A tube is offered for sea water only when its material resists it (C_TUBES.SeaWater = 1); the
// code -1 stands for every other secondary fluid.
constexpr const char* kBrineFilter = "(:BRINECODE <> 10001 OR t.SeaWater = 1)";

std::string CorrectionQuery(const char* family) {
  return std::string(R"(SELECT REFCODE, "ALL", Factor FROM C_CORRECTIVE_FACTORS
WHERE Family = ')") + family + R"(' AND SERIES = :SERIES COLLATE NOCASE AND MODEL = :MODEL COLLATE NOCASE
ORDER BY "ALL", RowOrder;)";
}

// The correction factors of every model of a series in one configuration family, each model's rows
// in the order of CorrectionQuery.
std::string SeriesCorrectionQuery(const char* family) {
  return std::string(R"(SELECT MODEL, REFCODE, "ALL", Factor FROM C_CORRECTIVE_FACTORS
WHERE Family = ')") + family + R"(' AND SERIES = :SERIES COLLATE NOCASE
ORDER BY "ALL", RowOrder;)";
}

// The evaporator models of a series with one tube material. [NC?] arrives as "%n%" and is matched
// with LIKE against the circuits the model is built with; [HP?] 1 keeps the models also offered as
// heat-pump condensers, 0 every model.
constexpr const char* kEvaporatorModelFilter = R"(
WHERE m.Series = :SERIES COLLATE NOCASE
  AND m.TubeMaterial = :TUBEMATERIAL COLLATE NOCASE
  AND m.Circuits LIKE :NC
  AND (:HP = 0 OR m.HeatPump = 1))";

std::string EvaporatorCorrectionQuery(const char* table) {
  return std::string(R"(SELECT REFCODE, "ALL", Factor, Comm_CF FROM )") + table +
         R"( WHERE SERIES = :SERIES COLLATE NOCASE AND MODEL = :MODEL COLLATE NOCASE ORDER BY RowOrder;)";
}

// The same rows for every model of a series, read once per rating run.
std::string EvaporatorSeriesCorrectionQuery(const char* table) {
  return std::string(R"(SELECT MODEL, REFCODE, "ALL", Factor, Comm_CF FROM )") + table +
         R"( WHERE SERIES = :SERIES COLLATE NOCASE ORDER BY RowOrder;)";
}

std::string EvaporatorRefCorrectionQuery(const char* table) {
  return std::string(R"(SELECT REFCODE, "ALL", Factor FROM )") + table + " ORDER BY RowOrder;";
}

}  // namespace

std::vector<SavedQuery> ProductQueries() {
  std::vector<SavedQuery> q;

  // The text of one message code.
  q.push_back({"Get_Message", "SELECT Message FROM Messages WHERE Code = :CODE COLLATE NOCASE;", {"[CODE?]"}});
  q.push_back({"Get_AllMessages", "SELECT Code, Message FROM Messages;", {}});

  // A row when the fluid belongs to group 1 of the Pressure Equipment Directive (flammable or toxic).
  q.push_back({"GetPEDFluid1", "SELECT Code, Name FROM PED_FLUIDS WHERE Code = :CODE AND PEDGroup = 1;", {"[Code?]"}});

  q.push_back({"C_GetModels", R"(SELECT DISTINCT Model AS MODEL FROM C_Models
WHERE CFG = :CFG COLLATE NOCASE AND Series = :SERIES COLLATE NOCASE ORDER BY DEXT, Model;)",
               {"[CFG?]", "[SERIES?]"}});

  q.push_back({"C_CollectModelData", CondenserModelQuery(), {"[Model?]", "[Series?]", "[CFG?]", "[TubeMaterial?]"}});
  q.push_back({"C_GetDataBrineDP", CondenserModelQuery(), {"[Model?]", "[Series?]", "[CFG?]", "[TubeMaterial?]"}});

  q.push_back({"C_GetComboTubeMaterials", std::string(R"(SELECT DISTINCT t.TubeMaterial AS TubeMaterial FROM C_TUBES AS t
JOIN C_SERIES_TUBES AS st ON st.ID_TUBE = t.ID_TUBE AND st.TubeMaterial = t.TubeMaterial COLLATE NOCASE
WHERE EXISTS (SELECT 1 FROM C_Models AS m WHERE m.Series = st.SERIES COLLATE NOCASE AND m.CFG = :CFG COLLATE NOCASE)
  AND )") + kBrineFilter + " ORDER BY t.TubeMaterial;",
               {"[CFG?]", "[BrineCode?]"}});

  q.push_back({"C_CheckMarineSeries", std::string(R"(SELECT DISTINCT st.SERIES AS SERIES FROM C_SERIES_TUBES AS st
JOIN C_TUBES AS t ON t.ID_TUBE = st.ID_TUBE AND t.TubeMaterial = st.TubeMaterial COLLATE NOCASE
WHERE st.SERIES = :SERIES COLLATE NOCASE
  AND EXISTS (SELECT 1 FROM C_Models AS m WHERE m.Series = st.SERIES COLLATE NOCASE AND m.CFG = :CFG COLLATE NOCASE)
  AND :BRINECODE = 10001 AND )") + kBrineFilter + ";",
               {"[Series?]", "[CFG?]", "[BrineCode?]"}});

  q.push_back({"C_GetSeries", std::string(R"(SELECT s.SERIES AS SERIES, s.QRANGE AS QRANGE FROM C_SERIES AS s
WHERE EXISTS (SELECT 1 FROM C_Models AS m WHERE m.Series = s.SERIES COLLATE NOCASE AND m.CFG = :CFG COLLATE NOCASE)
  AND EXISTS (SELECT 1 FROM C_SERIES_TUBES AS st
              JOIN C_TUBES AS t ON t.ID_TUBE = st.ID_TUBE AND t.TubeMaterial = st.TubeMaterial COLLATE NOCASE
              WHERE st.SERIES = s.SERIES COLLATE NOCASE AND t.TubeMaterial = :TUBEMATERIAL COLLATE NOCASE
                AND )") + kBrineFilter + R"()
ORDER BY s.SortOrder, s.SERIES;)",
               {"[CFG?]", "[BrineCode?]", "[TubeMaterial?]"}});

  q.push_back({"C_GetTubeDescription", R"(SELECT TubeDescription, TubeMaterial, de FROM C_TUBES
WHERE ID_TUBE = :ID_TUBE AND TubeMaterial = :TUBEMATERIAL COLLATE NOCASE;)",
               {"[ID_TUBE?]", "[TubeMaterial?]"}});

  q.push_back({"C_GetRefNozzle", R"(SELECT refin, refout, RefNozzleCfg FROM C_Models
WHERE Series = :SERIES COLLATE NOCASE AND Model = :MODEL COLLATE NOCASE ORDER BY "Index";)",
               {"[Series?]", "[Model?]"}});

  q.push_back({"C_GetMaxPressure", R"(SELECT DESIGNPRESSURE, DESIGNTEMP_SHELL, DESIGNTEMP_TUBES, HIGHPRESSURE,
  HIGHTEMP_PRESSURE, HIGHTEMP_TEMP_SHELL, HIGHTEMP_TEMP_TUBES FROM C_PMAX WHERE SERIES = :SERIES COLLATE NOCASE;)",
               {"[SERIES?]"}});

  q.push_back({"C_GetVelocityRange", R"(SELECT Vmin1, Vmin2, Vmax1, Vmax2 FROM C_VELOCITY_RANGE
WHERE ID_TUBE = :ID_TUBE AND CFG = :CFG COLLATE NOCASE AND TubeMaterial = :TUBEMATERIAL COLLATE NOCASE;)",
               {"[ID_TUBE?]", "[CFG?]", "[TubeMaterial?]"}});

  q.push_back({"C_GetCorrectiveFactors_M", CorrectionQuery("M"), {"[SERIES?]", "[MODEL?]"}});
  q.push_back({"C_GetCorrectiveFactors_T", CorrectionQuery("T"), {"[SERIES?]", "[MODEL?]"}});
  q.push_back({"C_GetCorrectiveFactors_C", CorrectionQuery("C"), {"[SERIES?]", "[MODEL?]"}});
  // The same rows for every model of a series, read once per selection run.
  q.push_back({"C_GetSeriesCorrectiveFactors_M", SeriesCorrectionQuery("M"), {"[SERIES?]"}});
  q.push_back({"C_GetSeriesCorrectiveFactors_T", SeriesCorrectionQuery("T"), {"[SERIES?]"}});
  q.push_back({"C_GetSeriesCorrectiveFactors_C", SeriesCorrectionQuery("C"), {"[SERIES?]"}});
  // The evaporator series, in the order of the series list.
  q.push_back({"E_GetSeries", "SELECT SERIES AS Series FROM E_SERIES ORDER BY SortOrder;", {}});
  q.push_back({"E_GetPossibleTubeMaterial", R"(SELECT DISTINCT TubeMaterial FROM E_Models
WHERE Series = :SERIES COLLATE NOCASE ORDER BY TubeMaterial;)",
               {"[Series?]"}});
  q.push_back({"E_GetComboModels",
               std::string("SELECT m.Model AS MODEL FROM E_Models AS m") + kEvaporatorModelFilter +
                   " ORDER BY m.DEXT, m.Model;",
               {"[NC?]", "[Series?]", "[TubeMaterial?]", "[HP?]"}});
  // "%" as model selects every model, any other text exactly that model (an "_" is no wildcard).
  q.push_back({"E_CollectModelData",
               std::string("SELECT m.* FROM E_Models AS m") + kEvaporatorModelFilter +
                   "\n  AND (:MODEL = '%' OR m.Model = :MODEL COLLATE NOCASE)\nORDER BY m.DEXT, m.Model;",
               {"[Model?]", "[NC?]", "[Series?]", "[TubeMaterial?]", "[HP?]"}});
  q.push_back({"E_GetChkValues", "SELECT DtSupe_SF, OutWApprMin FROM E_CHK_VALUES WHERE SERIES = :SERIES COLLATE NOCASE;",
               {"[SERIES?]"}});
  q.push_back({"E_GetCorrectiveFactors_E", EvaporatorCorrectionQuery("E_CORRECTIVE_FACTORS_E"), {"[SERIES?]", "[MODEL?]"}});
  q.push_back({"E_GetCorrectiveFactors_C", EvaporatorCorrectionQuery("E_CORRECTIVE_FACTORS_C"), {"[SERIES?]", "[MODEL?]"}});
  q.push_back({"E_GetSeriesCorrectiveFactors_E", EvaporatorSeriesCorrectionQuery("E_CORRECTIVE_FACTORS_E"), {"[SERIES?]"}});
  q.push_back({"E_GetSeriesCorrectiveFactors_C", EvaporatorSeriesCorrectionQuery("E_CORRECTIVE_FACTORS_C"), {"[SERIES?]"}});
  q.push_back({"E_GetCorrFactorsRef_E", EvaporatorRefCorrectionQuery("E_CORR_FACTORS_REF_E"), {}});
  q.push_back({"E_GetCorrFactorsRef_C", EvaporatorRefCorrectionQuery("E_CORR_FACTORS_REF_C"), {}});
  return q;
}

}  // namespace db
