// The product databases the build assembles: every saved query runs on both, the condenser
// queries return what the rating expects, and the sample catalogue is physically consistent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "db/db.h"

namespace {

namespace fs = std::filesystem;

struct Param {
  const char* name;
  db::ParamType type;
  com::Variant value;
};

db::ConnectionPtr OpenProductDatabase(const char* file) {
  auto cn = std::make_shared<db::Connection>();
  cn->Open(fs::path(TRELM_PROGRAM_DIR) / "data" / file);
  return cn;
}

db::Recordset RunQuery(const db::ConnectionPtr& cn, const std::string& query, const std::vector<Param>& params) {
  db::Command cmd(cn, query);
  for (const auto& p : params) cmd.Append({p.name, p.type, p.type == db::ParamType::Char ? 50 : 0, p.value});
  db::Recordset rs;
  rs.Open(cmd, db::CursorType::Keyset);
  return rs;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> v;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, '/')) v.push_back(std::stod(part));
  return v;
}

constexpr auto Text = db::ParamType::Char;
constexpr auto Single = db::ParamType::Single;
constexpr auto Int = db::ParamType::Integer;
constexpr auto Big = db::ParamType::BigInt;

class ProductDatabase : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { cn = OpenProductDatabase(GetParam()); }
  db::ConnectionPtr cn;
};

