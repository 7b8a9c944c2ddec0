// The shared machinery of the catalogue runs: messages kept per model, the rating step's worker
// threads, the ordered merge, and the result file's frame and write.
#include "mBatchRunner.h"

#include <algorithm>
#include <limits>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <thread>

#include "engine_common/ST_mObjectLoader.h"
#include "mBatchFile.h"
#include "mCondenser.h"
#include "mGenericUtility.h"
#include "mGenericUtility_Messages.h"
#include "mGenericUtility_Results.h"
#include "mMsgFixed.h"
#include "shell/ProgramGlobals.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/math.h"
#include "vb/msgbox_thread.h"
#include "vb/text.h"
#include "vb/textfile.h"

namespace trelm {

using vb::kCrLf;

void ShowBatchMessage(const BatchMessage& m) {
  switch (m.What) {
    case BatchMessage::Kind::Box: vb::CurrentMessagePresenter().ShowMessage(m.Text, m.Buttons, m.Title); break;
    case BatchMessage::Kind::EngineStatus: ReportEngineError(m.Err, m.Text, true); break;
    case BatchMessage::Kind::Program: ShowProgramMessage(m.MsgKind, m.Text, m.Title, "", "", "", m.Routine); break;
  }
}

BatchMessage BatchErrorMessage(vb::Long number, const std::string& description, const std::string& routine) {
  return {BatchMessage::Kind::Program, "Error " + vb::CStr(number) + kCrLf + description, "Warning!", 0,
          msgkind::Notice, routine, 0};
}

vb::Single PercentDeviation(vb::Single value, vb::Single target) {
  return vb::CSng(vb::Div((static_cast<double>(value) - target) * 100.0, target));
}

vb::Single SearchBatchTdew(int line, vb::Single mean, const std::string& meanName,
                           const std::function<bool(vb::Single t, vb::Single& tm)>& meanOf, vb::Long& lngErr,
                           std::string& sErrMsg) {
  vb::Single t = mean;
  for (int pass = 0; pass < kBatchTdewPasses; ++pass) {
    vb::Single tm = 0;
    if (!meanOf(t, tm)) return 0;
    if (vb::Round(static_cast<double>(tm) - mean, 2) == 0) return t;
    t = vb::CSng(static_cast<double>(mean) + t - tm);
  }
  // A dew temperature that was not found must not be rated as if it were the line's.
  lngErr = kBatchRunStopped;
  sErrMsg = "Line " + std::to_string(line + 1) + ": no dew temperature gives the " + meanName + " " +
            FormatForDisplay(mean, "0.00") + " \xC2\xB0" "C within " + std::to_string(kBatchTdewPasses) +
            " passes. The calculation stops.";
  ShowProgramMessage(msgkind::Notice, sErrMsg, "Warning!", "", "", "", "GetTdew");
  return 0;
}

void ShowBatchError(vb::Long number, const std::string& description, const std::string& routine) {
  ShowBatchMessage(BatchErrorMessage(number, description, routine));
}

int BatchCapturingPresenter::ShowMessage(const std::string& prompt, int buttons, const std::string& title) {
  into_.push_back({BatchMessage::Kind::Box, prompt, title, buttons, 0, "", 0});
  return vb::DefaultAnswer(buttons);
}

std::string BatchCapturingPresenter::AskText(const std::string&, const std::string&, const std::string& defaultText,
                                             bool& cancelled) {
  cancelled = false;
  return defaultText;
}

BatchCaptureScope::BatchCaptureScope(std::vector<BatchMessage>& into)
    : presenter_(into), previous_(vb::SetThreadMessagePresenter(&presenter_)) {}
BatchCaptureScope::~BatchCaptureScope() { vb::SetThreadMessagePresenter(previous_); }

int BatchThreadCount() {
  if (const char* env = std::getenv("TRELM_BATCH_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, 256));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

com::ObjectPtr CreateBatchEngine(const std::string& programFolder, const BatchEngineClass& engineClass,
                                 vb::Long& lngErr, std::string& sErrMsg) {
  return CreateBatchEngine(programFolder, GetFluidDataFolder(), engineClass, lngErr, sErrMsg);
}

com::ObjectPtr CreateBatchEngine(const std::string& programFolder, const std::string& fluidDataFolder,
                                 const BatchEngineClass& engineClass, vb::Long& lngErr, std::string& sErrMsg) {
  com::ObjectPtr engine = st::CreateObjectFromDll(programFolder + "\\" + engineClass.Library, engineClass.ClassName);
  lngErr = 0;
  sErrMsg.clear();
  com::Call(engine, "SetWorkingFolder_CAS", fluidDataFolder, lngErr, sErrMsg);
  return engine;
}

bool SelectBatchFluids(com::ObjectPtr& engine, const BatchFluidSelection& wanted, vb::Integer refrigerantSide,
                       vb::Integer secondaryFluidSide, BatchFluidSelection* selected, vb::Long& lngErr,
                       std::string& sErrMsg) {
  if (selected && *selected == wanted) return true;
  if (selected) *selected = BatchFluidSelection{};
  vb::Long ref = wanted.RefCode, brine = wanted.BrineCode;
  vb::Single none = vb::NotAvailable, conc = wanted.BrineConc;
  com::Call(engine, "SetFluid_CAS", ref, none, refrigerantSide, lngErr, sErrMsg);
  if (lngErr == 0) com::Call(engine, "SetFluid_CAS", brine, conc, secondaryFluidSide, lngErr, sErrMsg);
  if (lngErr != 0) return false;
  if (selected) *selected = wanted;
  return true;
}

// ---- Worker threads -----------------------------------------------------------------------------

namespace {
// Rates a job on the calling thread; what it raises stays with the job for its merge, so that no
// failure ends a worker or leaves a job that is never done.
void RateJob(BatchJob& job, com::ObjectPtr& engine, BatchFluidSelection* selected) {
  try {
    job.RateOn(engine, selected);
  } catch (...) {
    job.Failure = std::current_exception();
  }
}
}  // namespace

class BatchRatingPool {
 public:
  // The pool is handed out once every worker has made its engine. A worker that made it later would
  // run the engine library's set-up after the run it was made for had ended: read the program's
  // settings while the window changes or resets them (the fluid data folder), or, where the program
  // ends first, run the library's code while its statics and the property component's are being
  // destroyed, which corrupted the heap at the end of a run stopped after a few models on eight
  // threads. The settings are read here, on the thread that makes the pool; the workers read none.
  BatchRatingPool(int threads, const std::string& programFolder, const BatchEngineClass& engineClass)
      : threads_(threads), folder_(programFolder), fluidFolder_(GetFluidDataFolder()), class_(engineClass) {
    // The calling thread is one of the run's rating threads: it rates what no worker has taken
    // while it waits (WaitHelping).
    try {
      for (int t = 1; t < threads; ++t) workers_.emplace_back([this] { Work(); });
    } catch (...) {
      Close();  // (a thread that could not be started: those started end before the error goes on)
      throw;
    }
    std::unique_lock lock(mutex_);
    engineMade_.wait(lock, [&] { return enginesMade_ == workers_.size(); });
  }
  ~BatchRatingPool() { Close(); }
  int Threads() const { return threads_; }
  const std::string& Folder() const { return folder_; }
  const char* ClassName() const { return class_.ClassName; }
  // A sleeping worker is woken only for a job no spinning worker is waiting to take.
  void Submit(BatchJob& job) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(&job);
      queuedCount_.store(queue_.size(), std::memory_order_release);
      // While the pool stands by, the sleeping workers are being woken one after the other anyway.
      wake = sleeping_ > 0 && static_cast<int>(queue_.size()) > spinning_.load(std::memory_order_acquire) &&
             !StandingBy();
    }
    if (wake) queued_.notify_one();
  }
  void StandBy() {
    const auto now = std::chrono::steady_clock::now();
    const auto before =
        standByUntil_.exchange((now + kStandBy).time_since_epoch().count(), std::memory_order_acq_rel);
    // A stand-by under way is only made longer: its wake is on its way through the workers, and a
    // second one would cost the calling thread another system call (on a virtual machine up to
    // milliseconds when the host is busy).
    if (now.time_since_epoch().count() < before) return;
    {
      std::lock_guard lock(mutex_);
      if (sleeping_ == 0) return;
    }
    // One worker is woken here and wakes all the others: a wake costs the waking thread a system
    // call and, on a virtual machine, far more than a job's hand-over, so the calling thread pays
    // for one and the first worker awake (which has nothing to do yet) for the rest. Waking them one
    // after the other instead took a hop per worker, and the last stood by a millisecond late.
    queued_.notify_one();
  }
  bool IsDone(const BatchJob& job) {
    std::lock_guard lock(mutex_);
    return job.Done;
  }
  // The job leaves the pool: taken out of the queue unrated when no worker has taken it yet, else
  // waited for.
  void Withdraw(const BatchJob& job) {
    if (!TakeBack(job)) Wait(job);
  }
  int JobsInHand() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) + rating_;
  }
  // Waits for a job, first awake: at the end of a run the calling thread waits for the workers'
  // last models, which end within a millisecond or two, and a thread put to sleep on a virtual
  // machine is scheduled again only hundreds of microseconds after it is woken.
  void Wait(const BatchJob& job) {
    const auto until = std::chrono::steady_clock::now() + kAwakeWaitForJob;
    unsigned seen = doneCount_.load(std::memory_order_acquire) - 1;
    for (int n = 1;; ++n) {
      // The lock is taken only when some job has ended since the last look.
      if (const unsigned ended = doneCount_.load(std::memory_order_acquire); ended != seen) {
        seen = ended;
        std::lock_guard lock(mutex_);
        if (job.Done) return;
      }
      if (closingFlag_.load(std::memory_order_acquire) || (n % 16 == 0 && std::chrono::steady_clock::now() > until))
        break;
      std::this_thread::yield();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return job.Done; });
  }
  // Takes a job no worker has taken yet out of the queue, for the calling thread to run it itself.
  bool TakeBack(const BatchJob& job) {
    std::lock_guard lock(mutex_);
    const auto at = std::find(queue_.begin(), queue_.end(), &job);
    if (at == queue_.end()) return false;
    queue_.erase(at);
    queuedCount_.store(queue_.size(), std::memory_order_release);
    return true;
  }
  // Waits for a job, meanwhile rating the jobs no worker has taken yet on the calling thread with
  // its own engine (the calling thread would otherwise only wait); `selected` records the fluids
  // that engine has selected as a worker's record does. Before each job it rates, `waiting` (when
  // it holds a function) does the work only the calling thread can do.
  void WaitHelping(const BatchJob& job, com::ObjectPtr& engine, BatchFluidSelection* selected,
                   const std::function<bool()>* waiting) {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (job.Done) return;
      }
      // What only the calling thread can do comes before a queued job, which a worker can rate as
      // well: done at the end of the run instead, it would add its whole time to the run's.
      if (waiting && *waiting && (*waiting)()) continue;
      BatchJob* next = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (job.Done) return;
        if (!queue_.empty()) next = PopLocked();
      }
      if (!next) {
        Wait(job);
        return;
      }
      RateJob(*next, engine, selected);
      MarkDone(*next);
    }
  }

 private:
  // The workers told to end, and joined.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      closingFlag_.store(true, std::memory_order_release);
    }
    queued_.notify_all();
    for (std::thread& w : workers_) w.join();
  }

  void Work() {
    com::ObjectPtr engine;
    vb::Long err = 0;
    std::string errText;
    try {
      engine = CreateBatchEngine(folder_, fluidFolder_, class_, err, errText);
    } catch (const vb::Error& e) {
      err = e.Number();
      errText = e.Description();
    }
    {
      std::lock_guard lock(mutex_);
      ++enginesMade_;
    }
    engineMade_.notify_all();
    BatchFluidSelection selected;
    for (;;) {
      BatchJob* job = Take();
      if (!job) return;
      if (err > 0) {
        try {
          job->EngineUnavailable(err, errText);
        } catch (...) {
          job->Failure = std::current_exception();
        }
      } else {
        RateJob(*job, engine, &selected);
      }
      MarkDone(*job);
    }
  }

  void MarkDone(BatchJob& job) {
    {
      std::lock_guard lock(mutex_);
      job.Done = true;
      --rating_;
      doneCount_.fetch_add(1, std::memory_order_release);
    }
    done_.notify_all();
  }

  // The next job, or nullptr when the pool closes. A worker without a job first waits awake for a
  // while: the calling thread hands over the next model within tens of microseconds while it
  // prepares, and a sleeping thread woken for each model costs the calling thread a system call
  // and the worker the time to be scheduled again (both far longer on a virtual machine).
  BatchJob* Take() {
    spinning_.fetch_add(1, std::memory_order_acq_rel);
    const auto until = std::max(std::chrono::steady_clock::now() + kAwakeWait,
                                std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(
                                    standByUntil_.load(std::memory_order_acquire))));
    for (int n = 1;; ++n) {
      if (queuedCount_.load(std::memory_order_acquire) > 0) {
        std::lock_guard lock(mutex_);
        if (!queue_.empty()) {
          spinning_.fetch_sub(1, std::memory_order_acq_rel);
          return PopLocked();
        }
      }
      if (closingFlag_.load(std::memory_order_acquire) || (n % 16 == 0 && std::chrono::steady_clock::now() > until))
        break;
      std::this_thread::yield();
    }
    spinning_.fetch_sub(1, std::memory_order_acq_rel);
    std::unique_lock lock(mutex_);
    ++sleeping_;
    queued_.wait(lock, [&] { return closing_ || !queue_.empty() || StandingBy(); });
    --sleeping_;
    // The other sleeping workers stand by as well, whether or not this one has a job already.
    const bool wakeOthers = sleeping_ > 0 && StandingBy();
    if (queue_.empty() && !closing_) {
      lock.unlock();
      if (wakeOthers) queued_.notify_all();
      return Take();
    }
    BatchJob* job = queue_.empty() ? nullptr : PopLocked();
    lock.unlock();
    if (wakeOthers) queued_.notify_all();
    return job;
  }
  // The next job, which its taker rates and marks done.
  BatchJob* PopLocked() {
    BatchJob* job = queue_.front();
    queue_.pop_front();
    ++rating_;
    queuedCount_.store(queue_.size(), std::memory_order_release);
    return job;
  }

  bool StandingBy() const {
    return std::chrono::steady_clock::now().time_since_epoch().count() < standByUntil_.load(std::memory_order_acquire);
  }

  static constexpr std::chrono::microseconds kAwakeWait{200};
  // How long a thread waiting for a job's end waits awake at most: longer than a model's fit.
  static constexpr std::chrono::milliseconds kAwakeWaitForJob{20};
  // How long workers stood by for a run wait awake at most: the run's first jobs follow within a
  // millisecond (its queries and the first line's preparation).
  static constexpr std::chrono::milliseconds kStandBy{3};
  std::atomic<std::chrono::steady_clock::rep> standByUntil_{0};
  int threads_;
  std::string folder_;
  std::string fluidFolder_;  // the property data folder of the workers' engines
  BatchEngineClass class_;
  std::mutex mutex_;
  std::condition_variable queued_, done_, engineMade_;
  size_t enginesMade_ = 0;  // workers that have made their engine (or failed to)
  std::deque<BatchJob*> queue_;
  std::atomic<size_t> queuedCount_{0};  // queue_.size(), read without the lock
  std::atomic<unsigned> doneCount_{0};  // jobs ended so far (wrapping), read without the lock
  std::atomic<int> spinning_{0};        // workers waiting awake
  int sleeping_ = 0;                    // workers waiting on queued_
  int rating_ = 0;                      // jobs taken and not yet done
  bool closing_ = false;
  std::atomic<bool> closingFlag_{false};
  std::vector<std::thread> workers_;
};

