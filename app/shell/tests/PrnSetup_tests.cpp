// The printer selection: the profile value of the default printer and its parts, the profile
// functions' buffer, and the dialog over a list of printers (the default preselected, the choice
// kept until the program ends, a machine without printers).
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "FPrnSetup.h"
#include "mPrnSetup.h"

namespace {

using trelm::PrinterEntry;

// Both fields are public and read afresh at each call, so a test can change the printers or the
// default after SetUp and the next dialog sees it without registering the platform again.
class ListedPrinters : public trelm::PrinterPlatform {
 public:
  std::vector<PrinterEntry> list;
  // Device, driver and port in one string, separated by commas; an empty string stands for a
  // machine without a default printer.
  std::string profile;
  std::vector<PrinterEntry> Printers() override { return list; }
  std::string DefaultDeviceProfile() override { return profile; }
};

class PrnSetupTest : public dialogtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    printers = std::make_shared<ListedPrinters>();
    printers->list = {{"Office Printer", "HP LaserJet 4250"}, {"Plotter", "DesignJet T650"}, {"PDF", "CUPS-PDF"}};
    printers->profile = "Plotter,DesignJet T650,";
    // The call hands back the platform it replaces. TearDown must put that one back, or a later
    // test of the desktop's own list would read these three printers.
    previous = trelm::SetPrinterPlatform(printers);
    // The remembered choice and the current printer outlive a dialog and a test, so both are
    // emptied here and again in TearDown; a name left over would be preselected in place of the
    // default.
    trelm::SelectedPrinter.clear();
    trelm::SetCurrentPrinter({});
  }
  void TearDown() override {
    trelm::SetPrinterPlatform(previous);
    trelm::SelectedPrinter.clear();
    trelm::SetCurrentPrinter({});
    DialogTest::TearDown();
  }
  // Each call builds a new form, so what one dialog passes to the next can only come from the
  // program-wide selection. The returned pointer keeps the form readable after it has closed.
  std::shared_ptr<trelm::FPrnSetup> Open() {
    auto f = std::make_shared<trelm::FPrnSetup>();
    f->Show();
    return f;
  }

  std::shared_ptr<ListedPrinters> printers;
  std::shared_ptr<trelm::PrinterPlatform> previous;
};