TEST_P(ProductDatabase, EverySavedQueryRuns) {
  const std::vector<std::pair<std::string, std::vector<Param>>> calls = {
      {"Get_Message", {{"[CODE?]", Text, "W0037"}}},
      {"GetPEDFluid1", {{"[Code?]", Big, vb::Long(48)}}},
      {"C_GetModels", {{"[CFG?]", Text, "2P"}, {"[SERIES?]", Text, "MJX"}}},
      {"C_CollectModelData",
       {{"[Model?]", Text, "%"}, {"[Series?]", Text, "MJX"}, {"[CFG?]", Text, "2P"}, {"[TubeMaterial?]", Text, "CU"}}},
      {"C_GetDataBrineDP",
       {{"[Model?]", Text, "%"}, {"[Series?]", Text, "MJX"}, {"[CFG?]", Text, "2P"}, {"[TubeMaterial?]", Text, "CU"}}},
      {"C_GetComboTubeMaterials", {{"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, vb::Single(-1)}}},
      {"C_CheckMarineSeries",
       {{"[Series?]", Text, "MJX"}, {"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, vb::Single(10001)}}},
      {"C_GetSeries", {{"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, vb::Single(-1)}, {"[TubeMaterial?]", Text, "CU"}}},
      {"C_GetTubeDescription", {{"[ID_TUBE?]", Int, vb::Integer(1)}, {"[TubeMaterial?]", Text, "CU"}}},
      {"C_GetRefNozzle", {{"[Series?]", Text, "MJX"}, {"[Model?]", Text, "MJX417-11"}}},
      {"C_GetMaxPressure", {{"[SERIES?]", Text, "MJX"}}},
      {"C_GetVelocityRange", {{"[ID_TUBE?]", Int, vb::Integer(1)}, {"[CFG?]", Text, "2P"}, {"[TubeMaterial?]", Text, "CU"}}},
      {"C_GetCorrectiveFactors_M", {{"[SERIES?]", Text, "MJX"}, {"[MODEL?]", Text, "MJX417-11"}}},
      {"C_GetCorrectiveFactors_T", {{"[SERIES?]", Text, "MJX"}, {"[MODEL?]", Text, "MJX417-11"}}},
      {"C_GetCorrectiveFactors_C", {{"[SERIES?]", Text, "MJX"}, {"[MODEL?]", Text, "MJX417-11"}}},
      {"E_GetSeries", {}},
      {"E_GetPossibleTubeMaterial", {{"[Series?]", Text, "FENWAX2"}}},
      {"E_GetComboModels",
       {{"[NC?]", Text, "%2%"}, {"[Series?]", Text, "FENWAX3"}, {"[TubeMaterial?]", Text, "Cu"}, {"[HP?]", Int, vb::Integer(1)}}},
      {"E_CollectModelData",
       {{"[Model?]", Text, "%"}, {"[NC?]", Text, "%%%"}, {"[Series?]", Text, "VQ"}, {"[TubeMaterial?]", Text, "Cu"},
        {"[HP?]", Int, vb::Integer(0)}}},
      {"E_GetChkValues", {{"[SERIES?]", Text, "QN"}}},
      {"E_GetCorrectiveFactors_E", {{"[SERIES?]", Text, "FENWAX3"}, {"[MODEL?]", Text, "FX327_-20"}}},
      {"E_GetCorrectiveFactors_C", {{"[SERIES?]", Text, "FENWAX3"}, {"[MODEL?]", Text, "FX327_-20"}}},
      {"E_GetSeriesCorrectiveFactors_E", {{"[SERIES?]", Text, "FENWAX3"}}},
      {"E_GetSeriesCorrectiveFactors_C", {{"[SERIES?]", Text, "FENWAX3"}}},
      {"E_GetCorrFactorsRef_E", {}},
      {"E_GetCorrFactorsRef_C", {}},
  };
  for (const auto& [name, params] : calls) {
    db::Recordset rs = RunQuery(cn, name, params);
    EXPECT_GT(rs.RecordCount(), 0) << name;
  }
}

TEST_P(ProductDatabase, CondenserQueriesAnswerAsTheRatingExpects) {
  auto collect = [&](const char* model, const char* series, const char* cfg, const char* tube) {
    return RunQuery(cn, "C_CollectModelData",
               {{"[Model?]", Text, model}, {"[Series?]", Text, series}, {"[CFG?]", Text, cfg}, {"[TubeMaterial?]", Text, tube}});
  };
  db::Recordset all = collect("%", "MJX", "2P", "CU");
  db::Recordset one = collect("mjx417-11", "mjx", "2p", "cu");  // the database ignores letter case
  ASSERT_EQ(one.RecordCount(), 1);
  one.MoveFirst();
  EXPECT_EQ(one.Field("Model").ToString(), "MJX417-11");
  EXPECT_GT(all.RecordCount(), 3);
  EXPECT_EQ(collect("MJX4%", "MJX", "2P", "CU").RecordCount(), 0) << "a model code is no pattern";

  auto marine = [&](const char* series, vb::Single brine) {
    return RunQuery(cn, "C_CheckMarineSeries",
               {{"[Series?]", Text, series}, {"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, brine}})
        .RecordCount();
  };
  EXPECT_EQ(marine("MJX", 10001), 1);
  EXPECT_EQ(marine("MJX", -1), 0);
  EXPECT_EQ(marine("TQ", 10001), 1);

  // Sea water is offered only tubes that resist it.
  db::Recordset materials =
      RunQuery(cn, "C_GetComboTubeMaterials", {{"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, vb::Single(10001)}});
  for (materials.MoveFirst(); !materials.Eof(); materials.MoveNext()) {
    const std::string m = materials.Field("TubeMaterial").ToString();
    EXPECT_TRUE(m == "CU/NI" || m == "TI") << m;
  }
  db::Recordset series = RunQuery(cn, "C_GetSeries",
                             {{"[CFG?]", Text, "2P"}, {"[BrineCode?]", Single, vb::Single(10001)}, {"[TubeMaterial?]", Text, "CU"}});
  EXPECT_EQ(series.RecordCount(), 0) << "no series offers copper for sea water";

  db::Recordset description =
      RunQuery(cn, "C_GetTubeDescription", {{"[ID_TUBE?]", Int, vb::Integer(99)}, {"[TubeMaterial?]", Text, "CU"}});
  EXPECT_EQ(description.RecordCount(), 0);
  db::Recordset unknown = RunQuery(cn, "C_GetMaxPressure", {{"[SERIES?]", Text, "XYZ"}});
  EXPECT_EQ(unknown.RecordCount(), 0);

  // The reference model of the correction factors holds a row for every refrigerant (ALL = 1)
  // in each family.
  for (const char* q : {"C_GetCorrectiveFactors_M", "C_GetCorrectiveFactors_T", "C_GetCorrectiveFactors_C"}) {
    db::Recordset rs = RunQuery(cn, q, {{"[SERIES?]", Text, "MJX"}, {"[MODEL?]", Text, "MJX417-6"}});
    bool hasAll = false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      hasAll = hasAll || rs.Field("ALL").ToLong() == 1;
      const double factor = rs.Field("Factor").ToDouble();
      EXPECT_GT(factor, 0.8);
      EXPECT_LT(factor, 1.2);
    }
    EXPECT_TRUE(hasAll) << q;
  }
}

// Geometry, flows and volumes of every model agree with each other and with the tube and velocity
// tables: a catalogue the engine can rate.
TEST_P(ProductDatabase, CatalogueIsPhysicallyConsistent) {
  db::Recordset st;
  st.OpenTable(cn, "C_SERIES_TUBES");
  int checked = 0;
  for (; !st.Eof(); st.MoveNext()) {
    const std::string series = st.Field("SERIES").ToString(), tube = st.Field("TubeMaterial").ToString();
    for (const char* cfg : {"1P", "2P", "4P"}) {
      db::Recordset m = RunQuery(cn, "C_CollectModelData",
                            {{"[Model?]", Text, "%"}, {"[Series?]", Text, series}, {"[CFG?]", Text, cfg},
                             {"[TubeMaterial?]", Text, tube}});
      for (; !m.Eof(); m.MoveNext()) {
        const std::string id = series + " " + m.Field("Model").ToString() + " " + cfg + " " + tube;
        const auto f = [&](const char* name) { return m.Field(name).ToDouble(); };
        const double ntubes = f("NTUBES"), passes = f("NPASSES");
        EXPECT_EQ(passes, cfg[0] - '0') << id;
        const std::vector<double> perPass = Numbers(m.Field("NTTxP").ToString());
        EXPECT_EQ(perPass.size(), static_cast<size_t>(passes)) << id;
        EXPECT_EQ(std::accumulate(perPass.begin(), perPass.end(), 0.0), ntubes) << id;
        const double dishell = f("DEXT") - 2 * f("Thickness");
        // The bundle (triangular pitch, about 0.866 p^2 per tube) fits in the shell.
        EXPECT_LT(ntubes * 0.866 * f("TubePitch") * f("TubePitch"), 0.785 * dishell * dishell) << id;
        EXPECT_GT(f("TubePitch"), f("DEtip")) << id;
        if (f("ExtSurfaceFlag") != 0) {
          EXPECT_GT(f("DEtip"), f("DEbase")) << id;
          EXPECT_GT(f("SextM"), 3.14159 * f("DEbase")) << id << ": a low-fin tube has more surface than its root";
        } else {
          // A plain tube: one outside diameter and the surface of its circumference.
          EXPECT_EQ(f("DEtip"), f("DEbase")) << id;
          EXPECT_NEAR(f("SextM"), 3.14159265 * f("DEbase"), 1e-4) << id;
        }
        EXPECT_GT(f("DEbase"), f("DIbase")) << id;
        EXPECT_GE(f("DIbase"), f("DItip")) << id;
        EXPECT_GE(f("SintM"), 3.14159 * f("DIbase") * 0.999) << id;
        const std::vector<double> lines = Numbers(m.Field("NTLINE").ToString());
        EXPECT_LE(lines.size(), 6u) << id;
        EXPECT_LT(std::accumulate(lines.begin(), lines.end(), 0.0), ntubes) << id;
        EXPECT_GT(f("HL1"), f("DEtip") / 2) << id;
        EXPECT_LT(f("HL1"), dishell / 2) << id;
        EXPECT_LT(f("DLTUBE"), f("LTUBE") / 10) << id;
        // The overall length in mm: the tubes and the two water boxes.
        EXPECT_GT(f("Length"), 1000 * f("LTUBE")) << id;
        EXPECT_LT(f("Length"), 1000 * f("LTUBE") + 600) << id;
        for (const char* nozzle : {"refin", "refout", "BRINEIN", "BRINEOUT"}) EXPECT_LT(f(nozzle), dishell) << id;
        // The water nozzles open into water-box compartments of the shell's bore over the passes:
        // sRatio is that area ratio, inside the range of the expansion-loss table (0.1 to 0.6).
        EXPECT_NEAR(f("sRatio"), f("BRINEIN") * f("BRINEIN") * passes / (dishell * dishell), 0.0006) << id;
        EXPECT_GE(f("sRatio"), 0.1) << id;
        EXPECT_LE(f("sRatio"), 0.6) << id;
        EXPECT_GT(f("refin"), f("refout")) << id << ": the vapour nozzle is the larger";
        EXPECT_GT(f("VolumeR"), 0) << id;
        EXPECT_GT(f("VolumeB"), 0) << id;
        EXPECT_LT(f("ReserveR"), f("VolumeR")) << id;
        EXPECT_EQ(f("TubeDisposition"), 1) << id;
        // The maximum water flow of the model keeps every tube it is offered with below its upper
        // velocity limit, and lies well above the lower one.
        db::Recordset v = RunQuery(cn, "C_GetVelocityRange",
                              {{"[ID_TUBE?]", Int, vb::Integer(m.Field("ID_TUBE").ToInteger())}, {"[CFG?]", Text, cfg},
                               {"[TubeMaterial?]", Text, tube}});
        ASSERT_EQ(v.RecordCount(), 1) << id;
        v.MoveFirst();
        const double area = 3.14159265 / 4 * f("DIbase") * f("DIbase");
        const double vAtWmax = f("WMAX") / 3600 / (perPass[0] * area);
        EXPECT_LE(vAtWmax, v.Field("Vmax2").ToDouble() * 1.02) << id;
        EXPECT_GE(vAtWmax, 2 * v.Field("Vmin2").ToDouble()) << id;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 30);
}

TEST_P(ProductDatabase, DefaultCopiesMatchTheEditedTables) {
  for (const auto& [table, columns, order] :
       std::vector<std::tuple<std::string, std::vector<std::string>, std::vector<std::string>>>{
           {"C_VELOCITY_RANGE", {"CFG", "ID_TUBE", "Vmin1", "Vmin2", "Vmax1", "Vmax2", "TubeMaterial"},
            {"CFG", "ID_TUBE", "TubeMaterial"}},
           {"C_PMAX", {"SERIES", "DESIGNPRESSURE"}, {"SERIES"}}}) {
    db::Recordset a, b;
    a.OpenTable(cn, table, columns, order);
    b.OpenTable(cn, table + "_DEFAULT", columns, order);
    ASSERT_EQ(a.RecordCount(), b.RecordCount()) << table;
    for (a.MoveFirst(), b.MoveFirst(); !a.Eof(); a.MoveNext(), b.MoveNext())
      for (int i = 0; i < a.FieldCount(); ++i) EXPECT_EQ(a.Field(i).ToString(), b.Field(i).ToString()) << table;
  }
  // Design pressures in bar(g) that condensing refrigerants need and shells can carry.
  db::Recordset p;
  p.OpenTable(cn, "C_PMAX");
  for (p.MoveFirst(); !p.Eof(); p.MoveNext()) {
    EXPECT_GT(p.Field("DESIGNPRESSURE").ToDouble(), 15);
    EXPECT_GT(p.Field("HIGHPRESSURE").ToDouble(), p.Field("DESIGNPRESSURE").ToDouble());
    EXPECT_GT(p.Field("HIGHTEMP_TEMP_SHELL").ToDouble(), p.Field("DESIGNTEMP_SHELL").ToDouble());
  }
}

// The evaporator model queries: the series order the evaporator form relies on, the circuit pattern,
// the heat-pump selection and the model name that is no pattern.
TEST_P(ProductDatabase, EvaporatorQueriesAnswerAsTheRatingExpects) {
  db::Recordset series = RunQuery(cn, "E_GetSeries", {});
  std::vector<std::string> names;
  for (; !series.Eof(); series.MoveNext()) names.push_back(series.Field("Series").ToString());
  EXPECT_EQ(names, (std::vector<std::string>{"VQ", "ZEPHALOR", "FENWAX3", "FENWAX-E", "FENWAX2", "QN"}));

  auto collect = [&](const char* model, const char* nc, const char* series, const char* tube, int hp) {
    return RunQuery(cn, "E_CollectModelData",
                    {{"[Model?]", Text, model}, {"[NC?]", Text, nc}, {"[Series?]", Text, series},
                     {"[TubeMaterial?]", Text, tube}, {"[HP?]", Int, vb::Integer(hp)}});
  };
  struct Case {
    const char *model, *nc, *series, *tube;
    int hp, rows;
  };
  const Case cases[] = {
      {"%", "%%%", "FENWAX3", "Cu", 0, 7},        // every model, whatever its circuits
      {"%", "%%%", "FENWAX3", "Cu", 1, 4},        // only those offered as heat-pump condensers
      {"%", "%3%", "FENWAX3", "Cu", 0, 2},        // built with 3 circuits
      {"%", "%4%", "FENWAX3", "cu", 0, 3},        // letter case of the material ignored
      {"%", "%%%", "FENWAX2", "CS", 1, 0},        // FENWAX2 has no heat-pump model
      {"%", "%%%", "FENWAX2", "StS", 0, 5},       // stainless tubes
      {"fx227_-24", "%%%", "FENWAX2", "CS", 0, 1},
      {"FX227x-24", "%%%", "FENWAX2", "CS", 0, 0},  // "_" in a model name is no wildcard
      {"FX2%", "%%%", "FENWAX2", "CS", 0, 0},        // nor is "%" inside a name
      {"%", "%%%", "ZEPHALOR", "CS", 0, 0},          // ZEPHALOR is built with copper only
  };
  for (const Case& c : cases)
    EXPECT_EQ(collect(c.model, c.nc, c.series, c.tube, c.hp).RecordCount(), c.rows)
        << c.model << " " << c.nc << " " << c.series << " " << c.tube << " HP " << c.hp;

  // Rows by shell diameter, then model.
  db::Recordset vq = collect("%", "%%%", "VQ", "Cu", 0);
  double lastDext = 0;
  std::string lastModel;
  for (; !vq.Eof(); vq.MoveNext()) {
    const double dext = vq.Field("DEXT").ToDouble();
    const std::string model = vq.Field("Model").ToString();
    EXPECT_TRUE(dext > lastDext || (dext == lastDext && model > lastModel)) << model;
    lastDext = dext;
    lastModel = model;
  }

  // The series check values exist for the single-pass series only.
  EXPECT_EQ(RunQuery(cn, "E_GetChkValues", {{"[SERIES?]", Text, "zephalor"}}).RecordCount(), 1);
  EXPECT_EQ(RunQuery(cn, "E_GetChkValues", {{"[SERIES?]", Text, "VQ"}}).RecordCount(), 0);
}

// Every evaporator model is one a maker could build and the rating can read: shell, bundle,
// baffles, nozzles and volumes agree; its standard circuits are among those it is built with;
// every correction row names refrigerant codes.
TEST_P(ProductDatabase, EvaporatorCatalogueIsPhysicallyConsistent) {
  db::Recordset m;
  m.OpenTable(cn, "E_Models");
  int models = 0;
  for (; !m.Eof(); m.MoveNext(), ++models) {
    const std::string id = m.Field("Series").ToString() + " " + m.Field("Model").ToString() + " " +
                           m.Field("TubeMaterial").ToString();
    const auto f = [&](const char* name) { return m.Field(name).ToDouble(); };
    const std::string model = m.Field("Model").ToString();
    EXPECT_EQ(std::count(model.begin(), model.end(), '_'), 1) << id;
    EXPECT_NEAR(f("DINT"), f("DEXT") - 2 * f("Thickness"), 1e-6) << id;
    EXPECT_GE(f("DEXT"), 0.168 - 1e-9) << id;
    EXPECT_LE(f("DEXT"), 0.508 + 1e-9) << id;
    const double dout = f("DEend"), pitch = f("TubePitch"), nt = f("NT");
    EXPECT_NEAR(f("SextM"), M_PI * dout, 1e-4) << id;
    EXPECT_GT(pitch / dout, 1.25) << id;
    EXPECT_LT(pitch / dout, 1.4) << id;
    // The tubes fit the tube plate inside the outer tube limit, which lies inside the baffles.
    EXPECT_LT(nt * 0.866 * pitch * pitch, M_PI / 4 * std::pow(f("DOTL") - dout, 2)) << id;
    EXPECT_LT(f("DOTL"), f("DBAFFLE")) << id;
    EXPECT_LT(f("DBAFFLE"), f("DINT")) << id;
    EXPECT_LE(f("DINT") - f("DBAFFLE"), 0.006) << id;
    EXPECT_GT(f("DHOLE"), dout) << id;
    EXPECT_LE(f("DHOLE") - dout, 0.001) << id;
    // Passes and circuits divide the tubes.
    const double passes = f("NPRef"), circuits = f("NCREF");
    EXPECT_EQ(std::fmod(nt, passes * circuits), 0.0) << id;
    if (f("UTUBE") == 1) { EXPECT_EQ(std::fmod(passes, 2.0), 0.0) << id; }
    const std::vector<double> built = Numbers(m.Field("Circuits").ToString());
    EXPECT_NE(std::find(built.begin(), built.end(), circuits), built.end()) << id;
    // Inside surface: a plain bore or microfins that narrow it.
    EXPECT_NEAR(f("DItip"), f("DIbase") - 2 * f("FinHI"), 1e-6) << id;
    EXPECT_GE(f("SintM"), M_PI * f("DIbase") - 1e-5) << id;
    EXPECT_LT(f("DIbase"), dout) << id;
    if (f("IntSurfaceFlag") == 1) {
      EXPECT_GE(f("FinHI"), 0.00015) << id;
      EXPECT_LE(f("FinHI"), 0.0002) << id;
      EXPECT_NEAR(f("AlfaI"), 18, 3) << id;
      // The apex angle of the fins in radians, as the tube-side coefficient takes its sine and
      // cosine (about 40 degrees).
      EXPECT_GT(f("ThetaI"), 0.5) << id;
      EXPECT_LT(f("ThetaI"), 1.0) << id;
    }
    // Segmental baffles: window 20 to 35 % of the shell, spacing 0.3 to 1 shell diameter, the
    // spacings making the tube length.
    EXPECT_GE(f("HW") / f("DINT"), 0.2) << id;
    EXPECT_LE(f("HW") / f("DINT"), 0.35) << id;
    EXPECT_GE(f("L1") / f("DINT"), 0.3) << id;
    EXPECT_LE(f("L1") / f("DINT"), 1.0) << id;
    EXPECT_NEAR((f("NBAFFLE") + 1) * f("L1"), f("LT"), 0.01) << id;
    EXPECT_GT(f("NTW"), 0) << id;
    EXPECT_LT(f("NTW"), nt / 2) << id;
    // Water nozzles below 3 m/s at the largest flow.
    EXPECT_LT(f("WMAX") / 3600 / (M_PI / 4 * f("BRINEIN") * f("BRINEIN")), 3.0) << id;
    EXPECT_LT(f("refin"), f("refout")) << id;
    // Volumes of the tubes and of the shell around them, and an overall length beyond the tubes.
    const double tubes = nt * M_PI / 4 * std::pow(f("DIend"), 2) * f("LT") * 1000;
    const double shell = (M_PI / 4 * f("DINT") * f("DINT") - nt * M_PI / 4 * dout * dout) * f("LT") * 1000;
    EXPECT_NEAR(f("VREF") / tubes, 1.1, 0.05) << id;
    EXPECT_NEAR(f("VH2O") / shell, 1.0, 0.05) << id;
    EXPECT_GT(f("Length"), f("LT") * 1000) << id;
    EXPECT_LE(f("PSMAX"), f("PSMAXHP")) << id;
    // Steel tubes for ammonia: the 10 mm plain tube the baffle-hole rule assumes.
    const std::string tube = m.Field("TubeMaterial").ToString();
    if (tube != "Cu") {
      EXPECT_NEAR(dout, 0.010, 1e-9) << id;
      EXPECT_NEAR(f("DHOLE"), 0.0102, 1e-9) << id;
      EXPECT_EQ(f("IntSurfaceFlag"), 0) << id;
    }
  }
  EXPECT_GE(models, 30);

  for (const char* table : {"E_CORRECTIVE_FACTORS_E", "E_CORRECTIVE_FACTORS_C", "E_CORR_FACTORS_REF_E",
                            "E_CORR_FACTORS_REF_C"}) {
    db::Recordset c;
    c.OpenTable(cn, table);
    int general = 0;
    for (; !c.Eof(); c.MoveNext()) {
      const std::string refcode = c.Field("REFCODE").ToString();
      EXPECT_NO_THROW(Numbers(refcode)) << table << " " << refcode;
      general += c.Field("ALL").ToDouble() == 1;
    }
    EXPECT_GT(general, 0) << table;
  }
}

INSTANTIATE_TEST_SUITE_P(BothVersions, ProductDatabase, ::testing::Values("stgen.db", "stgena.db"));

TEST(ProductDatabaseVersions, AsmeCatalogueCarriesItsApprovals) {
  auto ce = OpenProductDatabase("stgen.db"), asme = OpenProductDatabase("stgena.db");
  auto approvals = [](const db::ConnectionPtr& cn, const char* table) {
    db::Recordset rs;
    rs.OpenTable(cn, table, {"ASME"});
    int stamped = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) stamped += rs.Field(0).ToString() != "NA";
    return stamped;
  };
  for (const char* table : {"C_Models", "E_Models"}) {
    EXPECT_EQ(approvals(ce, table), 0) << table;
    EXPECT_GT(approvals(asme, table), 0) << table;
  }
}

}  // namespace