std::shared_ptr<BatchRatingPool> MakeBatchRatingPool(int threads, const std::string& programFolder,
                                                     const BatchEngineClass& engineClass) {
  if (threads <= 1) return nullptr;
  return std::make_shared<BatchRatingPool>(threads, programFolder, engineClass);
}
int BatchRatingPoolThreads(const BatchRatingPool* pool) { return pool ? pool->Threads() : 1; }
int BatchRatingPoolJobsInHand(BatchRatingPool* pool) { return pool ? pool->JobsInHand() : 0; }
void StandByBatchRatingPool(BatchRatingPool* pool) {
  if (pool) pool->StandBy();
}
const std::string& BatchRatingPoolFolder(const BatchRatingPool& pool) { return pool.Folder(); }

void RenewBatchRatingPool(std::shared_ptr<BatchRatingPool>& pool, int threads, const std::string& programFolder,
                          const BatchEngineClass& engineClass) {
  if (BatchRatingPoolThreads(pool.get()) == threads &&
      (!pool || (pool->Folder() == programFolder && std::string(pool->ClassName()) == engineClass.ClassName)))
    return;
  pool.reset();  // the old workers end before the new ones start
  pool = MakeBatchRatingPool(threads, programFolder, engineClass);
}

struct BatchSideTask::Job : BatchJob {
  std::function<void()> Task;
  std::vector<BatchMessage> Messages;
  std::exception_ptr Failure;

