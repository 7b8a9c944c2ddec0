#pragma once
// Test support of the preview window and the print dialog: a program session whose language folder
// is the test's own copy (the dialog writes its default there), generators that record how they
// were called, print targets that render into a PDF file or fail, and readers of PDF files.
#include <gtest/gtest.h>

#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProgramSessionSupport.h"
#include "forms/scripted_presenter.h"
#include "mDatasheetDispatch.h"
#include "print/print_preview.h"
#include "print/print_target.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace previewtest {

namespace fs = std::filesystem;

// What a generator saw of one call.
struct GeneratorCall {
  std::string Generator;
  bool EvaporatorView = false;
  trelm::ModelResult First;
  std::optional<trelm::ModelResult> Second;
};

// Puts a generator under a name for the scope (nullptr: no generator of that name) and restores
// what was registered before.
class GeneratorScope {
 public:
  GeneratorScope(std::string name, trelm::DatasheetGenerator generator) : name_(std::move(name)) {
    auto& g = trelm::DatasheetGenerators();
    if (const auto it = g.find(name_); it != g.end()) previous_ = it->second;
    if (generator) g[name_] = std::move(generator);
    else g.erase(name_);
  }
  ~GeneratorScope() {
    auto& g = trelm::DatasheetGenerators();
    if (previous_) g[name_] = *previous_;
    else g.erase(name_);
  }
  GeneratorScope(const GeneratorScope&) = delete;
  GeneratorScope& operator=(const GeneratorScope&) = delete;

 private:
  std::string name_;
  std::optional<trelm::DatasheetGenerator> previous_;
};

// A generator that notes its call and builds a one-page document naming itself.
inline trelm::DatasheetGenerator Recording(const std::string& name, std::vector<GeneratorCall>& calls) {
  return [name, &calls](trelm::DatasheetArgs& a) {
    calls.push_back({name, a.EvaporatorView, a.DocResult,
                     a.DocResult2 ? std::optional<trelm::ModelResult>(*a.DocResult2) : std::nullopt});
    a.vp.VpOpenDocument();
    a.vp.VpDefaultText(name + " of " + a.DocResult.Model);
    a.vp.VpCloseDocument();
    trelm::ProgramGlobals.DocumentPageCount = a.vp.VpPageTotal();
  };
}

// A printer that renders the printout into a PDF file, noting the zoom and the visibility of the
// preview at the moment it is asked to print.
class PdfPrinter : public print::PrintTarget {
 public:
  struct Log {
    int Jobs = 0;
    std::vector<double> Zooms;
    std::vector<bool> PreviewShown;
  };
  PdfPrinter(std::string path, Log& log, print::PrintPreview* vp) : path_(std::move(path)), log_(&log), vp_(vp) {}
  QPagedPaintDevice& Begin(const std::string&) override {
    ++log_->Jobs;
    if (vp_) {
      log_->Zooms.push_back(vp_->VpZoom());
      log_->PreviewShown.push_back(vp_->Visible());
    }
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(path_));
    writer_->setResolution(1200);
    return *writer_;
  }
  void Finish() override { writer_.reset(); }

 private:
  std::string path_;
  Log* log_;
  print::PrintPreview* vp_;
  std::unique_ptr<QPdfWriter> writer_;
};

// A printer that cannot be reached.
class BrokenPrinter : public print::PrintTarget {
 public:
  QPagedPaintDevice& Begin(const std::string&) override { vb::Raise(482, "The printer is switched off", "test"); }
};

// Installs a print-target factory for the scope.
class PrintTargetScope {
 public:
  explicit PrintTargetScope(print::PrintTargetFactory f) : previous_(print::SetPrintTargetFactory(std::move(f))) {}
  ~PrintTargetScope() { print::SetPrintTargetFactory(std::move(previous_)); }

 private:
  print::PrintTargetFactory previous_;
};

// A session on a program folder of its own whose language folder is a copy, so that what the
// dialog writes there stays in the test's folder.
class PrintSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program(TRELM_PROGRAM_DIR);
    if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "draw" / "print.bmp"))
      GTEST_SKIP() << "the program folder is not assembled";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("trelm_print_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    ASSERT_TRUE(condtest::StartProgramSession(program, root));
    fs::remove(root / "language");
    fs::copy(program / "language", root / "language", fs::copy_options::recursive);
    trelm::ProgramGlobals.PgmName = "TRELM";
    trelm::ProgramGlobals.PgmVersion = "v3.2";
  }
  void TearDown() override { condtest::EndProgramSession(root); }

  std::vector<std::string> Prompts() const {
    std::vector<std::string> p;
    for (const auto& m : messages->Messages) p.push_back(m.Prompt);
    return p;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  fs::path root;
  forms::ScriptedPresenter::Scope messages;
};

inline bool PopplerInstalled() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

// The output of a command.
inline std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}
inline std::string PdfText(const fs::path& pdf) { return Output("pdftotext -layout '" + pdf.string() + "' -"); }
inline int PdfPages(const fs::path& pdf) {
  const std::string info = Output("pdfinfo '" + pdf.string() + "'");
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace previewtest
