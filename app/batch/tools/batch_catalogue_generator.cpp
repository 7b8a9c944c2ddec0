// Makes the catalogue values of a batch file: every data line's model rated by the engine of the
// file's kind with the capacity correction factor and the pressure-drop correction factor given on
// the command line (on a copy of the product database whose factors for the file's series are set
// to them), and the line's capacity (field 2, kW) and catalogue pressure drop (field 7, bar)
// replaced by the rating's calculated capacity and secondary-fluid pressure drop. The rating depends
// on the required capacity through the secondary fluid's flow or outlet temperature, so the file is
// rated again until the values no longer change. Every data line must name one model.
//
//   batch_catalogue_generator condenser|evaporator|heatpump <program folder> <template _IN.csv>
//                             <output _IN.csv> <factor Q> <factor DP>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramSessionSupport.h"
#include "db/db.h"
#include "engine_common/ST_mObjectLoader.h"
#include "mBatchFile.h"
#include "mCondenserBatch.h"
#include "mEvaporatorBatch.h"
#include "morvi/EvapSlots.h"
#include "mGenericUtility.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
namespace out = pelna::CondRatingOut;
using trelm::ProgramGlobals;

// A factor as SQL text: six decimals and "." as the decimal point, whatever the locale.
std::string SqlNumber(double v) {
  char buf[64];
  return {buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr};
}

// The file's evaporator series built with the given factors: one row for all refrigerants per model
// (no commercial factor) for both applications, and the pressure-drop factor in the model records.
void SetEvaporatorSeriesFactors(const std::string& series, double factorQ, double factorDP) {
  const std::string s = "'" + series + "'";
  std::string script;
  for (const char* table : {"E_CORRECTIVE_FACTORS_E", "E_CORRECTIVE_FACTORS_C"})
    script += std::string("DELETE FROM ") + table + " WHERE SERIES = " + s + ";\n" + "INSERT INTO " + table +
              " (SERIES, MODEL, REFCODE, \"ALL\", Factor, Comm_CF, RowOrder) SELECT Series, Model, '-1', 1, " +
              SqlNumber(factorQ) + ", 1, 900000 + MIN(\"Index\") FROM E_Models WHERE Series = " + s +
              " GROUP BY Series, Model;\n";
  script += "UPDATE E_Models SET CorrDPBRINE = " + SqlNumber(factorDP) + " WHERE Series = " + s + ";\n";
  db::ExecuteScript(*ProgramGlobals.DbConnection, script);
}

// The file's series built with the given factors: one row for all refrigerants per model and
// configuration family, and the pressure-drop factor in the model records.
void SetSeriesFactors(const std::string& series, double factorQ, double factorDP) {
  const std::string s = "'" + series + "'";
  std::string script = "DELETE FROM C_CORRECTIVE_FACTORS WHERE SERIES = " + s + ";\n";
  for (const char* family : {"M", "T", "C"})
    script += std::string("INSERT INTO C_CORRECTIVE_FACTORS (Family, SERIES, MODEL, REFCODE, \"ALL\", Factor, RowOrder) "
                          "SELECT '") + family + "', Series, Model, '0', 1, " + SqlNumber(factorQ) +
              ", 900000 + MIN(\"Index\") FROM C_Models WHERE Series = " + s + " GROUP BY Series, Model;\n";
  script += "UPDATE C_Models SET CorrDP = " + SqlNumber(factorDP) + ", CommCorrDP = 1 WHERE Series = " + s + ";\n";
  db::ExecuteScript(*ProgramGlobals.DbConnection, script);
}

std::string WithField(const std::string& line, int index, const std::string& value) {
  std::vector<std::string> fields = trelm::SplitText(line, ",");
  fields.at(index) = value;
  std::string joined;
  for (size_t k = 0; k < fields.size(); ++k) joined += (k ? "," : "") + fields[k];
  return joined;
}

}  // namespace

