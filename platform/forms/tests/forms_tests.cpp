// The control layer under the offscreen platform: the events the form logic relies on, focus moves
// with Validate, keyboard handlers, control arrays, the life of forms, the main window and its menus.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPushButton>
#include <QPalette>
#include <QStandardPaths>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <unistd.h>

#include "com/object.h"
#include "forms/application.h"
#include "forms/form.h"
#include "forms/mdiform.h"
#include "forms/scripted_presenter.h"
#include "vb/error.h"

// Delivers one key press and release to the focus widget (defined at the end).
void SendTestKey(int qtKey, const char* text);

namespace {

using namespace forms;

int ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

// A small input form: three boxes in a row, a combo in each style, a list, two option groups.
class Entry : public Form {
 public:
  explicit Entry(std::string name = "FEntry", FormKind kind = FormKind::Window) : Form(std::move(name), kind) {}
  TextBox& txtA = Add<TextBox>("txtA");
  TextBox& txtB = Add<TextBox>("txtB");
  TextBox& txtC = Add<TextBox>("txtC");
  ComboBox& cboEdit = Add<ComboBox>("cboEdit", ComboBox::DropdownCombo);
  ComboBox& cboList = Add<ComboBox>("cboList", ComboBox::DropdownList);
  ListBox& lstItems = Add<ListBox>("lstItems");
  CheckBox& chkFlag = Add<CheckBox>("chkFlag");
  Frame& fraLeft = Add<Frame>("fraLeft");
  OptionButton& optA = AddTo<OptionButton>(fraLeft, "optA");
  OptionButton& optB = AddTo<OptionButton>(fraLeft, "optB");
  OptionButton& optOther = Add<OptionButton>("optOther");
  CommandButton& cmdOK = Add<CommandButton>("cmdOK");

  bool refuseUnload = false;
  int unloads = 0;
  std::function<void()> onLoad;