  void RateOn(com::ObjectPtr&, BatchFluidSelection*) override { Run(); }
  void EngineUnavailable(vb::Long, const std::string&) override { Run(); }
  void Run() {
    const BatchCaptureScope capture(Messages);
    try {
      Task();
    } catch (...) {
      Failure = std::current_exception();
    }
  }
};

BatchSideTask::BatchSideTask(BatchRatingPool* pool, std::function<void()> task)
    : pool_(pool), job_(std::make_unique<Job>()) {
  job_->Task = std::move(task);
  if (pool_) pool_->Submit(*job_);
  else job_->Run();
}

BatchSideTask::~BatchSideTask() {
  if (!pool_ || finished_) return;
  if (pool_->TakeBack(*job_)) job_->Run();
  else pool_->Wait(*job_);
}

void BatchSideTask::Finish() {
  if (finished_) return;
  finished_ = true;
  // Not taken yet, it runs here rather than wait for a worker to wake.
  if (pool_ && pool_->TakeBack(*job_)) job_->Run();
  else if (pool_) pool_->Wait(*job_);
  for (const BatchMessage& m : job_->Messages) ShowBatchMessage(m);
  if (job_->Failure) std::rethrow_exception(job_->Failure);
}

bool BatchModelJob::FinishPreparation() {
  std::vector<BatchMessage> messages;
  bool prepared = false;
  {
    const BatchCaptureScope capture(messages);
    try {
      prepared = PrepareOnWorker();
    } catch (const vb::Error& e) {
      messages.push_back(BatchErrorMessage(e.Number(), e.Description(), "PrepareOnWorker"));
    }
  }
  const auto at = Messages.begin() + static_cast<std::ptrdiff_t>(std::min(WorkerMessagesAt, Messages.size()));
  if (!prepared) {
    // The preparation would have stopped here: what it did after this share is not shown.
    Messages.erase(at, Messages.end());
    Messages.insert(Messages.end(), messages.begin(), messages.end());
    StopsRun = true;
    return false;
  }
  Messages.insert(at, messages.begin(), messages.end());
  return true;
}