// The calculated capacity (kW) and secondary-fluid pressure drop (bar) of every result.
struct Catalogue {
  double Capacity, PressureDrop;
};

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: %s condenser|evaporator|heatpump <program folder> <template _IN.csv> <output _IN.csv> "
                 "<factor Q> <factor DP>\n",
                 argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  const bool condenser = kind == "condenser";
  if (!condenser && kind != "evaporator" && kind != "heatpump") {
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 2;
  }
  ++argv;
  const fs::path program = fs::absolute(argv[1]), root = fs::temp_directory_path() / ("trelm_catalogue_" + std::to_string(::getpid()));
  if (!condtest::ProgramFolderAssembled(program) || !condtest::StartProgramSession(program, root, false)) {
    std::fprintf(stderr, "the program folder %s is not assembled\n", argv[1]);
    return 1;
  }
  trelm::BatchInputFile file = trelm::ReadBatchInputFile(argv[2]);
  const trelm::BatchLayout& layout = condenser ? trelm::CondenserBatchLayout() : trelm::EvaporatorBatchLayout(kind == "evaporator");
  int status = 0;
  if (!file.Read()) {
    std::fprintf(stderr, "%s\n", file.Refusal.c_str());
    status = 1;
  } else if (const auto faults = trelm::CheckBatchInput(file.Lines, layout); !faults.empty()) {
    for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    status = 1;
  } else {
    const std::string series = *trelm::BatchField(file.Lines[0], 1);
    const double factorQ = vb::ReadPointNumber(argv[4]).value_or(0), factorDP = vb::ReadPointNumber(argv[5]).value_or(0);
    if (condenser) SetSeriesFactors(series, factorQ, factorDP);
    else SetEvaporatorSeriesFactors(series, factorQ, factorDP);
    std::string folder = ProgramGlobals.AppPath;
    folder.pop_back();
    vb::Long err = 0;
    std::string text;
    com::ObjectPtr engine = trelm::CreateBatchEngine(
        folder, condenser ? trelm::kCondenserBatchEngine : trelm::kEvaporatorBatchEngine, err, text);
    const trelm::CondBatchSettings rating{trelm::CondBatchMode::Rating, std::nullopt, std::nullopt};
    trelm::EvapBatchSettings evapRating;
    evapRating.Mode = trelm::BatchMode::Rating;
    evapRating.Evaporator = kind == "evaporator";
    const int capacityField = condenser ? trelm::CondBatchField::Capacity : trelm::EvapBatchField::Capacity;
    const int dpField = condenser ? trelm::CondBatchField::CatalogueDP : trelm::EvapBatchField::CatalogueDP;
    for (int pass = 0; pass < (condenser ? 4 : 40); ++pass) {
      const trelm::BatchRun run = condenser ? trelm::RunCondenserBatch(file.Lines, rating, engine, nullptr)
                                            : trelm::RunEvaporatorBatch(file.Lines, evapRating, engine, nullptr);
      for (int k = 0; k < run.Count(); ++k) {
        const trelm::ModelResult& r = run.Results(k);
        if (r.ErrLevel >= 1)
          std::fprintf(stderr, "line %d, %s: not rated (%s)\n", run.ResultLines[k] + 1, r.Model.c_str(),
                       r.Messages.IsAllocated() && r.Messages.Size() ? r.Messages(r.Messages.LBound()).c_str() : "");
        const Catalogue c = condenser ? Catalogue{r.Out(out::Qcalc) / 1000.0, r.Out(out::wDPTot) / 1e5}
                                      : Catalogue{r.Out(morvi::EvapRatingOut::QCalc) / 1000.0,
                                                  r.Out(morvi::EvapRatingOut::wDP) / 1e5};
        std::string& line = file.Lines[run.ResultLines[k]];
        line = WithField(line, capacityField, vb::Format(c.Capacity, "0.000"));
        line = WithField(line, dpField, vb::Format(c.PressureDrop, "0.00000"));
      }
    }
    trelm::WriteBatchResult(argv[3], file.Lines);
  }
  condtest::EndProgramSession(root);
  return status;
}
