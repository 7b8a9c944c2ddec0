// Free text that the user types for the datasheets, in every box that keeps it: the printout
// header's nine boxes of both products versions (kept in their files from one run to the next) and
// the print dialog's reference, customer and note boxes (kept for the run). Each text reaches the
// datasheet exactly as typed, or its header box refuses the character with a message that names
// the box and the character, and nothing is written.
//
// With TRELM_PRINT_SCREENSHOTS naming a folder, the datasheets of the texts outside Latin-1 typed
// into the print dialog are kept there as PDFs and their pages (free_text_CJK-1.png, ...).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FCond.h"
#include "FPrint.h"
#include "FPrintout.h"
#include "FSaveOpen.h"
#include "FSetting.h"
#include "FSettingUSA.h"
#include "PreviewTestSupport.h"
#include "mSaveOpen.h"
#include "mUserInfo.h"
#include "vb/textfile.h"

namespace {

using namespace trelm;
namespace fs = std::filesystem;

struct TextCase {
  const char* what;
  std::string text;
  std::optional<std::string> refused;  // the character the header boxes refuse, as the message quotes it
};

std::string LongText() {
  std::string t;
  while (t.size() < 260) t += "Kältetechnik Nord GmbH & Co. KG, Hafenstraße 12, ";
  return t;
}

const std::vector<TextCase>& Texts() {
  static const std::vector<TextCase> cases = {
      {"Latin-1", "Kälte, Klima & Co. \"Nord\", Straße ÿ £ ½ ° ©", std::nullopt},
      {"Polish", "Zakład Łódź", "\"ł\" (U+0142)"},
      {"euro", "Price 12 € net", "\"€\" (U+20AC)"},
      {"CJK", "東京冷凍株式会社", "\"東\" (U+6771)"},
      {"emoji", "Cold Ltd 🙂", "\"🙂\" (U+1F642)"},
      {"empty", "", std::nullopt},
      {"long", LongText(), std::nullopt},
  };
  return cases;
}

// The first `count` characters of a UTF-8 text (as a box that takes at most that many keeps it).
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t n = 0, i = 0;
  for (; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == count) break;
  return text.substr(0, i);
}

// Every text of a document: paragraphs and table cells, joined by line breaks.
std::string AllTexts(const print::Document& d) {
  std::string all;
  for (const print::Block& b : d.Blocks) {
    if (b.What == print::Block::Kind::Paragraph) all += d.Paragraphs[b.Index].Text + "\n";
    else if (b.What == print::Block::Kind::TableRow)
      for (const print::Cell& c : d.RowOf(b).Cells) all += c.Text + "\n";
  }
  return all;
}

class FreeTextTest : public previewtest::PrintSessionTest {
 protected:
  // A rated condenser whose Print button opens the print dialog.
  FCond& Rated() {
    form = FCond::ShowNew();
    for (const auto& [box, text] : std::vector<std::pair<vb::Integer, std::string>>{{3, "30"}, {4, "36"}, {0, "250"}}) {
      form->txtBrine(box).SetText(text);
      form->txtBrine_LostFocus(box);
    }
    form->cmdCalculate.DoClick();
    EXPECT_GE(form->lstResult.ItemCount(), 1);
    form->lstResult_ItemClick(1);
    return *form;
  }
  void TearDown() override {
    forms::SetModalHook(nullptr);
    if (form) form->UnloadSilently();
    PrintSessionTest::TearDown();
  }
  // The print dialog opened by the Print button as the next program run opens it (the header read
  // from its file), the print boxes typed, and the preview's document; `pdf` not empty: also saved
  // as a PDF there.
  std::string Datasheet(const std::vector<std::string>& printBoxes, const fs::path& pdf = {}) {
    ProgramGlobals.UserInfo = {};
    std::string texts;
    forms::SetModalHook([&](forms::Form& window) {
      if (window.Name() == "FPrint") {
        auto& d = static_cast<FPrint&>(window);
        for (vb::Integer i = 0; i < static_cast<vb::Integer>(printBoxes.size()); ++i) d.Text1(i).SetText(printBoxes[i]);
        d.CmdPreview.DoClick();
        if (!pdf.empty()) d.cmdSave.DoClick();
        d.cmdClose.DoClick();
      } else if (window.Name() == "FPrintout") {
        auto& w = static_cast<FPrintout&>(window);
        EXPECT_TRUE(w.DocumentComplete());
        texts = AllTexts(w.vp.Model());
        w.cmdClose.DoClick();
      } else if (window.Name() == "FSaveOpen") {
        auto& s = static_cast<FSaveOpen&>(window);
        s.txtSearchSpec.SetText(pdf.stem().string());
        s.CmdOK.DoClick();
      }
    });
    form->cmdPrint.DoClick();
    forms::SetModalHook(nullptr);
    return texts;
  }
  std::shared_ptr<FCond> form;
};