void BatchModelJob::RateOn(com::ObjectPtr& engine, BatchFluidSelection* selected) {
  if (!FinishPreparation()) return;
  try {
    Rate(engine, selected);
  } catch (const vb::Error& e) {
    lngErr = e.Number();
    sErrMsg = e.Description();
  }
  MakeRecord();
}

bool BatchModelJob::RatingBlocked(com::Array<vb::Single>& out) {
  if (BlockedBy.empty()) return false;
  for (auto k = out.LBound(); k <= out.UBound(); ++k) out(k) = vb::NotAvailable;
  lngErr = kWarningListError;
  sErrMsg = BlockedBy;
  return true;
}

void BatchModelJob::EngineUnavailable(vb::Long err, const std::string& text) {
  if (!FinishPreparation()) return;
  lngErr = err;
  sErrMsg = text;
  MakeRecord();
}

namespace {
constexpr const char* kDisagreementLead = "Possible convergence problems, check this model: ";
}  // namespace

std::string BatchFitDisagreement(int passes, vb::Single margin, vb::Single dpDeviation) {
  return kDisagreementLead + std::string("the fit of the correction factors did not reach its tolerances within ") +
         std::to_string(passes) + " passes (capacity margin " + FormatForDisplay(margin, "0.00") +
         " %, pressure-drop deviation " + FormatForDisplay(dpDeviation, "0.00") + " %)";
}