TEST_F(PrnSetupTest, TheDefaultPrinterIsSplitAtItsFirstTwoCommas) {
  struct Case {
    std::string profile, device, driver, port;
  };
  // The second case has three commas: the first ends the device, the second the driver, and the
  // rest, "Ne01:,x", stays whole as the port. Without a comma the whole text is the device.
  const Case cases[] = {
      {"Office Printer,winspool,Ne01:", "Office Printer", "winspool", "Ne01:"},
      {"Office Printer,winspool,Ne01:,x", "Office Printer", "winspool", "Ne01:,x"},
      {"Plotter,DesignJet T650,", "Plotter", "DesignJet T650", ""},
      {"Lonely", "Lonely", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    printers->profile = c.profile;
    // The fields start as "old" so that one the function fails to overwrite is noticed; an empty
    // profile must empty all three.
    trelm::DefaultPrinterInfo info{"old", "old", "old"};
    trelm::GetDefaultPrinter(info);
    EXPECT_EQ(info.DeviceName, c.device) << c.profile;
    EXPECT_EQ(info.DriverName, c.driver) << c.profile;
    EXPECT_EQ(info.PortName, c.port) << c.profile;
  }
}

TEST_F(PrnSetupTest, ProfileValuesComeFromTheSystemProfileOrAFile) {
  printers->profile = "Office Printer,winspool,Ne01:";
  EXPECT_EQ(trelm::GetProfileValue("windows", "device", "none", "   "), "Office Printer,winspool,Ne01:")
      << "a file name of blanks reads the system profile";
  // Section and key are matched without regard to case, here for the system profile and below for
  // a file.
  EXPECT_EQ(trelm::GetProfileValue("Windows", "Device", "none", ""), "Office Printer,winspool,Ne01:");
  EXPECT_EQ(trelm::GetProfileValue("windows", "spooler", "none", ""), "none");
  printers->profile.clear();
  EXPECT_EQ(trelm::GetProfileValue("windows", "device", "none", ""), "none") << "no default printer";

  // The key "device" stands in two sections with different values, so a search that ignored the
  // section headings would be noticed. The blanks around the first equals sign must not reach the
  // value.
  WritePlain("data/settings.ini", {"; printing", "[Windows]", "device = Plotter,drv,LPT1:", "[other]", "device=x",
                                   "long=" + std::string(300, 'a')});
  const std::string file = (root / "data/settings.ini").string();
  EXPECT_EQ(trelm::GetProfileValue("windows", "DEVICE", "", file), "Plotter,drv,LPT1:");
  EXPECT_EQ(trelm::GetProfileValue("other", "missing", "dflt", file), "dflt");
  EXPECT_EQ(trelm::GetProfileValue("other", "device", "", (root / "absent.ini").string()), "");
  EXPECT_EQ(trelm::GetProfileValue("other", "long", "", file), std::string(255, 'a')) << "cut to the buffer";
}

TEST_F(PrnSetupTest, TheDefaultIsProposedFirstAndAChoiceIsKept) {
  auto f = Open();
  ASSERT_EQ(f->CboPrinter.ListCount(), 3);
  EXPECT_EQ(f->CboPrinter.Text(), "Plotter") << "the system's default printer";
  EXPECT_EQ(f->Label1.Caption(), "DesignJet T650");
  // Opening alone already stores the proposed name here, while CurrentPrinter is still empty until
  // OK.
  EXPECT_EQ(trelm::SelectedPrinter, "Plotter");
  EXPECT_FALSE(f->TxtMsg.Visible());
  // Setting the index by code updates the label like a user's choice, but the move from "Plotter"
  // to "Office Printer" is not remembered before OK.
  f->CboPrinter.SetListIndex(0);
  EXPECT_EQ(f->Label1.Caption(), "HP LaserJet 4250");
  f->CmdCanc.DoClick();
  EXPECT_FALSE(f->IsLoaded());
  EXPECT_EQ(trelm::CurrentPrinter().DeviceName, "") << "Cancel changes nothing";

  auto g = Open();
  EXPECT_EQ(g->CboPrinter.Text(), "Plotter") << "after Cancel the default again";
  g->CboPrinter.SetListIndex(2);
  g->CmdOK.DoClick();
  EXPECT_FALSE(g->IsLoaded());
  EXPECT_EQ(trelm::CurrentPrinter().DeviceName, "PDF");
  EXPECT_EQ(trelm::SelectedPrinter, "PDF");

  auto h = Open();
  EXPECT_EQ(h->CboPrinter.Text(), "PDF") << "the printer chosen last";
  EXPECT_EQ(h->Label1.Caption(), "CUPS-PDF");
  h->Unload();

  // The remembered printer has gone meanwhile: the first one is proposed.
  printers->list.pop_back();
  // SelectedPrinter still says "PDF". The system default "Plotter" is in the list at index 1, yet
  // index 0 is expected: a remembered name that is not found does not fall back to the default.
  auto i = Open();
  EXPECT_EQ(i->CboPrinter.ListIndex(), 0);
  EXPECT_EQ(i->CboPrinter.Text(), "Office Printer");
  i->Unload();
  // Names are compared exactly.
  trelm::SelectedPrinter = "plotter";
  auto j = Open();
  // A comparison that ignored case would find "Plotter" and give index 1.
  EXPECT_EQ(j->CboPrinter.ListIndex(), 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrnSetupTest, WithoutADefaultOrWithoutPrintersTheDialogStillWorks) {
  printers->profile = "";
  auto f = Open();
  EXPECT_EQ(f->CboPrinter.ListIndex(), 0);
  EXPECT_TRUE(f->CboPrinter.Enabled());
  f->CboPrinter.SetListIndex(1);
  f->CmdOK.DoClick();
  EXPECT_EQ(trelm::SelectedPrinter, "Plotter");

  printers->list.clear();
  // A current printer is set beforehand, so that OK on an empty list can be seen to leave it
  // alone.
  trelm::SetCurrentPrinter({"Plotter", "DesignJet T650"});
  auto g = Open();
  EXPECT_TRUE(g->TxtMsg.Visible());
  EXPECT_EQ(g->TxtMsg.Text(), "No printer has been installed on this PC!");
  EXPECT_FALSE(g->CboPrinter.Enabled());
  EXPECT_EQ(g->CboPrinter.ListCount(), 0);
  EXPECT_EQ(g->Label1.Caption(), "");
  g->CmdOK.DoClick();
  EXPECT_FALSE(g->IsLoaded()) << "OK closes the dialog";
  EXPECT_EQ(trelm::CurrentPrinter().DeviceName, "Plotter") << "and changes nothing";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PrnSetupTest, TheMenuOpensItModally) {
  int shown = 0;
  // The hook acts as the user while the form is shown modally; it has to close the form itself so
  // that ShowPrinterSelection can return.
  forms::SetModalHook([&](forms::Form& form) {
    ++shown;
    auto& f = static_cast<trelm::FPrnSetup&>(form);
    EXPECT_EQ(f.Caption(), "Set a printer");
    f.CboPrinter.SetListIndex(0);
    f.CmdOK.DoClick();
  });
  trelm::ShowPrinterSelection();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(trelm::SelectedPrinter, "Office Printer");
  EXPECT_TRUE(forms::FindLoadedForm("FPrnSetup") == nullptr);
}

// The desktop's own list: on a machine without a print system it is empty, and the dialog says so.
TEST(PrnSetupDesktop, TheDesktopListCanBeRead) {
  // No fixture here, so this is the platform that the program uses by itself. The checks compare
  // the dialog with whatever list the machine gives, and hold with or without printers.
  trelm::PrinterPlatform& desktop = trelm::CurrentPrinterPlatform();
  const auto list = desktop.Printers();
  for (const auto& p : list) EXPECT_FALSE(p.DeviceName.empty());
  auto f = std::make_shared<trelm::FPrnSetup>();
  f->Show();
  EXPECT_EQ(f->TxtMsg.Visible(), list.empty());
  EXPECT_EQ(f->CboPrinter.ListCount(), static_cast<vb::Integer>(list.size()));
  f->Unload();
}

}  // namespace
