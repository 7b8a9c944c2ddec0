#include "mPropertyDataStates.h"

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "com/object.h"
#include "mGenericUtility.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace trelm {

namespace {

using Code = st::PhysPropCode;
constexpr double NA = vb::NotAvailableDbl;
constexpr vb::Integer kRefrigerantSide = 1, kSecondarySide = 2;
constexpr double kLiquid = 0, kVapour = 1;
// Beyond every superheat of the data (they end at 100 K): where a search for the highest starts.
constexpr double kBeyondAnySuperheat = 1000;
// A superheat found below this is none: the search met the saturated vapour only.
constexpr double kNoSuperheat = 1e-4;

// The component on the probing thread: its two classes, created from a program folder.
class ComponentStates final : public PropertyStates {
 public:
  explicit ComponentStates(const std::string& programFolder) {
    st::VortaxObjects o = st::CreateVortaxObjects(std::filesystem::path(programFolder));
    calculator_ = std::move(o.calculator);
    setting_ = std::move(o.setting);
  }
  // The data folder and the fluid of one side, before every question.
  void Select(std::string folder, vb::Integer side, vb::Long code, vb::Single concentration) {
    side_ = side;
    com::Call(setting_, "SetPhysPropWorkingFolder", folder);
    com::Call(setting_, "SetPhysPropFluid", side_, code, concentration);
  }
  std::optional<double> Value(Code code, double t, double p, double state) override {
    vb::Long c = static_cast<vb::Long>(code);
    vb::Single st = static_cast<vb::Single>(t), sp = static_cast<vb::Single>(p), ss = static_cast<vb::Single>(state);
    std::string detail;
    try {
      const double v = com::Call(calculator_, "GetPhysProp", c, st, sp, ss, side_, detail).ToDouble();
      if (!std::isfinite(v)) return std::nullopt;
      return v;
    } catch (const vb::Error&) {
      return std::nullopt;
    }
  }

 private:
  vb::Integer side_ = kRefrigerantSide;
  com::ObjectPtr calculator_, setting_;
};

// The one thread the questions are asked on, with its component kept from one question to the next
// (made anew when the program folder changes): a thread and a component made for every question
// would cost a thousand times the question itself. One caller at a time.
class ProbingThread {
 public:
  static ProbingThread& Instance() {
    static ProbingThread thread;
    return thread;
  }
  ~ProbingThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  bool Run(vb::Integer side, vb::Long code, vb::Single concentration, const std::function<void(PropertyStates&)>& ask) {
    const std::string program = ProgramGlobals.AppPath, folder = GetFluidDataFolder();
    bool done = false;
    const auto task = [&] { done = Answer(program, folder, side, code, concentration, ask); };
    // A question asked from inside a question is answered on the spot.
    if (std::this_thread::get_id() == workerId_) {
      task();
      return done;
    }
    std::lock_guard caller(callers_);
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) {
      worker_ = std::thread([this] { Loop(); });
      workerId_ = worker_.get_id();
    }
    task_ = task;
    finished_ = false;
    wake_.notify_all();
    answered_.wait(lock, [&] { return finished_; });
    return done;
  }

 private:
  ProbingThread() = default;

  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || task_; });
      if (stop_) break;
      std::function<void()> task = std::move(task_);
      task_ = nullptr;
      lock.unlock();
      task();
      lock.lock();
      finished_ = true;
      answered_.notify_all();
    }
    component_.reset();  // released on the thread that made it
  }

  bool Answer(const std::string& program, const std::string& folder, vb::Integer side, vb::Long code,
              vb::Single concentration, const std::function<void(PropertyStates&)>& ask) {
    try {
      if (!component_ || program != program_) {
        component_.reset();
        component_ = std::make_unique<ComponentStates>(program);
        program_ = program;
      }
      component_->Select(folder, side, code, concentration);
      ask(*component_);
      return true;
    } catch (const vb::Error&) {
      // the component could not be created or could not select the fluid
    } catch (const std::exception&) {
    }
    return false;
  }

  std::mutex callers_, mutex_;
  std::condition_variable wake_, answered_;
  std::function<void()> task_;
  bool finished_ = false, stop_ = false;
  std::thread worker_;
  std::thread::id workerId_;
  // Used on the worker thread only.
  std::unique_ptr<ComponentStates> component_;
  std::string program_;
};

bool OnProbingThread(vb::Integer side, vb::Long code, vb::Single concentration,
                     const std::function<void(PropertyStates&)>& ask) {
  return ProbingThread::Instance().Run(side, code, concentration, ask);
}

}  // namespace

std::optional<double> PropertyStates::SaturationPressure(double t, bool dewLine) {
  return Value(Code::SatPressure, t, NA, dewLine ? kVapour : kLiquid);
}

std::optional<double> PropertyStates::SaturationTemperature(double p, bool dewLine) {
  return Value(Code::SatTemperature, NA, p, dewLine ? kVapour : kLiquid);
}

bool PropertyStates::SuperheatedAnswered(double tdew, double superheat) {
  const std::optional<double> p = SaturationPressure(tdew, true);
  if (!p) return false;
  const double t = tdew + superheat;
  for (Code c : {Code::EnthalpyVap, Code::DensityVap, Code::CpVap, Code::ConductivityVap, Code::ViscosityVap})
    if (!Answers(c, t, *p, kVapour)) return false;
  return true;
}

double PropertyStates::HighestSuperheat(double tdew) {
  if (!SuperheatedAnswered(tdew, 0)) return 0;
  const double highest = AnsweredEdge(
      0, kBeyondAnySuperheat, [&](double sh) { return SuperheatedAnswered(tdew, sh); }, 1e-5);
  return highest < kNoSuperheat ? 0 : highest;
}

bool PropertyStates::LiquidAnswered(double t, double p) {
  for (Code c : {Code::EnthalpyLiq, Code::DensityLiq, Code::CpLiq, Code::ConductivityLiq, Code::ViscosityLiq})
    if (!Answers(c, t, p, kLiquid)) return false;
  return true;
}

bool PropertyStates::SecondaryAnswered(double t) {
  for (Code c : {Code::DensityLiq, Code::CpLiq, Code::ConductivityLiq, Code::ViscosityLiq})
    if (!Answers(c, t, NA, kLiquid)) return false;
  return true;
}

double AnsweredEdge(double good, double bad, const std::function<bool(double)>& answers, double resolution) {
  while (std::fabs(bad - good) > resolution) {
    const double mid = 0.5 * (good + bad);
    if (answers(mid))
      good = mid;
    else
      bad = mid;
  }
  return good;
}

bool AskRefrigerantStates(vb::Long fluidCode, const std::function<void(PropertyStates&)>& ask) {
  return OnProbingThread(kRefrigerantSide, fluidCode, vb::NotAvailable, ask);
}

bool AskSecondaryStates(vb::Long fluidCode, vb::Single concentration, const std::function<void(PropertyStates&)>& ask) {
  return OnProbingThread(kSecondarySide, fluidCode, concentration, ask);
}

}  // namespace trelm