std::string BatchMatchDisagreement(int passes, vb::Single margin) {
  return kDisagreementLead + std::string("the capacity did not meet the duty within ") + std::to_string(passes) +
         " passes (margin " + FormatForDisplay(margin, "0.00") + " %)";
}

void BatchModelJob::SaveNotedRecord() {
  record_ = ModelResults();
  SaveRecord(record_, 0);
  if (Disagreement.empty()) return;
  ModelResult& r = record_(0);
  // A failed rating keeps its own reason first; otherwise the disagreement is the record's warning.
  com::Array<std::string>& m = r.Messages;
  if (!m.IsAllocated() || (m.Size() == 1 && m(m.LBound()).empty())) {
    m = com::Array<std::string>::Of(0, {Disagreement});
  } else {
    m.ReDimPreserve(m.UBound() + 1);
    int32_t at = m.UBound();
    if (r.ErrLevel <= ErrLevel::Warning)
      for (; at > m.LBound(); --at) m(at) = std::move(m(at - 1));
    m(at) = Disagreement;
  }
  if (r.ErrLevel < ErrLevel::Warning) r.ErrLevel = ErrLevel::Warning;
}

void BatchModelJob::MakeRecord() {
  if (!Memo) return;
  std::vector<BatchMessage> messages;
  {
    const BatchCaptureScope capture(messages);
    try {
      const MessageTextMemo::KeptOnly kept(*Memo);
      SaveNotedRecord();
      recordMade_ = true;
    } catch (...) {
      // A text not yet looked up (or anything else): the merge makes the record on its own thread.
    }
  }
  if (!recordMade_) {
    record_ = ModelResults();
    return;
  }
  recordMessages_ = std::move(messages);
  Record = db::Recordset();
  ReleaseRating();
  if (!Format) return;
  // The line as the result file writes it; a line whose writing has something to say is written
  // after the run, where its messages come in line order.
  std::vector<BatchMessage> lineMessages;
  const BatchCaptureScope capture(lineMessages);
  try {
    const vb::ThreadDecimalSeparator point('.');
    record_(0).In = Initial;
    std::string text = (*Format)(record_(0), Line);
    if (lineMessages.empty()) resultLine_ = std::move(text);
  } catch (...) {
    // Written after the run, where its failure is reported.
  }
}

namespace {
std::function<void(int index)>& MergeProbe() {
  static std::function<void(int)> probe;
  return probe;
}

// Room for result `index` at the end of the results (a 32-bit index: every row a file gives).
void AddResult(ModelResults& results, int32_t index) {
  if (results.IsAllocated()) results.ReDimPreserve(index);
  else results.ReDim({{0, index}});
}
}  // namespace

