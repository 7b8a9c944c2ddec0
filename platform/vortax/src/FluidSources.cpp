#include "vortax/FluidSources.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "vb/convert.h"

namespace vortax {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error(what); }

double ToNumber(const std::string& s, const std::string& where) {
  const std::optional<double> v = vb::ReadPointNumber(s);
  if (!v) Bad("not a number: \"" + s + "\" in " + where);
  return *v;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A value of the comment line "# key=value key=value ...".
double CommentValue(const SourceTable& t, const std::string& key) {
  for (const std::string& c : t.comments) {
    const auto at = c.find(key + "=");
    if (at == std::string::npos) continue;
    const auto start = at + key.size() + 1;
    const auto end = c.find_first_of(" \t", start);
    return ToNumber(c.substr(start, end == std::string::npos ? std::string::npos : end - start), key);
  }
  Bad("missing " + key);
}

}  // namespace

int SourceTable::Column(const std::string& name) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return static_cast<int>(i);
  return -1;
}

double SourceTable::Number(size_t row, int column) const {
  if (column < 0 || row >= rows.size() || static_cast<size_t>(column) >= rows[row].size())
    Bad("missing value in row " + std::to_string(row + 1));
  return ToNumber(rows[row][static_cast<size_t>(column)], "row " + std::to_string(row + 1));
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
    } else if (ch == ',' && !quoted) {
      out.push_back(Trim(cur));
      cur.clear();
    } else if (ch != '\r') {
      cur += ch;
    }
  }
  out.push_back(Trim(cur));
  return out;
}

SourceTable ReadSourceTable(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) Bad("cannot open " + file.string());
  SourceTable t;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    if (line[0] == '#') {
      t.comments.push_back(line);
    } else if (t.columns.empty()) {
      t.columns = SplitCsvLine(line);
    } else {
      auto fields = SplitCsvLine(line);
      if (fields.size() != t.columns.size())
        Bad(file.string() + ": a row has " + std::to_string(fields.size()) + " fields, the header " +
            std::to_string(t.columns.size()));
      t.rows.push_back(std::move(fields));
    }
  }
  if (t.columns.empty()) Bad(file.string() + ": no header line");
  return t;
}