// The printout header of both products versions: nine boxes with the text (each box its own
// variant of it), Save, the next run's print dialog and its datasheet.
TEST_F(FreeTextTest, EveryHeaderBoxKeepsItsTextExactlyOnTheDatasheetOrRefusesTheCharacter) {
  Rated();
  const std::vector<std::string> before = {"Before Ltd", "Old Road 1", "10115", "Berlin", "Germany",
                                           "A. Person",  "+49 30 1",   "+49 30 2", "a@example.com"};
  for (const vb::Integer products : {kProductsVersionCE, kProductsVersionASME}) {
    ProgramGlobals.ProductsVersion = products;
    const fs::path file = root / "data" / (products == kProductsVersionCE ? kUserInfoFileCE : kUserInfoFileASME);
    for (const TextCase& c : Texts()) {
      SCOPED_TRACE(std::string(products == kProductsVersionCE ? "CE " : "ASME ") + c.what);
      ASSERT_TRUE(WriteMyInfo(file.string(), before));
      const std::string stored = Read(file);
      std::vector<std::string> typed;
      for (int i = 0; i < 9; ++i) typed.push_back(c.text.empty() ? "" : c.text + " " + std::to_string(i));
      messages->Messages.clear();
      std::shared_ptr<forms::Form> settings;
      if (products == kProductsVersionCE) {
        auto f = std::make_shared<FSetting>();
        f->Show();
        f->Activate();
        forms::DoEvents();
        for (vb::Integer i = 0; i < 9; ++i) f->Text1(i).SetText(typed[i]);
        f->cmdSave.DoClick();
        if (c.refused) {
          EXPECT_TRUE(f->Text1(0).HasFocus()) << "the first box that holds the character";
          EXPECT_EQ("\"" + f->Text1(0).SelText() + "\"", c.refused->substr(0, c.refused->find(' ')));
        }
        settings = f;
      } else {
        auto f = std::make_shared<FSettingUSA>();
        f->Show();
        for (vb::Integer i = 0; i < 9; ++i) f->Text1(i).SetText(typed[i]);
        f->cmdSave.DoClick();
        settings = f;
      }
      ASSERT_EQ(messages->Messages.size(), 1u) << ::testing::PrintToString(Prompts());
      const auto& shown = messages->Messages[0];
      const std::vector<std::string> expected = c.refused ? before : typed;
      if (c.refused) {
        EXPECT_EQ(shown.Title, "Warning!");
        EXPECT_EQ(shown.Prompt.rfind("The box \"Company\" holds the character " + *c.refused +
                                         ", which the printout header file cannot keep",
                                     0),
                  0u)
            << shown.Prompt;
        EXPECT_NE(shown.Prompt.find("save again: nothing has been saved."), std::string::npos) << shown.Prompt;
        EXPECT_EQ(Read(file), stored) << "nothing written";
      } else {
        EXPECT_EQ(shown.Prompt, "The printout header file " + file.string() + " has been written.");
        EXPECT_EQ(shown.Title, "Save");
      }
      EXPECT_TRUE(settings->IsLoaded()) << "the form stays open";
      settings->Unload();

      // The next run: the header read from the file, on the datasheet as saved.
      const std::string sheet = Datasheet({});
      const UserInfo& u = ProgramGlobals.UserInfo;
      EXPECT_EQ((std::vector<std::string>{u.UCompany, u.UAddress, u.UZip, u.UCity, u.UCountry, u.UName, u.UPhone,
                                          u.UFax, u.UEMail}),
                expected);
      for (const std::string& value : expected)
        if (!value.empty()) { EXPECT_NE(sheet.find(value), std::string::npos) << value; }
    }
  }
}