void SetBatchMergeProbe(std::function<void(int index)> probe) { MergeProbe() = std::move(probe); }

void BatchModelJob::MergeInto(BatchRun& run, const BatchEvents& events) {
  for (const BatchMessage& m : Messages) ShowBatchMessage(m);
  if (StopsRun) {
    run.Stopped = true;
    Record = db::Recordset();
    return;
  }
  const int32_t index = run.Count();
  if (recordMade_) {
    for (const BatchMessage& m : recordMessages_) ShowBatchMessage(m);
  } else {
    SaveNotedRecord();
  }
  if (MergeProbe()) MergeProbe()(index);
  AddResult(run.Results, index);
  run.Results(index) = std::move(record_(0));
  record_ = ModelResults();
  run.Results(index).In = Initial;
  run.ResultLines.push_back(Line);
  run.Texts.push_back(std::move(resultLine_));
  const ModelResult& r = run.Results(index);
  if (IsFatalResult(r) && events.FatalResult) {
    events.FatalResult(StoppedRatingText(r));
  }
  if (events.Merged) events.Merged(Model);
  if (events.MergedResult) events.MergedResult(r);
  // The merged model's record is no longer needed.
  Record = db::Recordset();
}

void RateBatchLines(const std::vector<std::string>& lines, const BatchLineSteps& steps,
                    const MessageTextMemo* workerMemo, BatchJobQueue& queue, BatchRun& run) {
  // The model is field 0 of a data line in both runs' files.
  constexpr int kModelField = 0;
  const db::ReadTransaction reading(ProgramGlobals.DbConnection);
  // What the message table and the model rows kept from earlier runs are checked against.
  const std::optional<db::ContentStamp> stamp = db::ContentStamp::Of(ProgramGlobals.DbConnection);
  const db::ContentStamp* const content = stamp ? &*stamp : nullptr;
  if (workerMemo) workerMemo->KeepAll(content);  // the workers make result records without the database
  BatchModelRows rows(steps.RowsKey, steps.Rows, content);
  for (int line = kBatchHeaderLines; line < static_cast<int>(lines.size()); ++line) {
    if (!IsBatchDataLine(lines, static_cast<size_t>(line))) continue;  // no duty
    const std::string modelField = *BatchField(lines[line], kModelField);
    db::Recordset& records = rows.For(ParseBatchNumber(modelField) ? "%" : modelField);
    if (!records.IsOpen() || records.RecordCount() == 0) {
      run.Notes.push_back(steps.Note(line, modelField));
      run.NoteLines.emplace_back(line, modelField);
      continue;
    }
    for (records.MoveFirst(); !records.Eof(); records.MoveNext()) {
      std::unique_ptr<BatchModelJob> job = steps.Make();
      job->Line = line;
      if (!steps.Prepare(*job, records)) {
        queue.MergeReady(true);
        // A model rated before it may have stopped the run already, and said why.
        if (!queue.Stopped())
          for (const BatchMessage& m : job->Messages) ShowBatchMessage(m);
        run.Stopped = true;
        return;
      }
      job->Memo = workerMemo;
      queue.Rate(std::move(job));
      queue.MergeReady(false);
      if (queue.Stopped()) return;
    }
  }
  queue.MergeReady(true);
}

void StopBatchRun(BatchJobQueue& queue, BatchRun& run, const vb::Error& error) {
  try {
    queue.MergeReady(true);
  } catch (const vb::Error&) {
    // The run stops for the first error; the queue has cancelled what was left.
  }
  queue.Cancel();
  run.Stopped = true;
  ShowBatchError(error.Number(), error.Description(), "cmdCalculate");
}

namespace {
// The model rows the runs have read, by query key and model field, with the stamp of the
// connection they were read from. Runs read and fill it on the calling thread only.
struct KeptModelRows {
  std::optional<db::ContentStamp> Stamp;
  std::map<std::string, std::map<std::string, db::Recordset>> Rows;
};
// More queries than a session of catalogue runs uses: beyond it the rows are read anew.
constexpr size_t kKeptModelQueries = 32;
}  // namespace

BatchModelRows::BatchModelRows(std::string queryKey, Query query, const db::ContentStamp* stamp)
    : key_(std::move(queryKey)), query_(std::move(query)) {
  static KeptModelRows kept;
  if (!stamp) {
    // Its content cannot be told: nothing is kept, and the queries say what is wrong.
    rows_ = &own_;
    return;
  }
  if (!kept.Stamp || !kept.Stamp->Matches(*stamp) || kept.Rows.size() > kKeptModelQueries)
    kept = KeptModelRows{*stamp, {}};
  rows_ = &kept.Rows[key_];
}