 protected:
  void Form_Load() override {
    txtA.Move(100, 100, 1000, 300);
    txtB.Move(100, 500, 1000, 300);
    txtC.Move(100, 900, 1000, 300);
    if (onLoad) onLoad();
  }
  void Form_QueryUnload(bool& cancel, vb::Integer) override { cancel = refuseUnload; }
  void Form_Unload(bool&) override { ++unloads; }
};

std::shared_ptr<Entry> ShownEntry() {
  auto f = std::make_shared<Entry>();
  f->Show();
  f->Activate();
  return f;
}

TEST(Controls, SettingValuesFromCodeFiresTheUsersEvents) {
  auto f = ShownEntry();
  int change = 0, comboClick = 0, listClick = 0, checkClick = 0;
  f->txtA.Change = [&] { ++change; };
  f->cboList.Click = [&] { ++comboClick; };
  f->lstItems.Click = [&] { ++listClick; };
  f->chkFlag.Click = [&] { ++checkClick; };

  f->txtA.SetText("12.5");
  f->txtA.SetText("12.5");  // unchanged text: no Change
  EXPECT_EQ(change, 1);

  for (auto* c : {&f->cboList, &f->cboEdit}) {
    c->AddItem("R134a");
    c->AddItem("R407C");
    c->AddItem("R404A", 0);
    EXPECT_EQ(c->ListIndex(), -1) << "adding items selects nothing";
  }
  EXPECT_EQ(f->cboList.List(0), "R404A");
  EXPECT_EQ(f->cboList.List(7), "");
  f->cboList.SetListIndex(2);
  EXPECT_EQ(comboClick, 1);
  EXPECT_EQ(f->cboList.Text(), "R407C");
  f->cboList.SetText("r134a");  // a drop-down list selects the item of that text
  EXPECT_EQ(f->cboList.ListIndex(), 1);
  EXPECT_EQ(comboClick, 2);
  EXPECT_EQ(ErrorOf([&] { f->cboList.SetText("water"); }), 383);
  EXPECT_EQ(ErrorOf([&] { f->cboList.SetListIndex(3); }), 380);
  f->cboList.AddItem("R22", 0);  // inserting before the selection keeps the selected item
  EXPECT_EQ(f->cboList.Text(), "R134a");
  f->cboList.Clear();
  EXPECT_EQ(f->cboList.ListIndex(), -1);
  EXPECT_EQ(comboClick, 2) << "Clear fires nothing";

  int typed = 0;
  f->cboEdit.Change = [&] { ++typed; };
  f->cboEdit.SetText("own fluid");
  EXPECT_EQ(f->cboEdit.Text(), "own fluid");
  EXPECT_EQ(f->cboEdit.ListIndex(), -1);
  EXPECT_EQ(typed, 1);

  f->lstItems.AddItem("first");
  f->lstItems.AddItem("second");
  f->lstItems.SetItemData(1, 42);
  f->lstItems.SetListIndex(1);
  EXPECT_EQ(listClick, 1);
  EXPECT_EQ(f->lstItems.Text(), "second");
  EXPECT_EQ(f->lstItems.ItemData(1), 42);
  f->lstItems.RemoveItem(0);
  EXPECT_EQ(f->lstItems.ItemData(0), 42);

  f->chkFlag.SetValue(CheckBox::Checked);
  f->chkFlag.SetValue(CheckBox::Checked);
  EXPECT_EQ(checkClick, 1);
  f->chkFlag.DoClick();
  EXPECT_EQ(f->chkFlag.Value(), CheckBox::Unchecked);
  EXPECT_EQ(checkClick, 2);
  f->Unload();
}

TEST(Controls, ACheckBoxListTicksAnyNumberOfItemsAndTheUsersTickClicks) {
  auto f = ShownEntry();
  int clicks = 0;
  f->lstItems.Click = [&] { ++clicks; };
  f->lstItems.AddItem("Exclude size corr.");
  f->lstItems.SetStyle(ListBox::CheckBoxStyle);
  f->lstItems.AddItem("Exclude LowT corr.");
  EXPECT_FALSE(f->lstItems.Selected(0));
  EXPECT_FALSE(f->lstItems.Selected(1));

  f->lstItems.SetSelected(1, true);
  f->lstItems.SetSelected(1, true);  // no change: no Click
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(f->lstItems.Selected(0));
  EXPECT_TRUE(f->lstItems.Selected(1));

  // The user's tick in the box of the first item, as the list widget delivers it.
  auto* list = static_cast<QListWidget*>(f->lstItems.Widget());
  ASSERT_TRUE(list->item(0)->flags() & Qt::ItemIsUserCheckable) << "items added before the style get a box too";
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(f->lstItems.Selected(0));
  EXPECT_TRUE(f->lstItems.Selected(1)) << "both items stay ticked";

  f->lstItems.SetSelected(0, false);
  EXPECT_EQ(clicks, 3);
  EXPECT_FALSE(f->lstItems.Selected(0));
  EXPECT_EQ(ErrorOf([&] { (void)f->lstItems.Selected(2); }), 381);
  EXPECT_EQ(ErrorOf([&] { f->lstItems.SetSelected(-1, true); }), 381);
  EXPECT_EQ(ErrorOf([&] { f->lstItems.SetStyle(2); }), 380);
  f->Unload();
}

TEST(Controls, AMultiLineBoxKeepsItsLinesAndScrollsVertically) {
  auto f = std::make_shared<Form>("FReport", FormKind::Window);
  MultiLineTextBox& report = f->Own(std::make_unique<MultiLineTextBox>(*f, "txtReport", f->Body()));
  f->Show();
  EXPECT_EQ(report.TypeName(), "TextBox") << "the form logic treats it as a text box";
  EXPECT_TRUE(report.HasVerticalScrollBar());
  int change = 0;
  report.Change = [&] { ++change; };
  EXPECT_EQ(report.LineCount(), 1);

  // CR LF separates the lines and comes back as written; a lone LF is a line break as well.
  report.SetText("Calculation Report:\r\nMJX263-10 - W0031\r\n");
  EXPECT_EQ(report.Text(), "Calculation Report:\r\nMJX263-10 - W0031\r\n");
  EXPECT_EQ(report.LineCount(), 3);
  EXPECT_EQ(change, 1);
  report.SetText("Calculation Report:\r\nMJX263-10 - W0031\r\n");
  EXPECT_EQ(change, 1) << "the same text again fires nothing";
  report.SetText("a\nb");
  EXPECT_EQ(report.Text(), "a\r\nb");
  report.SetText("");
  EXPECT_EQ(report.Text(), "");
  EXPECT_EQ(change, 3);

  // Pieces added at the end make what one SetText makes, and the box still shows its first line.
  std::string whole = "Calculation Report:\r\n";
  report.AppendText(whole);
  for (int k = 0; k < 60; ++k) {
    const std::string line = "MJX" + std::to_string(k) + " - W0031\r\n";
    whole += line;
    report.AppendText(line);
  }
  whole += "Line 12: no model";
  report.AppendText("Line 12: no model");
  EXPECT_EQ(report.Text(), whole);
  EXPECT_EQ(report.LineCount(), 62);
  const auto& edit = *static_cast<QPlainTextEdit*>(report.Widget());
  EXPECT_EQ(edit.textCursor().position(), 0);
  EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
  const int appended = change;
  report.SetText(whole);
  EXPECT_EQ(change, appended) << "the same text set whole changes nothing";

  report.SetLocked(true);
  EXPECT_TRUE(report.Locked());
  f->Unload();
}

TEST(Controls, OptionButtonsAreExclusiveWithinTheirContainerOnly) {
  auto f = ShownEntry();
  int clicks = 0;
  f->optB.Click = [&] { ++clicks; };
  f->optOther.SetValue(true);
  f->optA.SetValue(true);
  f->optB.SetValue(true);
  EXPECT_FALSE(f->optA.Value());
  EXPECT_TRUE(f->optB.Value());
  EXPECT_TRUE(f->optOther.Value()) << "a button outside the frame is another group";
  EXPECT_EQ(clicks, 1);
  f->optB.SetValue(false);
  EXPECT_FALSE(f->optB.Value());
  EXPECT_EQ(clicks, 1) << "clearing fires nothing";
  f->Unload();
}

TEST(Focus, ValidateCanKeepTheFocusAndRunsOnlyForValidatingTargets) {
  auto f = ShownEntry();
  bool refuse = true;
  int validations = 0, lost = 0, got = 0;
  f->txtA.Validate = [&](bool& cancel) {
    ++validations;
    cancel = refuse;
  };
  f->txtA.LostFocus = [&] { ++lost; };
  f->txtB.GotFocus = [&] { ++got; };
  f->txtA.SetFocus();
  DoEvents();
  ASSERT_TRUE(f->txtA.HasFocus());

  f->txtB.SetFocus();
  DoEvents();
  EXPECT_EQ(validations, 1);
  EXPECT_TRUE(f->txtA.HasFocus()) << "a refused value keeps the focus";
  EXPECT_EQ(lost + got, 0);

  f->txtC.CausesValidation = false;
  f->txtC.SetFocus();
  DoEvents();
  EXPECT_EQ(validations, 1) << "a control that does not cause validation";
  EXPECT_TRUE(f->txtC.HasFocus());

  f->txtA.SetFocus();
  refuse = false;
  f->txtB.SetFocus();
  DoEvents();
  EXPECT_EQ(validations, 2);
  EXPECT_TRUE(f->txtB.HasFocus());
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(got, 1);
  f->Unload();
}

TEST(Keyboard, EnterAndArrowsMoveTheFocusThroughTheHandlers) {
  auto f = ShownEntry();
  // The handlers of an input form: Enter goes to the next box, the up arrow back to the previous.
  for (TextBox* t : {&f->txtA, &f->txtB, &f->txtC}) {
    t->KeyPress = [](vb::Integer& k) {
      if (k == 13) {
        k = 0;
        SendTab();
      }
      if (k == 'x') k = 0;  // a character the box refuses
      if (k == 'a') k = 'A';
    };
    t->KeyUp = [](vb::Integer& code, vb::Integer) {
      if (code == key::Up) SendShiftTab();
      if (code == key::Down) SendTab();
    };
  }
  f->txtA.SetFocus();
  DoEvents();
  auto press = [](int qtKey, const char* text) {
    SendTestKey(qtKey, text);
  };
  press(0x01000004 /* Return */, "\r");
  EXPECT_TRUE(f->txtB.HasFocus());
  EXPECT_EQ(f->txtA.Text(), "") << "Enter is swallowed";
  press('X', "x");
  press('A', "a");
  press('B', "b");
  EXPECT_EQ(f->txtB.Text(), "Ab");
  press(0x01000015 /* Down */, "");
  EXPECT_TRUE(f->txtC.HasFocus());
  press(0x01000013 /* Up */, "");
  press(0x01000013 /* Up */, "");
  EXPECT_TRUE(f->txtA.HasFocus());
  f->Unload();
}

// A run-time error that leaves a handler the session started is reported with the form, control and
// event, and goes no further; one raised by a handler that the program's own code fired inside
// another handler reaches that code, as any error of a call does.
TEST(Events, AnErrorLeavingAHandlerIsReportedAndAnErrorOfCodeReachesTheCode) {
  struct Report {
    vb::Long number;
    std::string description, routine;
  };
  std::vector<Report> reports;
  SetEventErrorReporter([&](vb::Long n, const std::string& d, const std::string& r) { reports.push_back({n, d, r}); });
  auto f = ShownEntry();
  f->txtA.KeyPress = [](vb::Integer&) { vb::Raise(vb::err::TypeMismatch); };
  f->txtA.LostFocus = [] { vb::Raise(vb::err::Overflow); };
  f->chkFlag.Click = [] { throw std::runtime_error("out of range"); };
  int caughtByCode = 0;
  f->txtB.Change = [] { vb::Raise(vb::err::DivisionByZero); };
  f->cmdOK.Click = [&] {
    try {
      f->txtB.SetText("changed");
    } catch (const vb::Error& e) {
      caughtByCode = e.Number();
    }
  };
  f->txtA.SetFocus();
  DoEvents();
  SendTestKey('X', "x");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, 13);
  EXPECT_EQ(reports[0].description, "Type mismatch");
  EXPECT_EQ(reports[0].routine, "FEntry/txtA_KeyPress");
  f->txtB.SetFocus();
  DoEvents();
  EXPECT_TRUE(f->txtB.HasFocus()) << "the focus moved on in spite of the error";
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].routine, "FEntry/txtA_LostFocus");
  f->chkFlag.DoClick();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[2].number, 51);
  EXPECT_EQ(reports[2].description, "out of range");
  EXPECT_EQ(reports[2].routine, "FEntry/chkFlag_Click");
  f->cmdOK.DoClick();
  EXPECT_EQ(caughtByCode, 11) << "the Change fired by the Click's code";
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_TRUE(f->IsLoaded());
  SetEventErrorReporter(nullptr);
  f->Unload();
}

