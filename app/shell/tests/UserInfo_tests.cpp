// The printout header: reading and writing the user-information files, the program-wide copy the
// datasheets use, and the two settings forms.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "FSetting.h"
#include "FSettingUSA.h"
#include "mUserInfo.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// Checks how the nine header lines travel between a data file, the nine text boxes of a settings
// form and the program-wide copy. Position is the link between them: line, box index and field
// share one order, so kHeader serves as file content, as typed input and as expected result.
// Saving a form changes its file, while the program-wide copy changes when LoadUserInfo runs. The
// products version selects which file is loaded and which form is opened. The sample lines hold
// commas, quotes and umlauts, which have to survive the trip.
const std::vector<std::string> kHeader = {"Kälte, Klima & Co. \"Nord\"", "Hafenstraße 12, Halle 3", "20457",
                                          "Hamburg",                   "Germany",                 "J. Meier",
                                          "+49 40 123456",             "+49 40 123457",           "info@example.com"};

class UserInfoTest : public dialogtest::DialogTest {
 protected:
  // Shows and activates the form and then drains the event queue, so that a test sees the boxes
  // after the opening events have run.
  template <class F>
  std::shared_ptr<F> Open() {
    auto f = std::make_shared<F>();
    f->Show();
    f->Activate();
    forms::DoEvents();
    return f;
  }
  // Collects the box texts in index order, which lets them be compared directly with the lines of
  // a file.
  template <class F>
  static std::vector<std::string> Boxes(const F& f) {
    std::vector<std::string> v;
    for (vb::Integer i = 0; i < 9; ++i) v.push_back(f.Text1(i).Text());
    return v;
  }
};

TEST_F(UserInfoTest, AMissingFileIsReportedAndTheMakerNamedInTheHeader) {
  // A value set beforehand shows that a failed load replaces the company but does not clear the
  // rest.
  ProgramGlobals.UserInfo.UPhone = "kept";
  trelm::LoadUserInfo();
  ASSERT_EQ(Presenter().Messages.size(), 1u);
  const auto& m = Presenter().Messages[0];
  EXPECT_EQ(m.Title, "ERROR!");
  // rfind with position 0 tests for a prefix, so the wording after the error text is left free.
  EXPECT_EQ(m.Prompt.rfind("Unexpected Error 53 - File not found", 0), 0u) << m.Prompt;
  EXPECT_NE(m.Prompt.find("GetMyInfo"), std::string::npos);
  EXPECT_EQ(ProgramGlobals.UserInfo.UCompany, "DARVEK GMBH");
  EXPECT_EQ(ProgramGlobals.UserInfo.UPhone, "kept") << "the other fields keep what they held";
  EXPECT_EQ(ProgramGlobals.UserInfo.UAddress, "");
}

TEST_F(UserInfoTest, EachLineIsOneFieldAndThePrintedVersionChoosesTheFile) {
  std::vector<std::string> ce = kHeader;
  ce.push_back("a tenth line is ignored");
  WritePlain("data/myinfo.dat", ce);
  WritePlain("data/myinfoUSA.dat", {"Cold Corp., Inc.", "1 Main St"});
  trelm::LoadUserInfo();
  // A reference, so the checks after each later load see the new contents of the program-wide
  // copy.
  const trelm::UserInfo& u = ProgramGlobals.UserInfo;
  EXPECT_EQ(u.UCompany, kHeader[0]) << "commas and quotes stay in their field";
  EXPECT_EQ(u.UAddress, kHeader[1]);
  EXPECT_EQ(u.UEMail, kHeader[8]);

  ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  trelm::LoadUserInfo();
  EXPECT_EQ(u.UCompany, "Cold Corp., Inc.");
  EXPECT_EQ(u.UAddress, "1 Main St");
  // The previous load had put 20457 here, so the empty text shows that a short file clears the
  // fields it has no line for.
  EXPECT_EQ(u.UZip, "") << "a field without a line is empty";
  EXPECT_EQ(u.UEMail, "");
  EXPECT_TRUE(Presenter().Messages.empty());

  // A file of zero bytes exists, so it is not treated like a missing one: the company becomes
  // empty as well, and no maker's name is put in.
  WriteBytes("data/myinfoUSA.dat", "");
  trelm::LoadUserInfo();
  EXPECT_EQ(u, trelm::UserInfo{}) << "an empty file gives empty fields, no error";
  EXPECT_TRUE(Presenter().Messages.empty());
}