std::vector<FluidCodeEntry> ReadFluidCodes(const std::filesystem::path& file) {
  const SourceTable t = ReadSourceTable(file);
  const int cCode = t.Column("code"), cName = t.Column("name"), cKind = t.Column("kind"),
            cMin = t.Column("conc_min_pct"), cMax = t.Column("conc_max_pct"), cSource = t.Column("source"),
            cAlias = t.Column("alias_codes");
  if (cCode < 0 || cName < 0 || cKind < 0 || cMin < 0 || cMax < 0 || cSource < 0 || cAlias < 0)
    Bad(file.string() + ": missing columns");
  std::vector<FluidCodeEntry> out;
  for (size_t i = 0; i < t.rows.size(); ++i) {
    FluidCodeEntry e;
    e.code = static_cast<int32_t>(t.Number(i, cCode));
    e.name = t.rows[i][static_cast<size_t>(cName)];
    const std::string& kind = t.rows[i][static_cast<size_t>(cKind)];
    if (kind == "refrigerant") e.kind = FluidKind::Refrigerant;
    else if (kind == "secondary") e.kind = FluidKind::Secondary;
    else Bad("unknown kind " + kind);
    e.concMin = t.Number(i, cMin);
    e.concMax = t.Number(i, cMax);
    e.source = t.rows[i][static_cast<size_t>(cSource)];
    const std::string& aliases = t.rows[i][static_cast<size_t>(cAlias)];
    size_t start = 0;
    while (start < aliases.size()) {
      const auto end = aliases.find('/', start);
      const std::string a = Trim(aliases.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (!a.empty()) e.aliases.push_back(static_cast<int32_t>(ToNumber(a, "alias_codes")));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

// The saturated columns of a refrigerant mended where its table is not the fluid's own line.
//
// Where the mixture flash of the reference failed on a line, the table fills the states of that
// line in from the computed ones either side (enthalpy and heat capacity linearly in T, the
// density too): such a state shows no curvature in its enthalpy and heat capacity (second
// differences below 2e-6 of the value, the rounding of seven digits), where a computed one always
// has some, and lies off the line (R454C's latent heat 0.25 % at 74 degC, R407F's 0.22 % at 55,
// densities up to 0.2 %). Its density, enthalpy and heat capacity on that line are taken from the
// polynomial through the six computed states of the line nearest it (as the fluid files' series
// run through the gap from the computed states; the monotone cubic alone across R407F's gap of 12 K
// would miss its latent heat by 0.09 %); the transport properties, mixed from the components, are
// computed in every state and keep it.
//
// Towards the critical point the latent heat L = hD - hB falls like (Tc - T)^(1/3) and both
// enthalpies turn with it: between the table's last rows, 1 K apart, the monotone cubic of each
// enthalpy bends too little and gave a latent heat up to 0.36 % low (R407C; R134a 0.35 %, R515B
// 0.13 %). L^3 and the mean of the two enthalpies are smooth there: their polynomial through the
// six computed states nearest meets an interior row left out within 0.03 % of L, 2 K from its
// neighbours. The enthalpy columns take states from it every quarter kelvin in the last twelve
// intervals of the table, which leaves the latent heat within 0.02 % of it there; the density
// columns the same from the cube of their difference and their mean, and the saturation pressures
// every quarter kelvin through the whole table (see below), so that the lines meet the Clapeyron
// relation as the tables do.
void MendSaturatedColumns(const SourceTable& sat, const int* cols, Refrigerant& r) {
  const size_t n = r.t.size();
  auto straight = [&](int column, size_t i) {
    const double y0 = sat.Number(i - 1, column), y1 = sat.Number(i, column), y2 = sat.Number(i + 1, column);
    return std::fabs(y2 - 2 * y1 + y0) < 2e-6 * std::fabs(y1);
  };
  std::vector<bool> filledBubble(n, false), filledDew(n, false);
  for (size_t i = 1; i + 1 < n; ++i) {
    filledBubble[i] = straight(cols[kHLiq], i) && straight(cols[kCpLiq], i);
    filledDew[i] = straight(cols[kHVap], i) && straight(cols[kCpVap], i);
  }
  // The enthalpies, densities and saturation pressures of the computed states of both lines.
  std::vector<double> tc, uc, hl, hv, rl, rv, lpb, lpd;
  for (size_t i = 0; i < n; ++i) {
    if (filledBubble[i] || filledDew[i]) continue;
    tc.push_back(r.t[i]);
    uc.push_back(r.lnPBub.x[i]);
    hl.push_back(sat.Number(i, cols[kHLiq]));
    hv.push_back(sat.Number(i, cols[kHVap]));
    rl.push_back(sat.Number(i, cols[kRhoLiq]));
    rv.push_back(sat.Number(i, cols[kRhoVap]));
    lpb.push_back(r.lnPBub.y[i]);
    lpd.push_back(r.lnPDew.y[i]);
  }
  // The polynomial through the six of the states xs nearest x, of their values ys.
  auto polynomial = [&](double x, const std::vector<double>& xs, const std::vector<double>& ys) {
    std::vector<size_t> near(xs.size());
    for (size_t k = 0; k < near.size(); ++k) near[k] = k;
    std::sort(near.begin(), near.end(),
              [&](size_t a, size_t b) { return std::fabs(xs[a] - x) < std::fabs(xs[b] - x); });
    near.resize(std::min<size_t>(6, near.size()));
    double sum = 0;
    for (size_t a : near) {
      double w = 1;
      for (size_t b : near)
        if (b != a) w *= (x - xs[b]) / (xs[a] - xs[b]);
      sum += w * ys[a];
    }
    return sum;
  };
  // A filled-in state takes, in each of its line's density, enthalpy and heat capacity columns (as
  // stored), the polynomial through the six computed states of the line nearest it.
  auto mend = [&](int column, const std::vector<bool>& filled) {
    Curve& c = r.sat[column];
    std::vector<double> xs, ys;
    for (size_t i = 0; i < n; ++i)
      if (!filled[i]) xs.push_back(c.x[i]), ys.push_back(c.y[i]);
    if (xs.size() < 6) return;
    for (size_t i = 0; i < n; ++i)
      if (filled[i]) c.y[i] = polynomial(c.x[i], xs, ys);
  };
  for (int j : {kRhoLiq, kHLiq, kCpLiq}) mend(j, filledBubble);
  for (int j : {kRhoVap, kHVap, kCpVap}) mend(j, filledDew);
  if (tc.size() < 6 || n < 6) return;
  std::vector<double> cube(tc.size()), mean(tc.size()), rhoCube(tc.size()), rhoMean(tc.size());
  for (size_t k = 0; k < tc.size(); ++k) {
    const double L = hv[k] - hl[k], d = rl[k] - rv[k];
    cube[k] = L * L * L;
    mean[k] = 0.5 * (hv[k] + hl[k]);
    rhoCube[k] = d * d * d;
    rhoMean[k] = 0.5 * (rl[k] + rv[k]);
  }
  constexpr size_t kIntervals = 12;
  auto insert = [](Curve& c, double x, double y) {
    const auto at = std::upper_bound(c.x.begin(), c.x.end(), x) - c.x.begin();
    c.x.insert(c.x.begin() + at, x);
    c.y.insert(c.y.begin() + at, y);
  };
  for (size_t i = n - 1 - kIntervals; i + 1 < n; ++i) {
    for (double f : {0.25, 0.5, 0.75}) {
      const double x = r.t[i] + f * (r.t[i + 1] - r.t[i]), u = -1.0 / (x + 273.15);
      const double L = std::cbrt(polynomial(x, tc, cube)), m = polynomial(x, tc, mean);
      insert(r.sat[kHLiq], x, m - 0.5 * L);
      insert(r.sat[kHVap], x, m + 0.5 * L);
      // The densities the same way (their difference vanishes into the critical point as L does,
      // their mean is the rectilinear diameter): with the rows alone the densities' and the
      // pressures' monotone cubics missed the Clapeyron relation dp/dT = L / (T (vV - vL)) of the
      // tables by up to 0.4 % between R134a's last rows, 0.06 % at its last row.
      const double d = std::cbrt(polynomial(x, tc, rhoCube)), rm = polynomial(x, tc, rhoMean);
      insert(r.sat[kRhoLiq], x, rm + 0.5 * d);
      insert(r.sat[kRhoVap], x, std::log(rm - 0.5 * d) - polynomial(u, uc, lpd));
    }
  }
  // The saturation pressures likewise take states every quarter kelvin, through the whole table:
  // the monotone cubic's slope at a knot is of second order only where the knots either side lie
  // equally far (a table refined in its last intervals alone missed the relation by 0.04 % at the
  // row where the refinement starts). A state filled in takes its line's pressure from the
  // polynomial too: the table's pressures there lie off the line of the computed states (R407F's
  // bubble line bends at both ends of its gap from 48 to 60 degC).
  for (size_t i = 0; i < n; ++i) {
    if (filledBubble[i]) r.lnPBub.y[i] = polynomial(r.lnPBub.x[i], uc, lpb);
    if (filledDew[i]) r.lnPDew.y[i] = polynomial(r.lnPDew.x[i], uc, lpd);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    for (double f : {0.25, 0.5, 0.75}) {
      const double u = -1.0 / (r.t[i] + f * (r.t[i + 1] - r.t[i]) + 273.15);
      insert(r.lnPBub, u, polynomial(u, uc, lpb));
      insert(r.lnPDew, u, polynomial(u, uc, lpd));
    }
  }
}

}  // namespace

Fluid BuildRefrigerant(const FluidCodeEntry& entry, const SourceTable& sat, const SourceTable& sup, double tFreeze) {
  Fluid f;
  f.code = entry.code;
  f.name = entry.name;
  f.kind = FluidKind::Refrigerant;
  f.aliases = entry.aliases;
  Refrigerant& r = f.ref;
  r.molarMass = CommentValue(sat, "molar_mass_kg_mol") * 1000.0;
  r.tCrit = CommentValue(sat, "critical_temperature_C");
  r.pCrit = CommentValue(sat, "critical_pressure_Pa");
  // The comment line names a critical point estimated by Kay's rule "(pseudo-critical, ...)".
  for (const std::string& c : sat.comments)
    if (c.find("pseudo-critical") != std::string::npos) r.ownCritical = false;
  r.tFreeze = tFreeze;

  static const char* const kSatNames[kSatColumns] = {"rho_liq_kg_m3", "h_liq_J_kg", "cp_liq_J_kgK", "mu_liq_Pa_s",
                                                     "k_liq_W_mK",    "sigma_N_m",  "rho_vap_kg_m3", "h_vap_J_kg",
                                                     "cp_vap_J_kgK",  "mu_vap_Pa_s", "k_vap_W_mK"};
  const int cT = sat.Column("T_C"), cPb = sat.Column("P_bubble_Pa"), cPd = sat.Column("P_dew_Pa");
  if (cT < 0 || cPb < 0 || cPd < 0) Bad(entry.name + ": saturated table lacks T_C, P_bubble_Pa or P_dew_Pa");
  int cols[kSatColumns];
  for (int j = 0; j < kSatColumns; ++j) {
    cols[j] = sat.Column(kSatNames[j]);
    if (cols[j] < 0) Bad(entry.name + ": saturated table lacks " + std::string(kSatNames[j]));
  }
  for (size_t i = 0; i < sat.rows.size(); ++i) {
    const double t = sat.Number(i, cT);
    const double pb = sat.Number(i, cPb), pd = sat.Number(i, cPd);
    if (!r.t.empty() && !(t > r.t.back())) Bad(entry.name + ": temperatures not ascending");
    if (pb <= 0 || pd <= 0) Bad(entry.name + ": pressure not positive");
    r.t.push_back(t);
    const double u = -1.0 / (t + 273.15);
    r.lnPBub.x.push_back(u);
    r.lnPBub.y.push_back(std::log(pb));
    r.lnPDew.x.push_back(u);
    r.lnPDew.y.push_back(std::log(pd));
    if (std::fabs(pb - pd) > 1e-7 * pd) r.zeotropic = true;
    for (int j = 0; j < kSatColumns; ++j) {
      double v = sat.Number(i, cols[j]);
      if (SatColumnIsLog(j)) {
        if (v <= 0) Bad(entry.name + ": non-positive " + kSatNames[j]);
        v = std::log(v);
      }
      if (j == kRhoVap) v -= std::log(pd);  // vapour density relative to its pressure
      r.sat[j].x.push_back(t);
      r.sat[j].y.push_back(v);
    }
  }
  if (r.t.size() < 4) Bad(entry.name + ": too few saturated states");
  MendSaturatedColumns(sat, cols, r);
  for (size_t i = 1; i < r.lnPBub.y.size(); ++i)
    if (!(r.lnPBub.y[i] > r.lnPBub.y[i - 1]) || !(r.lnPDew.y[i] > r.lnPDew.y[i - 1]))
      Bad(entry.name + ": saturation pressure not rising with temperature");
  r.lnPBub.Build();
  r.lnPDew.Build();
  for (Curve& c : r.sat) c.Build();

  if (!sup.columns.empty()) {
    static const char* const kVapNames[kVapColumns] = {"rho_kg_m3", "h_J_kg", "cp_J_kgK", "mu_Pa_s", "k_W_mK"};
    static const int kSatOfVap[kVapColumns] = {kRhoVap, kHVap, kCpVap, kMuVap, kKVap};
    const int cTd = sup.Column("T_dew_C"), cSh = sup.Column("superheat_K");
    if (cTd < 0 || cSh < 0) Bad(entry.name + ": superheated table lacks T_dew_C or superheat_K");
    int vcols[kVapColumns];
    for (int j = 0; j < kVapColumns; ++j) {
      vcols[j] = sup.Column(kVapNames[j]);
      if (vcols[j] < 0) Bad(entry.name + ": superheated table lacks " + std::string(kVapNames[j]));
    }
    std::map<double, std::map<double, std::array<double, kVapColumns>>> grid;
    for (size_t i = 0; i < sup.rows.size(); ++i) {
      std::array<double, kVapColumns> v{};
      for (int j = 0; j < kVapColumns; ++j) v[static_cast<size_t>(j)] = sup.Number(i, vcols[j]);
      grid[sup.Number(i, cTd)][sup.Number(i, cSh)] = v;
    }
    for (const auto& [tDew, points] : grid) {
      if (tDew < r.t.front() || tDew > r.t.back()) Bad(entry.name + ": superheated row outside the saturated range");
      Refrigerant::Row row;
      row.tDew = tDew;
      for (int j = 0; j < kVapColumns; ++j) {
        // The dew-line value at the row's dew temperature, as its log where the column is one.
        double base = r.sat[kSatOfVap[j]].At(tDew);
        if (j == kVRho) base += r.lnPDew.At(-1.0 / (tDew + 273.15));
        Curve& c = row.dep[j];
        c.x.push_back(0.0);  // the dew point itself: no departure
        c.y.push_back(0.0);
        for (const auto& [sh, v] : points) {
          if (sh <= 0) continue;
          double val = v[static_cast<size_t>(j)];
          if (VapColumnIsLog(j)) {
            if (val <= 0) Bad(entry.name + ": non-positive superheated value");
            val = std::log(val);
          }
          c.x.push_back(sh);
          c.y.push_back(val - base);
        }
      }
      if (row.dep[0].x.size() >= 2) r.superheat.push_back(std::move(row));
    }
  }
  f.Build();
  return f;
}

Fluid BuildSecondary(const FluidCodeEntry& entry, const SourceTable& t, const std::string& subset) {
  Fluid f;
  f.code = entry.code;
  f.name = entry.name;
  f.kind = FluidKind::Secondary;
  f.aliases = entry.aliases;
  f.sec.waterBased = true;
  static const char* const kNames[kLiqColumns] = {"rho_kg_m3", "cp_J_kgK", "mu_Pa_s", "k_W_mK"};
  const int cT = t.Column("T_C"), cF = t.Column("freezing_C"), cC = t.Column("conc_pct"), cFluid = t.Column("fluid");
  if (cT < 0 || cF < 0) Bad(entry.name + ": secondary table lacks T_C or freezing_C");
  if (subset.empty() && cC < 0) Bad(entry.name + ": secondary table lacks conc_pct");
  if (!subset.empty() && cFluid < 0) Bad(entry.name + ": secondary table lacks the fluid column");
  int cols[kLiqColumns];
  for (int j = 0; j < kLiqColumns; ++j) {
    cols[j] = t.Column(kNames[j]);
    if (cols[j] < 0) Bad(entry.name + ": secondary table lacks " + std::string(kNames[j]));
  }
  std::map<double, Secondary::Row> rows;
  for (size_t i = 0; i < t.rows.size(); ++i) {
    if (!subset.empty() && t.rows[i][static_cast<size_t>(cFluid)] != subset) continue;
    const double conc = subset.empty() ? t.Number(i, cC) : 0.0;
    auto [it, fresh] = rows.try_emplace(conc);
    Secondary::Row& row = it->second;
    if (fresh) {
      row.conc = conc;
      row.tFreeze = t.Number(i, cF);
    }
    const double temp = t.Number(i, cT);
    if (!row.col[0].x.empty() && !(temp > row.col[0].x.back())) Bad(entry.name + ": temperatures not ascending");
    for (int j = 0; j < kLiqColumns; ++j) {
      double v = t.Number(i, cols[j]);
      if (LiqColumnIsLog(j)) {
        if (v <= 0) Bad(entry.name + ": non-positive viscosity");
        v = std::log(v);
      }
      row.col[j].x.push_back(temp);
      row.col[j].y.push_back(v);
    }
  }
  for (auto& [conc, row] : rows) {
    if (conc < entry.concMin - 1e-9 || conc > entry.concMax + 1e-9) continue;
    if (row.col[0].x.size() < 2) Bad(entry.name + ": a concentration with fewer than two temperatures");
    f.sec.rows.push_back(std::move(row));
  }
  if (f.sec.rows.empty()) Bad(entry.name + ": no rows in its concentration range");
  f.Build();
  return f;
}

Database BuildDatabase(const std::filesystem::path& folder) {
  const auto entries = ReadFluidCodes(folder / "fluid_codes.csv");
  std::map<std::string, double> triple;
  {
    const SourceTable c = ReadSourceTable(folder / "refrigerant_constants.csv");
    const int cs = c.Column("source"), ct = c.Column("t_triple_C");
    if (cs < 0 || ct < 0) Bad("refrigerant_constants.csv: missing columns");
    for (size_t i = 0; i < c.rows.size(); ++i)
      if (!c.rows[i][static_cast<size_t>(ct)].empty()) triple[c.rows[i][static_cast<size_t>(cs)]] = c.Number(i, ct);
  }
  Database db;
  for (const auto& e : entries) {
    if (e.source.empty()) continue;  // properties given by the user
    Fluid f;
    if (e.kind == FluidKind::Refrigerant) {
      const SourceTable sat = ReadSourceTable(folder / (e.source + ".csv"));
      std::string sup_name = e.source;
      sup_name.replace(0, std::string("refrigerant_").size(), "superheated_");
      SourceTable sup;
      if (std::filesystem::exists(folder / (sup_name + ".csv"))) sup = ReadSourceTable(folder / (sup_name + ".csv"));
      const auto it = triple.find(e.source);
      f = BuildRefrigerant(e, sat, sup, it == triple.end() ? std::numeric_limits<double>::quiet_NaN() : it->second);
    } else {
      const auto colon = e.source.find(':');
      const std::string file = e.source.substr(0, colon);
      const std::string subset = colon == std::string::npos ? "" : e.source.substr(colon + 1);
      f = BuildSecondary(e, ReadSourceTable(folder / (file + ".csv")), subset);
    }
    db.fluids.push_back(std::make_shared<Fluid>(std::move(f)));
  }
  db.Index();
  return db;
}

}  // namespace vortax