// A press of the mouse on a button that a refused value keeps the focus from does not click it.
TEST(Events, AButtonIsNotClickedWhenValidateKeepsTheFocusFromIt) {
  auto f = ShownEntry();
  int clicks = 0;
  bool refuse = true;
  f->cmdOK.Click = [&] { ++clicks; };
  f->txtA.Validate = [&](bool& cancel) { cancel = refuse; };
  f->txtA.SetFocus();
  DoEvents();
  QWidget* button = f->cmdOK.Widget();
  auto click = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // What the desktop does on the press before the button sees it: the focus moves there.
    button->setFocus(Qt::MouseFocusReason);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    DoEvents();
  };
  click();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(f->txtA.HasFocus());
  f->cmdOK.DoClick();
  EXPECT_EQ(clicks, 1) << "the program's own click is not refused";
  refuse = false;
  click();
  EXPECT_EQ(clicks, 2);
  f->Unload();
}

// Forms that hold the user's work ask before the user closes them; typing counts as work, the
// program's own changes do not.
TEST(Forms, ClosingAFormWithTheUsersWorkAsksFirst) {
  struct Work : Entry {
    bool HoldsUserWork() const override { return InputsChangedByUser(); }
  };
  int asked = 0;
  bool agree = false;
  SetCloseQuestion([&](Form&) {
    ++asked;
    return agree;
  });
  auto f = std::make_shared<Work>();
  f->Show();
  f->Activate();
  f->txtA.SetText("by the program");
  EXPECT_FALSE(f->InputsChangedByUser());
  f->txtA.SetFocus();
  DoEvents();
  SendTestKey('A', "a");
  EXPECT_TRUE(f->InputsChangedByUser());
  EXPECT_FALSE(f->CloseByUser());
  EXPECT_EQ(asked, 1);
  f->Body()->close();  // the window's close box
  DoEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(f->IsLoaded());
  agree = true;
  EXPECT_TRUE(f->CloseByUser());
  EXPECT_EQ(f->unloads, 1);
  // A fresh form has no work and closes at once; a form that keeps no work never asks.
  auto fresh = std::make_shared<Work>();
  fresh->Show();
  EXPECT_TRUE(fresh->CloseByUser());
  auto plain = ShownEntry();
  plain->txtA.SetFocus();
  DoEvents();
  SendTestKey('A', "a");
  EXPECT_TRUE(plain->CloseByUser());
  EXPECT_EQ(asked, 3);
  SetCloseQuestion(nullptr);
}

TEST(Keyboard, EnterClicksTheDefaultButtonWhenNoHandlerUsesIt) {
  auto f = ShownEntry();
  int ok = 0;
  f->cmdOK.Default = true;
  f->cmdOK.Click = [&] { ++ok; };
  f->txtA.SetFocus();
  DoEvents();
  SendTestKey(0x01000004, "\r");
  EXPECT_EQ(ok, 1);
  // A button that has the focus is pressed by Enter, default or not (as on the desktop).
  f->cmdOK.Default = false;
  f->cmdOK.SetFocus();
  DoEvents();
  SendTestKey(0x01000004, "\r");
  EXPECT_EQ(ok, 2);
  f->txtA.SetFocus();
  DoEvents();
  SendTestKey(0x01000004, "\r");
  EXPECT_EQ(ok, 2) << "no default button: Enter in a box presses nothing";
  f->Unload();
}

TEST(ControlArrays, ElementsReportTheirIndex) {
  class Boxes : public Form {
   public:
    Boxes() : Form("FBoxes", FormKind::Window) {
      txtValue.SetMaker([this](vb::Integer) -> TextBox& { return Own(std::make_unique<TextBox>(*this, "txtValue", Body())); });
      for (vb::Integer i = 0; i < 5; ++i) txtValue.Load(i);
    }
    ControlArray<TextBox> txtValue;
  };
  auto f = std::make_shared<Boxes>();
  std::vector<vb::Integer> changed;
  f->txtValue.Change = [&](vb::Integer i) { changed.push_back(i); };
  f->txtValue(4).SetText("60");
  f->txtValue(1).SetText("2");
  EXPECT_EQ(changed, (std::vector<vb::Integer>{4, 1}));
  EXPECT_EQ(f->txtValue.UBound(), 4);
  EXPECT_EQ(f->txtValue(3).Index(), 3);
  EXPECT_EQ(f->FindControl("TXTVALUE", 2), &f->txtValue(2));
  EXPECT_EQ(ErrorOf([&] { f->txtValue(7); }), 340);
  EXPECT_EQ(ErrorOf([&] { f->txtValue.Load(2); }), 360);
}