TEST_F(UserInfoTest, ANineLineHeaderWithCommasIsSavedAndReadBackUnchanged) {
  auto f = Open<trelm::FSetting>();
  EXPECT_EQ(f->Caption(), "Printout header");
  EXPECT_EQ(Boxes(*f), std::vector<std::string>(9)) << "no file yet: empty boxes";
  // Drops whatever was reported while the form opened without a file, so that the count below
  // covers Save alone.
  Presenter().Messages.clear();
  for (vb::Integer i = 0; i < 9; ++i) f->Text1(i).SetText(kHeader[i]);
  f->cmdSave.DoClick();
  EXPECT_TRUE(f->IsLoaded()) << "Save keeps the form open";
  ASSERT_EQ(Presenter().Messages.size(), 1u) << "Save names the file it wrote";
  EXPECT_EQ(Presenter().Messages[0].Prompt,
            "The printout header file " + (root / "data" / "myinfo.dat").string() + " has been written.");
  EXPECT_EQ(Presenter().Messages[0].Title, "Save");
  Presenter().Messages.clear();
  std::string expected;
  // The file is Latin-1 with CRLF line ends, while the strings in the program are UTF-8: "ä" takes
  // two bytes in memory and one in the file.
  for (const std::string& line : kHeader) expected += vb::Utf8ToLatin1(line) + "\r\n";
  EXPECT_EQ(ReadBytes("data/myinfo.dat"), expected);
  EXPECT_EQ(ProgramGlobals.UserInfo.UCompany, "") << "the program-wide copy waits for the next print dialog";
  f->cmdClose.DoClick();
  EXPECT_FALSE(f->IsLoaded());

  auto g = Open<trelm::FSetting>();
  EXPECT_EQ(Boxes(*g), kHeader);
  trelm::LoadUserInfo();
  EXPECT_EQ(ProgramGlobals.UserInfo.UCompany, kHeader[0]);
  EXPECT_EQ(ProgramGlobals.UserInfo.UZip, kHeader[2]);
  EXPECT_EQ(ProgramGlobals.UserInfo.UEMail, kHeader[8]);

  // Emptied boxes give nine empty lines, read back without error.
  for (vb::Integer i = 0; i < 9; ++i) g->Text1(i).SetText("");
  // Called directly and not through the button, so the message naming the written file does not
  // appear and the list is still empty at the end.
  g->SaveMyInfo();
  EXPECT_EQ(ReadBytes("data/myinfo.dat"), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  g->ReadMyInfo();
  EXPECT_EQ(Boxes(*g), std::vector<std::string>(9));
  EXPECT_TRUE(Presenter().Messages.empty());
}

TEST_F(UserInfoTest, TheTwoFormsKeepTheirOwnFilesAndCloseDoesNotSave) {
  WritePlain("data/myinfo.dat", kHeader);
  auto us = Open<trelm::FSettingUSA>();
  EXPECT_EQ(us->Label1(2).Caption(), "ZIP");
  // The fifth box has the same index in both forms but another meaning: State here, Country in the
  // other form.
  EXPECT_EQ(us->Label1(4).Caption(), "State");
  EXPECT_EQ(Boxes(*us), std::vector<std::string>(9)) << "the ASME form reads myinfoUSA.dat only";
  Presenter().Messages.clear();
  us->Text1(0).SetText("Cold Corp.");
  us->cmdSave.DoClick();
  us->Unload();
  // All nine lines are written even when just the first box has text, which keeps each field at
  // its position.
  EXPECT_EQ(ReadBytes("data/myinfoUSA.dat"), "Cold Corp.\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

  auto ce = Open<trelm::FSetting>();
  EXPECT_EQ(ce->Label1(2).Caption(), "Zip Code");
  EXPECT_EQ(ce->Label1(4).Caption(), "Country");
  // The bytes are compared before and after, so a rewrite with any difference in content would
  // show.
  const std::string before = ReadBytes("data/myinfo.dat");
  ce->Text1(0).SetText("changed but not saved");
  ce->cmdClose.DoClick();
  EXPECT_EQ(ReadBytes("data/myinfo.dat"), before);
}

TEST_F(UserInfoTest, AFailedSaveIsReportedAndLeavesTheOldFile) {
  WritePlain("data/myinfo.dat", kHeader);
  auto f = Open<trelm::FSetting>();
  f->Text1(0).SetText("New company");
  // The new file cannot be written beside the old one.
  fs::create_directories(root / "data" / "myinfo.dat.new");
  f->cmdSave.DoClick();
  ASSERT_EQ(Presenter().Messages.size(), 1u);
  EXPECT_EQ(Presenter().Messages[0].Title, "Warning!");
  EXPECT_EQ(Presenter().Messages[0].Prompt.rfind("The file " + (root / "data/myinfo.dat").string() + " has not been written.", 0),
            0u)
      << Presenter().Messages[0].Prompt;
  // The user sees the file and the reason, but not the name of the routine, unlike the message for
  // a failed load.
  EXPECT_EQ(Presenter().Messages[0].Prompt.find("SaveMyInfo"), std::string::npos);
  EXPECT_TRUE(f->IsLoaded());
  std::vector<std::string> back;
  // Starts as true so that the check proves GetMyInfo has reset it.
  bool failed = true;
  trelm::GetMyInfo((root / "data/myinfo.dat").string(), back, failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(back, kHeader);

  // Without a data folder nothing is written either.
  fs::remove_all(root / "data");
  f->cmdSave.DoClick();
  ASSERT_EQ(Presenter().Messages.size(), 2u);
  EXPECT_NE(Presenter().Messages[1].Prompt.find("The folder " + (root / "data").string() + " does not exist."),
            std::string::npos)
      << Presenter().Messages[1].Prompt;
  // Saving reports the absent folder and does not create it.
  EXPECT_FALSE(fs::exists(root / "data"));
}

TEST_F(UserInfoTest, EnterAndTheArrowsMoveThroughTheBoxesInIndexOrder) {
  auto f = Open<trelm::FSettingUSA>();
  f->Text1(0).SetFocus();
  // Lets the focus change take effect before the key is sent, since the key goes to the focused
  // box.
  forms::DoEvents();
  dialogtest::PressEnter();
  EXPECT_TRUE(f->Text1(1).HasFocus());
  EXPECT_EQ(f->Text1(0).Text(), "") << "Enter is swallowed";
  dialogtest::PressKey(Qt::Key_Down, "");
  EXPECT_TRUE(f->Text1(2).HasFocus()) << "the ZIP box, third in index order";
  dialogtest::PressKey(Qt::Key_Down, "");
  EXPECT_TRUE(f->Text1(3).HasFocus());
  dialogtest::PressKey(Qt::Key_Up, "");
  dialogtest::PressKey(Qt::Key_Up, "");
  EXPECT_TRUE(f->Text1(1).HasFocus());
  f->Text1(8).SetFocus();
  forms::DoEvents();
  // From the last box, index 8, Enter leads on to the Save button and does not wrap round to the
  // first box.
  dialogtest::PressEnter();
  EXPECT_TRUE(f->cmdSave.HasFocus());
}

TEST_F(UserInfoTest, TheMenuOpensTheFormOfTheProductsVersion) {
  std::vector<std::string> opened;
  // The hook notes which form was opened and unloads it at once, so that each modal call returns
  // without a user.
  forms::SetModalHook([&](forms::Form& form) {
    opened.push_back(form.Name());
    form.Unload();
  });
  trelm::ShowPrintoutHeaderSettings();
  ProgramGlobals.ProductsVersion = trelm::kProductsVersionASME;
  trelm::ShowPrintoutHeaderSettings();
  EXPECT_EQ(opened, (std::vector<std::string>{"FSetting", "FSettingUSA"}));
}

}  // namespace