db::Recordset& BatchModelRows::For(const std::string& model) {
  const auto known = rows_->find(model);
  if (known != rows_->end()) return known->second;
  db::Recordset records;
  query_(model, records);
  if (!records.IsOpen()) {
    failed_ = std::move(records);
    return failed_;
  }
  return rows_->emplace(model, std::move(records)).first->second;
}

// ---- Ordered merge ------------------------------------------------------------------------------

void BatchJobQueue::Rate(std::unique_ptr<BatchJob> job) {
  if (stopped_) return;
  job->Queued = true;
  BatchJob& j = *job;
  jobs_.push_back(std::move(job));
  if (pool_) {
    pool_->Submit(j);
    return;
  }
  RateJob(j, engine_, nullptr);
  j.Done = true;
}

void BatchJobQueue::Cancel() {
  stopped_ = true;
  if (pool_)
    for (const std::unique_ptr<BatchJob>& job : jobs_) pool_->Withdraw(*job);
  jobs_.clear();
}

void BatchJobQueue::MergeReady(bool wait) {
  // The calling thread's engine selects no other fluids from here on than those of the jobs it
  // rates (the preparation, which selects them too, is over).
  BatchFluidSelection selected;
  bool any = false;
  try {
    while (!jobs_.empty()) {
      BatchJob& job = *jobs_.front();
      if (pool_) {
        if (wait) pool_->WaitHelping(job, engine_, &selected, &waiting_);
        else if (!pool_->IsDone(job)) break;
      }
      if (job.Failure) std::rethrow_exception(job.Failure);
      merge_(job);
      const bool stops = job.StopsRun;
      jobs_.pop_front();
      any = true;
      if (stops) {
        // The workers may still hold the jobs handed over after it: they are not rated.
        Cancel();
        break;
      }
    }
    if (any && mergedBatch_) mergedBatch_();
  } catch (...) {
    Cancel();
    throw;
  }
}

// ---- Result file --------------------------------------------------------------------------------

vb::Single BatchInitialValue(const ModelResult& r, int slot) {
  const vb::Single v = r.In.IsAllocated() ? r.In(slot) : kBatchNotGiven;
  return v == kBatchNotGiven ? vb::NotAvailable : v;
}

vb::Single BatchCapacityPerTubeLength(vb::Single q, vb::Single tubes, vb::Single length, vb::Single shortening) {
  const vb::Single v = CalculateBrineFlow_C(q, tubes, length, shortening);
  return v == kBatchNotGiven ? vb::NotAvailable : v;
}

void BatchResultLine::Pattern(vb::Single v, const char* pattern) {
  Text(IsNotComputed(v) ? std::string() : FormatForDisplay(v, pattern));
}
void BatchResultLine::Pattern(double v, const char* pattern) {
  Text(IsNotComputed(v) ? std::string() : FormatForDisplay(v, pattern));
}
void BatchResultLine::Plain(vb::Single v) { Text(IsNotComputed(v) ? std::string() : vb::CStr(v)); }
void BatchResultLine::Plain(vb::Integer v) { Text(vb::CStr(v)); }

std::string BatchResultLine::Finish(const com::Array<std::string>& messages, bool emptyLastField) {
  if (!emptyLastField && !line_.empty()) line_.pop_back();
  if (messages.IsAllocated())
    for (int k = messages.LBound(); k <= messages.UBound(); ++k) line_ += "," + WithFilePoint(AsOneLine(messages(k)));
  return std::move(line_);
}

std::vector<std::string> FormatBatchResultLines(int count, const std::function<std::string(int k)>& format,
                                                BatchRatingPool* pool) {
  std::vector<std::string> lines(static_cast<size_t>(std::max(count, 0)));
  // Below this many lines per thread the hand-over costs more than it saves.
  constexpr int kLinesPerThread = 16;
  const int threads = std::min(BatchRatingPoolThreads(pool), count / kLinesPerThread);
  if (threads < 2) {
    for (int k = 0; k < count; ++k) lines[static_cast<size_t>(k)] = format(k);
    return lines;
  }
  // Each line keeps its own messages and failure, shown and raised afterwards in line order.
  std::vector<std::vector<BatchMessage>> messages(static_cast<size_t>(count));
  std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
  std::vector<std::unique_ptr<BatchSideTask>> shares;
  for (int t = 0; t < threads; ++t)
    shares.push_back(std::make_unique<BatchSideTask>(pool, [&, t] {
      for (int k = t; k < count; k += threads) {
        const size_t at = static_cast<size_t>(k);
        const BatchCaptureScope capture(messages[at]);
        try {
          lines[at] = format(k);
        } catch (...) {
          failures[at] = std::current_exception();
        }
      }
    }));
  for (const std::unique_ptr<BatchSideTask>& share : shares) share->Finish();
  for (size_t k = 0; k < lines.size(); ++k) {
    for (const BatchMessage& m : messages[k]) ShowBatchMessage(m);
    if (failures[k]) std::rethrow_exception(failures[k]);
  }
  return lines;
}