TEST(Properties, KindsWithoutAPropertyRaise438) {
  class Plain : public MDIForm {
   public:
    Plain() : MDIForm("FPlain") {}
    Menu& mnuFile = AddMenu("mnuFile", "&File");
    Timer& tmr = AddTimer("tmr");
  };
  auto f = std::make_shared<Plain>();
  EXPECT_EQ(ErrorOf([&] { f->mnuFile.Left(); }), 438);
  EXPECT_EQ(ErrorOf([&] { f->mnuFile.SetFontSize(10); }), 438);
  EXPECT_EQ(ErrorOf([&] { f->tmr.Move(0, 0, 10, 10); }), 438);
  EXPECT_EQ(ErrorOf([&] { f->tmr.FontSize(); }), 438);
  EXPECT_EQ(f->Controls().size(), 2u);
}

// A frame's font is its own: the controls inside keep theirs (a form scaled control by control
// would otherwise scale the inner controls twice).
TEST(Properties, AFramesFontDoesNotPassToItsControls) {
  class Framed : public Form {
   public:
    Framed() : Form("FFramed", FormKind::Window) {}
    Frame& fra = Add<Frame>("fra");
    Label& lbl = AddTo<Label>(fra, "lbl");
  };
  auto f = std::make_shared<Framed>();
  const double size = f->lbl.FontSize();
  f->fra.SetFontSize(size * 2);
  f->fra.SetFontName("Courier");
  f->fra.SetFontBold(true);
  EXPECT_DOUBLE_EQ(f->lbl.FontSize(), size);
  EXPECT_NE(f->lbl.FontName(), "Courier");
  EXPECT_FALSE(f->lbl.FontBold());
  f->lbl.SetFontSize(size * 1.5);
  EXPECT_DOUBLE_EQ(f->lbl.FontSize(), size * 1.5);
  EXPECT_DOUBLE_EQ(f->fra.FontSize(), size * 2);
}

// The caption that names a box for a message: the label before it on its row, else the one over
// it, in the box's own container only; option buttons and check boxes name boxes as labels do.
TEST(Properties, ABoxIsNamedByTheCaptionBeforeItOrOverIt) {
  class Named : public Form {
   public:
    Named() : Form("FNamed", FormKind::Window) {
      rowLabel.Move(100, 100, 1500, 300);  // reaches a little into the box's space
      rowBox.Move(1550, 80, 1000, 300);
      unit.Move(2600, 100, 350, 300);      // after the box: a unit, not its name
      farLabel.Move(100, 560, 600, 300);
      nearLabel.Move(800, 560, 600, 300);
      nearBox.Move(1500, 540, 1000, 300);
      headLabel.Move(3000, 100, 1000, 300);
      columnBox.Move(3000, 440, 1000, 300);
      option.Move(100, 1000, 1400, 300);
      optionBox.Move(1550, 1000, 1000, 300);
      fra.Move(100, 1500, 3000, 1000);
      inner.Move(100, 300, 1000, 300);
      loneBox.Move(4500, 2000, 1000, 300);
      rowLabel.SetCaption("&Dew Temp.:");
      unit.SetCaption("\xC2\xB0""C");
      farLabel.SetCaption("Far");
      nearLabel.SetCaption("Near");
      headLabel.SetCaption("Tube Dst");
      option.SetCaption("Capacity");
      fra.SetCaption("Frame title");
    }
    Label& rowLabel = Add<Label>("rowLabel");
    TextBox& rowBox = Add<TextBox>("rowBox");
    Label& unit = Add<Label>("unit");
    Label& farLabel = Add<Label>("farLabel");
    Label& nearLabel = Add<Label>("nearLabel");
    TextBox& nearBox = Add<TextBox>("nearBox");
    Label& headLabel = Add<Label>("headLabel");
    TextBox& columnBox = Add<TextBox>("columnBox");
    OptionButton& option = Add<OptionButton>("option");
    TextBox& optionBox = Add<TextBox>("optionBox");
    Frame& fra = Add<Frame>("fra");
    TextBox& inner = AddTo<TextBox>(fra, "inner");
    TextBox& loneBox = Add<TextBox>("loneBox");
  };
  auto f = std::make_shared<Named>();
  const std::pair<const Control*, const char*> cases[] = {
      {&f->rowBox, "Dew Temp."}, {&f->nearBox, "Near"},   {&f->columnBox, "Tube Dst"},
      {&f->optionBox, "Capacity"}, {&f->inner, ""},       {&f->loneBox, ""},
  };
  for (const auto& [box, caption] : cases) EXPECT_EQ(NamingCaption(*box), caption) << box->Name();

  // The caption is found once and kept, and found anew when what it depends on changes: a caption
  // renamed (an application switch), a label moved, a control made nearer, an option renamed.
  struct Change {
    const char* what;
    std::function<void()> make;
    const Control* box;
    const char* caption;
  };
  const Change changes[] = {
      {"the label renamed", [&] { f->rowLabel.SetCaption("Cond.Temp. (DEW)"); }, &f->rowBox, "Cond.Temp. (DEW)"},
      {"the same caption again", [&] { f->rowLabel.SetCaption("Cond.Temp. (DEW)"); }, &f->rowBox, "Cond.Temp. (DEW)"},
      {"the near label moved over the other box", [&] { f->nearLabel.Move(3000, 900, 900, 300); }, &f->nearBox, "Far"},
      {"the option renamed", [&] { f->option.SetCaption("Flow rate"); }, &f->optionBox, "Flow rate"},
      {"a label made beside the lone box", [&] {
         Label& added = f->Own(std::make_unique<Label>(*f, "added", f->Body()));
         added.Move(3500, 2000, 900, 300);
         added.SetCaption("Lone");
       }, &f->loneBox, "Lone"},
      {"the label emptied", [&] { f->rowLabel.SetCaption(""); }, &f->rowBox, ""},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(NamingCaption(*c.box), c.caption) << c.what;
    EXPECT_EQ(NamingCaption(*c.box), c.caption) << c.what << ", asked again";
  }
}

