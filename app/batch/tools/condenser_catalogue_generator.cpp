// Makes the catalogue values of a condenser batch file: every data line's model rated by the
// condenser engine with the capacity correction factor and the pressure-drop correction factor
// given on the command line (on a copy of the product database whose factors for the file's series
// are set to them), and the line's capacity (field 2, kW) and catalogue pressure drop (field 7, bar)
// replaced by the rating's calculated capacity and tube-side pressure drop. The rating depends on
// the required capacity only through the outlet temperature of the balance, so the file is rated
// again until the values no longer change. Every data line must name one model.
//
//   condenser_catalogue_generator <program folder> <template _IN.csv> <output _IN.csv> <factor Q> <factor DP>
#include <unistd.h>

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
#include "mGenericUtility.h"
#include "pelna/CondSlots.h"
#include "shell/ProgramGlobals.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
namespace out = pelna::CondRatingOut;
using trelm::ProgramGlobals;

// The file's series built with the given factors: one row for all refrigerants per model and
// configuration family, and the pressure-drop factor in the model records.
void SetSeriesFactors(const std::string& series, double factorQ, double factorDP) {
  const std::string s = "'" + series + "'";
  std::string script = "DELETE FROM C_CORRECTIVE_FACTORS WHERE SERIES = " + s + ";\n";
  for (const char* family : {"M", "T", "C"})
    script += std::string("INSERT INTO C_CORRECTIVE_FACTORS (Family, SERIES, MODEL, REFCODE, \"ALL\", Factor, RowOrder) "
                          "SELECT '") + family + "', Series, Model, '0', 1, " + std::to_string(factorQ) +
              ", 900000 + MIN(\"Index\") FROM C_Models WHERE Series = " + s + " GROUP BY Series, Model;\n";
  script += "UPDATE C_Models SET CorrDP = " + std::to_string(factorDP) + ", CommCorrDP = 1 WHERE Series = " + s + ";\n";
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

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <program folder> <template _IN.csv> <output _IN.csv> <factor Q> <factor DP>\n",
                 argv[0]);
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]), root = fs::temp_directory_path() / ("trelm_catalogue_" + std::to_string(::getpid()));
  if (!condtest::ProgramFolderAssembled(program) || !condtest::StartProgramSession(program, root, false)) {
    std::fprintf(stderr, "the program folder %s is not assembled\n", argv[1]);
    return 1;
  }
  trelm::BatchInputFile file = trelm::ReadBatchInputFile(argv[2]);
  int status = 0;
  if (!file.Read()) {
    std::fprintf(stderr, "%s\n", file.Refusal.c_str());
    status = 1;
  } else if (const auto faults = trelm::CheckBatchInput(file.Lines, trelm::CondenserBatchLayout()); !faults.empty()) {
    for (const auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    status = 1;
  } else {
    SetSeriesFactors(*trelm::BatchField(file.Lines[0], 1), std::atof(argv[4]), std::atof(argv[5]));
    std::string folder = ProgramGlobals.AppPath;
    folder.pop_back();
    com::ObjectPtr engine = st::CreateObjectFromDll(folder + "\\Pelna.dll", "cSTCondOutside");
    vb::Long err = 0;
    std::string text;
    com::Call(engine, "SetWorkingFolder_CAS", trelm::GetFluidDataFolder(), err, text);
    const trelm::CondBatchSettings rating{trelm::CondBatchMode::Rating, std::nullopt, std::nullopt};
    for (int pass = 0; pass < 4; ++pass) {
      const trelm::CondBatchRun run = trelm::RunCondenserBatch(file.Lines, rating, engine, nullptr);
      for (int k = 0; k < run.Count(); ++k) {
        const trelm::ModelResult& r = run.Results(k);
        if (r.ErrLevel >= 1) std::fprintf(stderr, "line %d, %s: not rated\n", run.ResultLines[k] + 1, r.Model.c_str());
        std::string& line = file.Lines[run.ResultLines[k]];
        line = WithField(line, trelm::CondBatchField::Capacity, vb::Format(r.Out(out::Qcalc) / 1000.0, "0.000"));
        line = WithField(line, trelm::CondBatchField::CatalogueDP, vb::Format(r.Out(out::wDPTot) / 1e5, "0.00000"));
      }
    }
    trelm::WriteCondenserBatchResult(argv[3], file.Lines);
  }
  condtest::EndProgramSession(root);
  return status;
}