std::vector<std::string> BatchResultLines(const BatchRun& run, const BatchLineFormat& format, BatchRatingPool* pool) {
  const auto written = [&](int k) { return static_cast<size_t>(k) < run.Texts.size() && run.Texts[static_cast<size_t>(k)]; };
  std::vector<int> missing;
  for (int k = 0; k < run.Count(); ++k)
    if (!written(k)) missing.push_back(k);
  std::vector<std::string> formatted = FormatBatchResultLines(
      static_cast<int>(missing.size()),
      [&](int j) {
        const int k = missing[static_cast<size_t>(j)];
        return format(run.Results(k), run.ResultLines[static_cast<size_t>(k)]);
      },
      pool);
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(run.Count()) + run.NoteLines.size());
  size_t next = 0, note = 0;
  // A line without a model gets its row where its models would stand: the model as the line gives
  // it, then why nothing was rated, so that the file has a row for every line it was given.
  const auto notesBefore = [&](int line) {
    for (; note < run.NoteLines.size() && note < run.Notes.size() && run.NoteLines[note].first < line; ++note)
      lines.push_back(run.NoteLines[note].second + "," + WithFilePoint(AsOneLine(run.Notes[note])));
  };
  for (int k = 0; k < run.Count(); ++k) {
    notesBefore(run.ResultLines[static_cast<size_t>(k)]);
    lines.push_back(written(k) ? *run.Texts[static_cast<size_t>(k)] : std::move(formatted[next++]));
  }
  notesBefore(std::numeric_limits<int>::max());
  return lines;
}

BatchLineFormat BatchLineWriter(const std::vector<std::string>& inputLines,
                                std::string (*line)(const ModelResult& record, const std::string& inputLine)) {
  return [&inputLines, line](const ModelResult& record, int inputLine) {
    return line(record, inputLines.at(static_cast<size_t>(inputLine)));
  };
}

vb::Single EchoedInput(vb::Single engineValue, const std::string& inputLine, int field) {
  if (!IsNotComputed(engineValue)) return engineValue;
  const vb::Single given = BatchNumber(inputLine, field);
  return IsNotGivenRounded(given) ? vb::NotAvailable : given;
}

std::vector<std::string> BatchResultFrame(const std::vector<std::string>& inputLines,
                                          std::vector<std::string> resultLines, const std::string& tolQText,
                                          const std::string& tolDPText) {
  std::vector<std::string> lines;
  lines.reserve(resultLines.size() + kBatchHeaderLines + 4);
  lines.push_back(ProgramGlobals.PgmName + " " + ProgramGlobals.PgmVersion + " - " + ProgramGlobals.PgmDate);
  for (int k = 0; k < kBatchHeaderLines; ++k) lines.push_back(inputLines.at(k));
  lines.insert(lines.end(), std::make_move_iterator(resultLines.begin()), std::make_move_iterator(resultLines.end()));
  lines.emplace_back();
  lines.push_back("Tolerance on capacity (%) = " + WithFilePoint(tolQText));
  lines.push_back("Tolerance on brine DP (%) = " + WithFilePoint(tolDPText));
  return lines;
}

void WriteBatchResult(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
    vb::ScopedFile file(temp, vb::OpenMode::Output);
    vb::PrintLines(file.Number(), lines);
    file.Close();
  });
}

std::optional<std::string> BatchReportLine(const ModelResult& r, const std::string& warningLead) {
  if (r.ErrLevel < 0) return std::nullopt;
  return r.Model + " - " + (r.ErrLevel == 0 ? warningLead : std::string()) + AsOneLine(FirstMessage(r)) + kCrLf;
}

std::string BatchReport(const BatchRun& run, const std::string& warningLead) {
  std::string lines;
  for (int k = 0; k < run.Count(); ++k)
    if (const std::optional<std::string> line = BatchReportLine(run.Results(k), warningLead)) lines += *line;
  return BatchReportBody(std::move(lines), run.Notes);
}

std::string BatchReportBody(std::string lines, const std::vector<std::string>& notes) {
  if (lines.empty()) lines = "0 errors - 0 warnings";
  for (const std::string& note : notes) lines += (lines.ends_with(kCrLf) ? "" : kCrLf) + note;
  return lines;
}

}  // namespace trelm