// The hourglass over a form while it works, over the whole program while the screen's pointer is
// set; a button painted in a colour of its own and back in the face colour.
TEST(Properties, PointersAndButtonColours) {
  class Busy : public Form {
   public:
    Busy() : Form("FBusy", FormKind::Window) {}
    CommandButton& cmd = Add<CommandButton>("cmd");
  };
  auto f = std::make_shared<Busy>();
  f->Show();
  EXPECT_EQ(f->MousePointer(), pointer::Default);
  f->SetMousePointer(pointer::Hourglass);
  EXPECT_EQ(f->Body()->cursor().shape(), Qt::WaitCursor);
  f->SetMousePointer(pointer::Default);
  EXPECT_NE(f->Body()->cursor().shape(), Qt::WaitCursor);

  for (int twice = 0; twice < 2; ++twice) SetScreenMousePointer(pointer::Hourglass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  SetScreenMousePointer(pointer::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one reset undoes the hourglass however often it was set";
  EXPECT_EQ(ScreenMousePointer(), pointer::Default);

  EXPECT_EQ(f->cmd.BackColor(), color::ButtonFace);
  f->cmd.SetBackColor(0x0000FF);
  f->cmd.Refresh();
  EXPECT_EQ(f->cmd.Widget()->palette().color(QPalette::Button), QColor(255, 0, 0));
  f->cmd.SetBackColor(color::ButtonFace);
  EXPECT_EQ(f->cmd.Widget()->palette().color(QPalette::Button), QApplication::palette().color(QPalette::Button));
  f->Unload();
}

// A picture button shows the picture of a file, or one the program draws; a file that is missing
// or no picture is refused with its error and leaves the button as it was.
TEST(Properties, PictureButtonsShowAFileOrADrawnPicture) {
  class Pictures : public Form {
   public:
    Pictures() : Form("FPictures", FormKind::Window) {}
    CommandButton& file = Add<CommandButton>("file");
    CommandButton& drawn = Add<CommandButton>("drawn");
  };
  auto f = std::make_shared<Pictures>();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("forms_pictures_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  QImage bmp(24, 20, QImage::Format_RGB32);
  bmp.fill(Qt::darkBlue);
  ASSERT_TRUE(bmp.save(QString::fromStdString((dir / "print.bmp").string()), "BMP"));
  std::ofstream(dir / "broken.bmp") << "no picture";
  for (const auto& [name, error] : std::vector<std::pair<std::string, int>>{{"missing.bmp", 53}, {"broken.bmp", 481}}) {
    SCOPED_TRACE(name);
    try {
      f->file.LoadPicture((dir / name).string());
      ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.Number(), error);
    }
    EXPECT_FALSE(f->file.HasPicture());
  }
  f->file.LoadPicture((dir / "print.bmp").string());
  f->file.SetToolTipText("Print");
  EXPECT_TRUE(f->file.HasPicture());
  EXPECT_EQ(f->file.ToolTipText(), "Print");
  EXPECT_EQ(static_cast<QPushButton*>(f->file.Widget())->iconSize(), QSize(24, 20));
  // In a button too low for it the picture keeps its proportions and a border.
  f->file.Move(0, 0, 600, 240);  // 40 x 16 pixels
  f->file.LoadPicture((dir / "print.bmp").string());
  EXPECT_EQ(static_cast<QPushButton*>(f->file.Widget())->iconSize(), QSize(12, 10));
  f->drawn.SetPicture(CommandButton::DrawnPicture::Magnifier);
  EXPECT_TRUE(f->drawn.HasPicture());
  EXPECT_EQ(static_cast<QPushButton*>(f->drawn.Widget())->iconSize(), QSize(16, 15));
  std::filesystem::remove_all(dir);
}

class Probe : public DispatchForm<Probe> {
 public:
  Probe() : DispatchForm("FProbe") {}
  static const com::MethodTable<Probe>& Methods() {
    static const auto table = com::MethodTable<Probe>().Add("UpdateUnits", &Probe::UpdateUnits);
    return table;
  }
  void UpdateUnits(vb::Integer& from, vb::Integer& to) { calls.emplace_back(from, to); }
  std::vector<std::pair<int, int>> calls;
};

TEST(Forms, ByNameMethodsAndTheCollectionOfLoadedForms) {
  auto probe = std::make_shared<Probe>();
  auto plain = std::make_shared<Entry>("FPlain");
  probe->Load();
  plain->Load();
  vb::Integer a = 0, b = 2;
  com::Call(*probe, "updateunits", a, b);
  EXPECT_EQ(probe->calls, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(ErrorOf([&] { com::Call(*plain, "UpdateUnits", a, b); }), 438);
  EXPECT_EQ(FindLoadedForm("fprobe"), probe);
  EXPECT_TRUE(probe->Unload());
  EXPECT_TRUE(plain->Unload());
  EXPECT_EQ(FindLoadedForm("FProbe"), nullptr);
}

TEST(Forms, ADefaultInstanceIsTheLoadedOneUntilItUnloads) {
  auto first = DefaultInstance<Probe>();
  first->Show();
  EXPECT_EQ(DefaultInstance<Probe>(), first) << "a second choice shows the open window";
  first->Unload();
  EXPECT_NE(DefaultInstance<Probe>(), first);
}

TEST(Forms, QueryUnloadCanRefuseAndAFormMayUnloadItselfFromItsHandler) {
  std::weak_ptr<Entry> gone;
  {
    auto f = ShownEntry();
    f->refuseUnload = true;
    EXPECT_FALSE(f->Unload());
    EXPECT_TRUE(f->IsLoaded());
    f->refuseUnload = false;
    f->cmdOK.Click = [raw = f.get()] { raw->Unload(); };
    gone = f;
  }
  // Only the collection holds the form now; its own button unloads it.
  gone.lock()->cmdOK.DoClick();
  EXPECT_FALSE(gone.expired()) << "released only after the event";
  DoEvents();
  EXPECT_TRUE(gone.expired());
}

TEST(Forms, AModalFormBlocksUntilHiddenAndTestsAnswerIt) {
  int seen = 0;
  SetModalHook([&](Form& f) {
    ++seen;
    EXPECT_TRUE(f.IsModalShown());
    static_cast<Entry&>(f).txtA.SetText("answer");
  });
  auto f = std::make_shared<Entry>("FDialog");
  f->Show(true);
  SetModalHook(nullptr);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(f->txtA.Text(), "answer");
  EXPECT_FALSE(f->Visible());
  f->Unload();
}

TEST(Timers, TickUntilTheirFormUnloads) {
  class Clock : public Form {
   public:
    Clock() : Form("FClock", FormKind::Window) {}
    Timer& tmr = AddTimer("tmr");
  };
  auto f = std::make_shared<Clock>();
  int ticks = 0;
  f->tmr.Tick = [&] { ++ticks; };
  f->Show();
  f->tmr.SetInterval(20);
  ProcessEventsFor(150);
  EXPECT_GE(ticks, 2);
  f->Unload();
  const int after = ticks;
  ProcessEventsFor(80);
  EXPECT_EQ(ticks, after);
}

TEST(ListViews, ColumnsItemsAndFittedWidths) {
  class Results : public Form {
   public:
    Results() : Form("FResults", FormKind::Window) {}
    ListView& lvw = Add<ListView>("lvw");
  };
  auto f = std::make_shared<Results>();
  f->Show();
  EXPECT_EQ(f->lvw.AddColumn("Model", 600), 1);
  f->lvw.AddColumn("Capacity", 3000);
  const auto row = f->lvw.AddItem("CXS 1234 long model name");
  f->lvw.SetSubItem(row, 1, "12");
  EXPECT_EQ(f->lvw.SubItem(1, 1), "12");
  EXPECT_EQ(ErrorOf([&] { f->lvw.ItemText(2); }), 35600);
  f->lvw.AutoSizeColumns();
  EXPECT_GT(f->lvw.ColumnWidth(1), 600) << "widened to the long model name";
  EXPECT_LT(f->lvw.ColumnWidth(2), 3000) << "narrowed to the short number";
  // Cell colours and weight: a new cell has the list's text colour and regular weight.
  const vb::Long plain = f->lvw.SubItemForeColor(1, 1);
  EXPECT_FALSE(f->lvw.SubItemBold(1, 1));
  f->lvw.SetSubItemForeColor(1, 1, 255 + 128 * 256);  // orange
  f->lvw.SetSubItemBold(1, 1, true);
  EXPECT_EQ(f->lvw.SubItemForeColor(1, 1), 255 + 128 * 256);
  EXPECT_TRUE(f->lvw.SubItemBold(1, 1));
  EXPECT_EQ(f->lvw.SubItemForeColor(1, 0), plain) << "the other cell of the row keeps its colour";
  EXPECT_FALSE(f->lvw.SubItemBold(1, 0));
  EXPECT_EQ(ErrorOf([&] { f->lvw.SetSubItemBold(1, 2, true); }), 35600) << "beyond the columns";
  EXPECT_EQ(ErrorOf([&] { f->lvw.SubItemForeColor(2, 0); }), 35600) << "beyond the items";
  // A column of blanks (one that a mode leaves empty) stays in its place but takes almost no room.
  f->lvw.AddColumn(" ", 1440);
  f->lvw.SetSubItem(row, 2, " ");
  f->lvw.AutoSizeColumns();
  EXPECT_EQ(f->lvw.ColumnCount(), 3);
  EXPECT_LE(f->lvw.ColumnWidth(3), 5 * kTwipsPerPixel);
  EXPECT_GT(f->lvw.ColumnWidth(2), f->lvw.ColumnWidth(3) + 10 * kTwipsPerPixel) << "a text keeps its margin";
  f->Unload();
}

// The darkest run of pixels along the middle of a horizontal scroll bar: where its thumb is drawn.
std::pair<int, int> DarkestRun(const QImage& bar) {
  const int y = bar.height() / 2;
  int darkest = 256;
  for (int x = 0; x < bar.width(); ++x) darkest = std::min(darkest, qGray(bar.pixel(x, y)));
  int first = -1, last = -1;
  for (int x = 0; x < bar.width(); ++x)
    if (qGray(bar.pixel(x, y)) <= darkest + 12) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

TEST(ListViews, TheThumbOfTheScrollBarStandsWhereTheListIsScrolled) {
  class Results : public Form {
   public:
    Results() : Form("FResults", FormKind::Window) {}
    ListView& lvw = Add<ListView>("lvw");
  };
  auto f = std::make_shared<Results>();
  f->Show();
  f->lvw.Move(0, 0, 6000, 2000);  // 400 pixels wide
  for (int c = 0; c < 20; ++c) f->lvw.AddColumn("c" + std::to_string(c), 900);  // 1200 pixels of columns
  f->lvw.AddItem("row");
  ProcessEventsFor(50);
  auto* list = qobject_cast<QAbstractScrollArea*>(f->lvw.Widget());
  ASSERT_NE(list, nullptr);
  QScrollBar* bar = list->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // The arrows are not the thumb: only the part between them is looked at.
  const int arrows = bar->height();
  auto thumb = [&] {
    const QImage image = bar->grab().toImage();
    const auto [first, last] = DarkestRun(image.copy(arrows, 0, image.width() - 2 * arrows, image.height()));
    return std::pair<int, int>{first, last};
  };
  const int track = bar->width() - 2 * arrows;
  bar->setValue(0);
  const auto [left0, right0] = thumb();
  EXPECT_LT(left0, track / 10) << "at the first columns the thumb is at the left";
  EXPECT_LT(right0, track / 2) << "a third of the columns shown: a thumb a third of the track long";
  bar->setValue(bar->maximum());
  const auto [left1, right1] = thumb();
  EXPECT_GT(left1, track / 2);
  EXPECT_GT(right1, track - track / 10) << "at the last columns the thumb is at the right";
  f->Unload();
}

class Main : public MDIForm {
 public:
  Main() : MDIForm("FMain") {}
  Menu& mnuFile = AddMenu("mnuFile", "&File");
  Menu& mnuFileExit = mnuFile.Add("mnuFileExit", "E&xit");
  Menu& mnuWindow = AddMenu("mnuWindow", "&Window");
  Menu& mnuUnits = mnuFile.Add("mnuUnits", "S&ystem");
  ControlArray<Menu> mnuUnitsItem{[this](vb::Integer i) -> Menu& {
    return mnuUnits.Add("mnuUnitsItem", "item", mnuUnitsItem.Exists(static_cast<vb::Integer>(i - 1)) ? &mnuUnitsItem(static_cast<vb::Integer>(i - 1)) : nullptr);
  }};
  int asked = 0;
  bool refuse = false;
  vb::Integer lastButton = 0;

 protected:
  void Form_QueryUnload(bool& cancel, vb::Integer) override {
    ++asked;
    cancel = refuse;
  }
  void MDIForm_MouseDown(vb::Integer button, vb::Integer, double, double) override { lastButton = button; }
};

TEST(MainWindow, ChildrenMenusPanelsAndClosing) {
  auto main = std::make_shared<Main>();
  main->Show();
  for (vb::Integer i = 0; i < 3; ++i) main->mnuUnitsItem.Load(i).SetCaption("system " + std::to_string(i));
  std::vector<Menu*> items = main->mnuUnits.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2]->Caption(), "system 2");
  vb::Integer chosen = -1;
  main->mnuUnitsItem.Click = [&](vb::Integer i) { chosen = i; };
  main->mnuUnitsItem(1).DoClick();
  EXPECT_EQ(chosen, 1);
  main->mnuUnitsItem(2).SetVisible(false);
  main->mnuUnitsItem(2).DoClick();
  EXPECT_EQ(chosen, 1) << "a hidden entry cannot be chosen";

  auto a = std::make_shared<Entry>("FA", FormKind::MdiChild);
  auto b = std::make_shared<Entry>("FB", FormKind::MdiChild);
  a->Show();
  b->Show();
  EXPECT_EQ(main->Children().size(), 2u);
  main->Arrange(MDIForm::TileVertical);
  EXPECT_NE(a->Body()->parentWidget(), nullptr);

  main->AddPanel("Date", PanelStyle::Text);
  main->SetPanelText("Date", "15.12.2026");
  EXPECT_EQ(main->PanelText("Date"), "15.12.2026");
  EXPECT_EQ(ErrorOf([&] { main->PanelText("Nope"); }), 35601);

  main->refuse = true;
  EXPECT_FALSE(main->Unload(unload::FormControlMenu));
  EXPECT_TRUE(a->IsLoaded());
  main->refuse = false;
  a->refuseUnload = true;
  EXPECT_FALSE(main->Unload()) << "a child can keep the main window open";
  a->refuseUnload = false;
  EXPECT_TRUE(main->Unload());
  EXPECT_FALSE(a->IsLoaded());
  EXPECT_FALSE(b->IsLoaded());
  EXPECT_EQ(MDIForm::Current(), nullptr);
}

// The frame of an MDI child inside the main window.
QMdiSubWindow* FrameOf(Form& f) {
  for (QWidget* w = f.Body(); w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
  return nullptr;
}

// A form that places itself where its load says: each further window of it opens one cascade step
// below and to the right of the window before, never exactly over it; the first window of another
// form, and a window that takes a freed number 1, open at the form's own place.
TEST(MainWindow, FurtherWindowsOfAFormOpenOffsetAsCascadingPlacesThem) {
  auto main = std::make_shared<Main>();
  main->Show();
  main->Body()->resize(900, 600);
  DoEvents();
  std::vector<std::shared_ptr<Entry>> open;
  auto child = [&](const std::string& name) {
    auto f = std::make_shared<Entry>(name, FormKind::MdiChild);
    f->Move(300, 150, 4500, 3000);
    f->Show();
    open.push_back(f);
    return f;
  };
  auto a = child("FA"), b = child("FA"), c = child("FA"), other = child("FB");
  ProcessEventsFor(50);
  const QPoint first = FrameOf(*a)->pos();
  EXPECT_EQ(first, QPoint(20, 10)) << "the form's own place";
  const QPoint step = FrameOf(*b)->pos() - first;
  EXPECT_GT(step.x(), 0);
  EXPECT_EQ(step.x(), step.y());
  EXPECT_EQ(FrameOf(*c)->pos() - FrameOf(*b)->pos(), step);
  EXPECT_EQ(FrameOf(*other)->pos(), first);
  EXPECT_EQ(FrameOf(*b)->size(), FrameOf(*a)->size()) << "moved, not resized";
  a->Unload();
  auto again = child("FA");
  ProcessEventsFor(50);
  EXPECT_EQ(again->WindowNumber(), 1);
  EXPECT_EQ(FrameOf(*again)->pos(), first);
  for (auto& f : open)
    if (f->IsLoaded()) f->Unload();
  main->Unload();
}

TEST(MainWindow, FurtherWindowsOfAFormAreNumberedAndArrangementsKeepEachWhole) {
  auto main = std::make_shared<Main>();
  main->Show();
  main->Body()->resize(900, 600);
  DoEvents();
  std::vector<std::shared_ptr<Entry>> open;
  auto child = [&](const std::string& name) {
    auto f = std::make_shared<Entry>(name, FormKind::MdiChild);
    f->SetCaption("Rating");
    f->Move(0, 0, 6000, 4500);  // 400 x 300 pixels
    f->Show();
    open.push_back(f);
    return f;
  };
  auto a = child("FA"), b = child("FA"), c = child("FB");
  ProcessEventsFor(50);
  // Two windows of one form: the second is numbered in its title; the caption stays the form's.
  EXPECT_EQ(a->WindowTitle(), "Rating");
  EXPECT_EQ(b->WindowTitle(), "Rating :2");
  EXPECT_EQ(b->Caption(), "Rating");
  EXPECT_EQ(c->WindowTitle(), "Rating") << "another form's first window";
  ASSERT_NE(FrameOf(*b), nullptr);
  EXPECT_EQ(FrameOf(*b)->windowTitle().toStdString(), "Rating :2");
  b->SetCaption("Rating - job.cal");
  EXPECT_EQ(FrameOf(*b)->windowTitle().toStdString(), "Rating - job.cal :2") << "a new caption keeps the number";
  a->Unload();
  auto d = child("FA");
  EXPECT_EQ(d->WindowNumber(), 1) << "the lowest number free";
  EXPECT_EQ(b->WindowNumber(), 2);

  // Cascade: each window at its designed size, one below and right of the other.
  main->Arrange(MDIForm::Cascade);
  ProcessEventsFor(50);
  std::vector<QPoint> corners;
  for (Entry* f : {b.get(), c.get(), d.get()}) {
    QMdiSubWindow* frame = FrameOf(*f);
    EXPECT_EQ(frame->size(), QSize(400, 300)) << f->Name();
    EXPECT_TRUE(frame->widget()->isVisible()) << "the form's inside is shown, not only its title bar";
    corners.push_back(frame->pos());
  }
  EXPECT_EQ(corners[1] - corners[0], corners[2] - corners[1]);
  EXPECT_GT(corners[1].y(), corners[0].y());
  EXPECT_GT(corners[1].x(), corners[0].x());

  // Tiled side by side, a window narrower than its form scrolls it; the form keeps its size.
  main->Arrange(MDIForm::TileVertical);
  ProcessEventsFor(50);
  for (Entry* f : {b.get(), c.get(), d.get()}) {
    QMdiSubWindow* frame = FrameOf(*f);
    EXPECT_LT(frame->width(), 400);
    auto* view = qobject_cast<QScrollArea*>(frame->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "a horizontal scroll bar reaches the cut-off part";
    EXPECT_GE(f->ScaleWidth(), 6000 - 16 * kTwipsPerPixel) << "the form is not squeezed";
    EXPECT_FALSE(view->focusPolicy() & Qt::TabFocus) << "the view is no tab stop";
  }
  // Enlarged beyond its design, the form grows with its window (no scroll bar).
  FrameOf(*c)->resize(700, 500);
  ProcessEventsFor(50);
  EXPECT_GT(c->ScaleWidth(), 6000);
  EXPECT_EQ(qobject_cast<QScrollArea*>(FrameOf(*c)->widget())->horizontalScrollBar()->maximum(), 0);
  main->UnloadSilently();
  for (auto& f : open) f->UnloadSilently();
}

TEST(Dialogs, MessageBoxesGoThroughTheInstalledPresenter) {
  ScriptedPresenter::Scope scripted;
  scripted->Answers.push_back(vb::answer::Cancel);
  EXPECT_EQ(vb::MsgBox("Are you sure?", vb::mb::OKCancel, "Quit"), vb::answer::Cancel);
  EXPECT_EQ(vb::MsgBox("Again?", vb::mb::OKCancel, "Quit"), vb::answer::OK);
  EXPECT_TRUE(scripted->Saw("Again?"));
  int beeps = 0;
  SetBeepHandler([&] { ++beeps; });
  Beep();
  SetBeepHandler(nullptr);
  EXPECT_EQ(beeps, 1);
}

// The lines a text breaks into at a width, as a word-wrapped label lays it out in its font.
std::vector<QString> WrappedLines(const QString& text, const QFont& font, qreal width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  std::vector<QString> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    lines.push_back(text.mid(line.textStart(), line.textLength()));
  }
  layout.endLayout();
  return lines;
}

// A message box wraps its text between words, never inside a unit: whatever width the box takes,
// no line ends on the slash of "m/s", "m2K/W" or "kg/m3" with the rest of the unit on the next
// line, while a slash between blanks still lets a line end there. The box shows the prompt's
// characters as they are.
TEST(Dialogs, AMessageBoxNeverBreaksALineInsideAUnit) {
  StartSession();
  const auto previous = vb::SetMessagePresenter(std::make_shared<QtMessagePresenter>());
  struct Shown {
    QString text;
    QFont font;
  };
  std::vector<Shown> shown;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    if (!box) return;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) shown.push_back({label->text(), label->font()});
    box->accept();
  });
  timer.start();
  const std::vector<std::string> prompts = {
      "The minimum in the box \"Min vapor velocity inside tubes (m/s)\" (15) is above the maximum in the box "
      "\"Max vapor velocity inside tubes (m/s)\" (12)!\r\nEnter a minimum not above its maximum.",
      "Input value must be lower than or equal to 3.44 x 10^-4 m2K/W in the box \"Fouling * 10000\"!",
      "Mean density 995.0 kg/m3, specific heat 4.179 kJ/kgK, conductivity 0.6179 W/mK, flow 17.99 m3/h.",
  };
  for (const std::string& p : prompts) vb::MsgBox(p, vb::mb::OKOnly, "Warning!");
  timer.stop();
  vb::SetMessagePresenter(previous);
  ASSERT_EQ(shown.size(), prompts.size());
  for (size_t i = 0; i < prompts.size(); ++i) {
    SCOPED_TRACE(prompts[i]);
    QString visible = shown[i].text;
    visible.remove(QChar(0x2060));
    EXPECT_EQ(visible.toStdString(), prompts[i]);
    std::vector<std::string> broken;
    for (int width = 40; width <= 700; ++width) {
      const std::vector<QString> lines = WrappedLines(shown[i].text, shown[i].font, width);
      for (size_t l = 0; l + 1 < lines.size(); ++l) {
        const QString end = lines[l].trimmed();
        if (end.endsWith(QLatin1Char('/')) && !lines[l + 1].isEmpty() && !lines[l + 1][0].isSpace())
          broken.push_back("at " + std::to_string(width) + " px a line ends \"" + end.toStdString() +
                           "\" and the next begins \"" + lines[l + 1].toStdString() + "\"");
      }
    }
    EXPECT_TRUE(broken.empty()) << broken.size() << " breaks inside a unit, the first " << broken.front();
  }
  // A slash between blanks (an inlet and an outlet temperature) is no unit: a line may end there.
  const QString pair = QStringLiteral("Secondary fluid in / out 29.4 / 35.2");
  bool brokeAtSlash = false;
  for (int width = 40; width <= 400 && !brokeAtSlash; ++width)
    for (const QString& line : WrappedLines(pair, QApplication::font(), width))
      brokeAtSlash = brokeAtSlash || line.trimmed().endsWith(QLatin1Char('/'));
  EXPECT_TRUE(brokeAtSlash);
}