// Each header box names itself when it holds a character the file cannot keep, in both forms: the
// message quotes the box's label, the focus goes to it, and nothing is written.
TEST_F(FreeTextTest, EachHeaderBoxIsNamedByItsLabel) {
  for (const vb::Integer products : {kProductsVersionCE, kProductsVersionASME}) {
    for (vb::Integer box = 0; box < 9; ++box) {
      SCOPED_TRACE(std::to_string(products) + " box " + std::to_string(box));
      messages->Messages.clear();
      const auto check = [&](auto& f, const fs::path& file) {
        const auto content = [&] { return fs::exists(file) ? Read(file) : std::string("no file"); };
        const std::string stored = content();
        for (vb::Integer i = 0; i < 9; ++i) f.Text1(i).SetText(i == box ? "Łódź" : "Plain");
        f.cmdSave.DoClick();
        ASSERT_EQ(messages->Messages.size(), 1u);
        EXPECT_EQ(messages->Messages[0].Prompt.rfind("The box \"" + f.Label1(box).Caption() +
                                                         "\" holds the character \"Ł\" (U+0141)",
                                                     0),
                  0u)
            << messages->Messages[0].Prompt;
        EXPECT_TRUE(f.Text1(box).HasFocus());
        EXPECT_EQ(f.Text1(box).SelText(), "Ł");
        EXPECT_EQ(content(), stored) << "nothing written";
        // A line break (pasted, or put there by code) would split the value over two lines.
        messages->Messages.clear();
        f.Text1(box).SetText("two\r\nlines");
        f.cmdSave.DoClick();
        ASSERT_EQ(messages->Messages.size(), 1u);
        EXPECT_EQ(messages->Messages[0].Prompt.rfind("The box \"" + f.Label1(box).Caption() + "\" holds a line break", 0),
                  0u)
            << messages->Messages[0].Prompt;
        EXPECT_EQ(content(), stored);
        f.cmdClose.DoClick();
        EXPECT_FALSE(f.IsLoaded()) << "Close still closes without saving";
      };
      if (products == kProductsVersionCE) {
        auto f = std::make_shared<FSetting>();
        f->Show();
        f->Activate();
        forms::DoEvents();
        check(*f, root / "data" / kUserInfoFileCE);
      } else {
        auto f = std::make_shared<FSettingUSA>();
        f->Show();
        f->Activate();
        forms::DoEvents();
        check(*f, root / "data" / kUserInfoFileASME);
      }
    }
  }
}

// The print dialog's five boxes are kept for the run only, in memory, and reach the datasheet
// exactly, whatever their characters (the note boxes take 80 characters).
TEST_F(FreeTextTest, ThePrintDialogsBoxesReachTheDatasheetExactly) {
  Rated();
  for (const TextCase& c : Texts()) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> typed;
    for (const char* box : {"reference", "customer", "note 1", "note 2", "permanent note"})
      typed.push_back(c.text.empty() ? "" : c.text + " " + box);
    messages->Messages.clear();
    const bool keep = previewtest::PopplerInstalled() && c.refused;
    const std::string dir = std::getenv("TRELM_PRINT_SCREENSHOTS") ? std::getenv("TRELM_PRINT_SCREENSHOTS") : "";
    const fs::path pdf = keep && !dir.empty() ? root / "jobs" / ("free_text_" + std::string(c.what) + ".pdf") : fs::path();
    const std::string sheet = Datasheet(typed, pdf);
    EXPECT_EQ(ProgramGlobals.CustomerReference, typed[0]);
    EXPECT_EQ(ProgramGlobals.CustomerName, typed[1]);
    for (std::size_t i = 0; i < typed.size(); ++i) {
      const std::string shown = i >= 2 ? FirstCharacters(typed[i], 80) : typed[i];
      if (!shown.empty()) { EXPECT_NE(sheet.find(shown), std::string::npos) << shown; }
    }
    if (!pdf.empty()) {
      fs::copy_file(pdf, fs::path(dir) / pdf.filename(), fs::copy_options::overwrite_existing);
      std::system(("pdftoppm -r 70 -png '" + pdf.string() + "' '" + dir + "/" + pdf.stem().string() + "'").c_str());
    }
  }
}

}  // namespace
