// The same entries give the same answer: a second CALCULATE with nothing changed shows the
// messages and lists the models the first showed and listed, in every rating form (the condenser,
// the evaporator form in both applications, the desuperheater), from a fresh window and from a
// window that imported the entries, in the standard and in the R&D mode. Among the duties, carbon
// dioxide in an evaporator, a condenser and a desuperheater of steel tubes, whose approval pressure
// lies beyond its critical point.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FCond.h"
#include "FDesup.h"
#include "FEvap.h"
#include "ProgramSessionTest.h"
#include "forms/application.h"
#include "forms/scripted_presenter.h"
#include "mStartupData.h"
#include "shell/ProgramGlobals.h"

namespace {

namespace fs = std::filesystem;
using trelm::ProgramGlobals;

// A rating window: its CALCULATE, its list, and its job file.
struct Window {
  std::shared_ptr<forms::Form> form;
  forms::CommandButton* calculate = nullptr;
  forms::ListView* list = nullptr;
  std::function<bool(const std::string&)> exportTo, importFrom;
};

template <class F>
Window Wire(std::shared_ptr<F> f) {
  Window w;
  w.form = f;
  w.calculate = &f->cmdCalculate;
  w.list = &f->lstResult;
  if constexpr (std::is_same_v<F, trelm::FEvap>) {
    w.exportTo = [f](const std::string& p) { return f->Export2File(p); };
    w.importFrom = [f](const std::string& p) { return f->ImportFromFile(p); };
  } else {
    w.exportTo = [f](const std::string& p) {
      std::string path = p;
      return f->Export2File(path);
    };
    w.importFrom = [f](const std::string& p) {
      std::string path = p;
      return f->ImportFromFile(path);
    };
  }
  return w;
}

// Typing into a box of a rating form and leaving it, as the focus move runs its checks.
template <class F>
void Type(F& f, forms::ControlArray<forms::TextBox>& boxes, vb::Integer i, const std::string& text) {
  boxes(i).SetText(text);
  bool cancel = false;
  if (&boxes == &f.txtBrine) {
    f.txtBrine_Validate(i, cancel);
    if (!cancel) f.txtBrine_LostFocus(i);
  } else {
    f.txtRef_Validate(i, cancel);
    if (!cancel) f.txtRef_LostFocus(i);
  }
  EXPECT_FALSE(cancel) << "box " << i << " refuses " << text;
}

// 100 kW of water from 12 to 7 degC, R744 liquid at 20 degC bubble less 3 K, dew 2 degC, 5 K superheat.
Window R744Duty(const std::shared_ptr<trelm::FEvap>& f) {
  Type(*f, f->txtBrine, 0, "100");
  Type(*f, f->txtBrine, 3, "12");
  Type(*f, f->txtBrine, 4, "7");
  Type(*f, f->txtRef, 0, "20");
  Type(*f, f->txtRef, 1, "3");
  Type(*f, f->txtRef, 2, "2");
  Type(*f, f->txtRef, 5, "5");
  return Wire(f);
}

// A condenser of stainless-steel tubes condensing R744 at 15 degC dew from 40 degC vapour, water
// from 5 to 10 degC.
Window R744Condenser(const std::shared_ptr<trelm::FCond>& f) {
  f->cboTubeMat.SetText("SS");
  f->cboRef.SetText("R744");
  Type(*f, f->txtRef, 1, "15");
  Type(*f, f->txtRef, 0, "40");
  Type(*f, f->txtBrine, 3, "5");
  Type(*f, f->txtBrine, 4, "10");
  return Wire(f);
}

// A desuperheater of stainless-steel tubes cooling R744 vapour from 60 to 30 degC at 4500 kPa (a dew
// temperature of about 10 degC), water from 15 to 20 degC.
Window R744Desuperheater(const std::shared_ptr<trelm::FDesup>& f) {
  f->cboTubeMat.SetText("SS");
  f->cboRef.SetText("R744");
  Type(*f, f->txtRef, 0, "4500");
  Type(*f, f->txtRef, 2, "60");
  Type(*f, f->txtRef, 3, "30");
  Type(*f, f->txtBrine, 3, "15");
  Type(*f, f->txtBrine, 4, "20");
  return Wire(f);
}

struct Duty {
  const char* name;
  std::function<Window()> open;   // a fresh window with the duty's entries
  std::function<Window()> plain;  // a fresh window of the same form and application, its start entries
  // A duty whose design temperature lies above the refrigerant's critical point: no saturation
  // pressure to judge the series' approval by, so the run says to have it checked.
  bool approvalUnknown = false;
};

// The notice of a run whose series' approval cannot be judged for R744.
std::string ApprovalNotice(const std::string& series) {
  return "message: Please, contact DARVEK for checking the approval limits of the series " + series +
         " with R744 in the required Application conditions!";
}

Window Condenser() { return Wire(trelm::FCond::ShowNew()); }
Window Evaporator() { return Wire(trelm::FEvap::ShowNew()); }
Window HeatPump() {
  auto f = trelm::FEvap::ShowNew();
  f->cboApp.SetListIndex(1);
  f->LoadDefaultValues();
  return Wire(f);
}
Window Desuperheater() { return Wire(trelm::FDesup::ShowNew()); }

const std::vector<Duty>& Duties() {
  static const std::vector<Duty> d = {
      {"condenser, start entries", Condenser, Condenser},
      {"evaporator, start entries", Evaporator, Evaporator},
      {"heat pump, start entries", HeatPump, HeatPump},
      {"desuperheater, start entries", Desuperheater, Desuperheater},
      {"evaporator, R744 in steel tubes",
       [] {
         auto f = trelm::FEvap::ShowNew();
         f->cboSeries.SetText("FENWAX2");
         f->cboTubeMat.SetText("CS");
         f->cboRef.SetText("R744");
         return R744Duty(f);
       },
       Evaporator, true},
      {"evaporator, R744 chosen before the series",
       [] {
         auto f = trelm::FEvap::ShowNew();
         f->cboRef.SetText("R744");
         Type(*f, f->txtRef, 2, "2");
         f->cboSeries.SetText("FENWAX2");
         f->cboTubeMat.SetText("CS");
         return R744Duty(f);
       },
       Evaporator, true},
      {"evaporator, R744 after a condenser rating on the same property data",
       [] {
         auto c = trelm::FCond::ShowNew();
         c->cmdCalculate.DoClick();
         auto f = trelm::FEvap::ShowNew();
         f->cboSeries.SetText("FENWAX2");
         f->cboTubeMat.SetText("CS");
         f->cboRef.SetText("R744");
         return R744Duty(f);
       },
       Evaporator, true},
      {"evaporator, R744 after a rating of another refrigerant in the same window",
       [] {
         auto f = trelm::FEvap::ShowNew();
         f->cmdCalculate.DoClick();
         f->cboSeries.SetText("FENWAX2");
         f->cboTubeMat.SetText("CS");
         f->cboRef.SetText("R744");
         return R744Duty(f);
       },
       Evaporator, true},
      {"condenser, R744 in stainless-steel tubes", [] { return R744Condenser(trelm::FCond::ShowNew()); }, Condenser,
       true},
      {"desuperheater, R744 in stainless-steel tubes", [] { return R744Desuperheater(trelm::FDesup::ShowNew()); },
       Desuperheater, true},
  };
  return d;
}

class CalculateTwiceTest : public programtest::ProgramSessionTest {
 protected:
  CalculateTwiceTest() : ProgramSessionTest("calculate_twice") {}
  void SetUp() override {
    ProgramSessionTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    trelm::GetCheckValues();
  }
  // What a CALCULATE shows: its messages, then the models it lists.
  std::vector<std::string> Calculate(Window& w) {
    messages->Messages.clear();
    w.calculate->DoClick();
    std::vector<std::string> seen;
    for (const auto& m : messages->Messages) seen.push_back("message: " + m.Prompt);
    for (vb::Long i = 1; i <= w.list->ItemCount(); ++i) seen.push_back("model: " + w.list->ItemText(i));
    return seen;
  }
};

TEST_F(CalculateTwiceTest, TwoCalculatesWithNothingChangedGiveOneAnswer) {
  for (const bool rd : {false, true}) {
    ProgramGlobals.RDVersion = rd;
    for (const Duty& duty : Duties()) {
      for (const bool imported : {false, true}) {
        SCOPED_TRACE(std::string(duty.name) + (imported ? ", imported" : ", typed") + (rd ? ", R&D mode" : ""));
        Window w = duty.open();
        if (imported) {
          const std::string job = (root / "jobs" / "twice.cal").string();
          ASSERT_TRUE(w.exportTo(job));
          w.form->UnloadSilently();
          // A fresh window of the same form reads the job file.
          Window fresh = duty.plain();
          messages->Messages.clear();
          ASSERT_TRUE(fresh.importFrom(job)) << (messages->Messages.empty() ? "" : messages->Messages.back().Prompt);
          w = fresh;
        }
        const std::vector<std::string> first = Calculate(w);
        const std::vector<std::string> second = Calculate(w);
        EXPECT_EQ(first, second);
        // No entry is beyond the property data: a stop that says so would blame the user's entries
        // for what the program asked (the approval pressure of R744 above its critical point).
        for (const std::string& s : first) EXPECT_EQ(s.find("beyond the property data"), std::string::npos) << s;
        bool listed = false;
        for (const std::string& s : first) listed = listed || s.rfind("model: ", 0) == 0;
        if (rd) {
          EXPECT_TRUE(listed) << "R&D mode lists every rated model";
        }
        if (duty.approvalUnknown) {
          // Carbon dioxide has no saturation pressure at the 45 degC of the approval: the series'
          // approval cannot be judged, which the run says before anything else; outside R&D mode it
          // rates nothing, in R&D mode it rates on.
          ASSERT_FALSE(first.empty());
          std::string series;
          if (auto* c = dynamic_cast<trelm::FCond*>(w.form.get())) series = c->cboSeries.Text();
          if (auto* d = dynamic_cast<trelm::FDesup*>(w.form.get())) series = d->cboSeries.Text();
          if (auto* e = dynamic_cast<trelm::FEvap*>(w.form.get())) series = e->cboSeries.Text();
          EXPECT_EQ(first.front(), ApprovalNotice(series));
          if (!rd) {
            EXPECT_FALSE(listed) << "no model is approved without an approval pressure";
          }
        }
        w.form->UnloadSilently();
      }
    }
  }
}

}  // namespace