TEST(Documents, TheDesktopOpenerReportsWhatIsMissing) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("forms_docs_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "manual.pdf") << "%PDF-1.4";
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", dir.c_str(), 1);  // no document handler to be found
  EXPECT_EQ(OpenWithDesktop((dir / "absent.pdf").string()), 2);
  EXPECT_EQ(OpenWithDesktop((dir / "no folder" / "manual.pdf").string()), 3);
  EXPECT_EQ(OpenWithDesktop((dir / "manual.pdf").string()), 31);
  ::setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(dir);
}

// A desktop handler that is there but has no program for the document's type: the document is not
// handed to it, where it would fail unseen.
TEST(Documents, ADocumentTypeWithoutViewerIsReportedBeforeTheHandlerStarts) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("forms_viewers_" + std::to_string(::getpid()));
  fs::create_directories(dir / "config");
  fs::create_directories(dir / "data" / "applications");
  std::ofstream(dir / "manual.pdf") << "%PDF-1.4";
  std::ofstream(dir / "mailcap") << "# nothing views PDF here\ntext/plain; less '%s'\n";
  // The desktop's associations and the mailcap files of this test only.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"XDG_CONFIG_HOME", (dir / "config").string()},
                                                        {"XDG_CONFIG_DIRS", (dir / "config").string()},
                                                        {"XDG_DATA_HOME", (dir / "data").string()},
                                                        {"XDG_DATA_DIRS", (dir / "data").string()},
                                                        {"MAILCAPS", (dir / "mailcap").string()}}) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? old : "\x01");
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  EXPECT_FALSE(DesktopHandlesType("application/pdf"));
  EXPECT_TRUE(DesktopHandlesType("text/plain")) << "from the mailcap file";
  if (!QStandardPaths::findExecutable("xdg-open").isEmpty()) {
    EXPECT_EQ(OpenWithDesktop((dir / "manual.pdf").string()), 31);
  }
  // A PDF viewer installed on the desktop.
  std::ofstream(dir / "data" / "applications" / "viewer.desktop")
      << "[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=application/pdf;\n";
  std::ofstream(dir / "config" / "mimeapps.list") << "[Default Applications]\napplication/pdf=viewer.desktop\n";
  if (!QStandardPaths::findExecutable("xdg-mime").isEmpty()) { EXPECT_TRUE(DesktopHandlesType("application/pdf")); }
  for (const auto& [name, value] : saved) {
    if (value == "\x01") ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), value.c_str(), 1);
  }
  fs::remove_all(dir);
}

}  // namespace

// Delivers one key press and release to the focus widget, as the keyboard would.
void SendTestKey(int qtKey, const char* text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(w, &press);
  QWidget* now = QApplication::focusWidget();
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(now, &release);
  forms::DoEvents();
}
