#pragma once
// What both catalogue runs (condenser and evaporator) share beyond the input file: the run's modes
// and outcome, the messages a model keeps until it is merged, the worker threads of the rating step
// with an engine of their own each, the ordered merge of the rated models, and the frame of the
// result file with its write-beside-and-replace.
//
// The preparation of every model runs on the calling (user-interface) thread with the caller's
// engine; the rating step runs on the pool's threads, each with an engine created from the engine
// library of its run and its fluids selected before each model. Results are merged in the order the
// models were prepared, so file, report and messages are the same for any number of threads.
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "com/object.h"
#include "db/db.h"
#include "mGenericUtility_Messages.h"
#include "shell/SharedRecords.h"
#include "vb/error.h"
#include "vb/msgbox.h"
#include "vb/types.h"

namespace trelm {

// What a run does with each model: fit new correction factors ("Find new corr. factors"), or rate
// with the database's factors once ("Rating") or matching the capacity ("Match input temp.").
enum class BatchMode { Fitting, Rating, MatchInput };

// A message of a model, shown when the run merges that model: a message box as it was asked for
// (the preparation's), an engine status to be reported (ReportEngineError, title "Warning!"), or a
// program message (ShowProgramMessage).
struct BatchMessage {
  enum class Kind { Box, EngineStatus, Program };
  Kind What = Kind::Program;
  std::string Text;           // prompt, engine text or message text
  std::string Title;          // Box and Program
  int Buttons = 0;            // Box
  vb::Integer MsgKind = 0;    // Program
  std::string Routine;        // Program
  vb::Long Err = 0;           // EngineStatus
  friend bool operator==(const BatchMessage&, const BatchMessage&) = default;
};
void ShowBatchMessage(const BatchMessage& message);
// A program message of a routine's error handler: "Error " number CR LF description, "Warning!".
BatchMessage BatchErrorMessage(vb::Long number, const std::string& description, const std::string& routine);
// That message shown at once.
void ShowBatchError(vb::Long number, const std::string& description, const std::string& routine);

// Message boxes asked for while it lives, kept in `into` instead of shown (answered with the
// box's default button).
class BatchCapturingPresenter : public vb::MessagePresenter {
 public:
  explicit BatchCapturingPresenter(std::vector<BatchMessage>& into) : into_(into) {}
  int ShowMessage(const std::string& prompt, int buttons, const std::string& title) override;
  std::string AskText(const std::string&, const std::string&, const std::string& defaultText,
                      bool& cancelled) override;

 private:
  std::vector<BatchMessage>& into_;
};
// A capturing presenter installed for the calling thread for the scope's life: the message boxes
// that thread asks for meanwhile are kept in `into` (on the run's thread as on a worker).
class BatchCaptureScope {
 public:
  explicit BatchCaptureScope(std::vector<BatchMessage>& into);
  ~BatchCaptureScope();
  BatchCaptureScope(const BatchCaptureScope&) = delete;
  BatchCaptureScope& operator=(const BatchCaptureScope&) = delete;

 private:
  BatchCapturingPresenter presenter_;
  vb::MessagePresenter* previous_;
};

// Runs step (False: the run stops) for the first model that needs its result, with the messages it
// adds to `messages` recorded in `recorded`, or gives the recorded messages to a later model (whose
// preparation shows them in the same place).
template <class Step>
bool BatchOnce(bool& known, std::vector<BatchMessage>& recorded, std::vector<BatchMessage>& messages, Step step) {
  if (known) {
    messages.insert(messages.end(), recorded.begin(), recorded.end());
    return true;
  }
  const size_t before = messages.size();
  if (!step()) return false;
  recorded.assign(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end());
  known = true;
  return true;
}

// The secondary-fluid balance of a line (duty, outlet temperature, flow), found with the first model
// that needs it and given, with the messages it raised, to the line's later models.
struct BatchLineBalance {
  bool Known = false;
  vb::Single Q = vb::NotAvailable, Tu = vb::NotAvailable, Flow = vb::NotAvailable;
  std::vector<BatchMessage> Messages;
  // The engine's check that blocked the balance (empty: none): the line's models are not rated.
  std::string Blocked;
};

// Runs step (False: the run stops) once a line, which computes the balance into q, tu and flow;
// a later model of the line gets the kept values in q, tu and flow and the kept messages.
template <class Step>
bool BatchBalanceOnce(BatchLineBalance& kept, std::vector<BatchMessage>& messages, vb::Single& q, vb::Single& tu,
                      vb::Single& flow, Step step) {
  if (!BatchOnce(kept.Known, kept.Messages, messages, [&] {
        const bool ok = step();
        kept.Q = q;
        kept.Tu = tu;
        kept.Flow = flow;
        return ok;
      }))
    return false;
  q = kept.Q;
  tu = kept.Tu;
  flow = kept.Flow;
  return true;
}

// A value's deviation from its target, in percent of the target (a zero target raises, vb::Div).
vb::Single PercentDeviation(vb::Single value, vb::Single target);

// Why a model's matching or fitting did not agree within its passes (the last rating stands): the
// first message of its record, which then counts as a result with a warning.
std::string BatchFitDisagreement(int passes, vb::Single margin, vb::Single dpDeviation);
std::string BatchMatchDisagreement(int passes, vb::Single margin);

// The dew temperatures of a line's mean refrigerant temperature are searched in at most this many
// passes; a search that does not agree stops the run with this status (it is no engine status).
inline constexpr int kBatchTdewPasses = 101;
inline constexpr vb::Long kBatchRunStopped = 1;
// The dew temperature (line: index from 0) whose mean temperature is `mean` to two decimals, each
// pass moving the trial by the difference; meanOf(t, tm) asks the engine for the mean temperature tm
// of the dew temperature t and answers False on an engine failure (already reported; 0 is
// returned). A search that does not agree within kBatchTdewPasses passes sets lngErr to
// kBatchRunStopped, shows why ("no dew temperature gives the <meanName> ...") and returns 0.
// Errors raised by meanOf pass to the caller.
vb::Single SearchBatchTdew(int line, vb::Single mean, const std::string& meanName,
                           const std::function<bool(vb::Single t, vb::Single& tm)>& meanOf, vb::Long& lngErr,
                           std::string& sErrMsg);

// Threads of the rating step: TRELM_BATCH_THREADS when it holds a whole number from 1 up, else as
// many as the machine has.
int BatchThreadCount();

// The engine class a run rates with, by its library file beside the program and its class name.
struct BatchEngineClass {
  const char* Library;
  const char* ClassName;
};
inline constexpr BatchEngineClass kCondenserBatchEngine{"Pelna.dll", "cSTCondOutside"};
inline constexpr BatchEngineClass kEvaporatorBatchEngine{"Morvi.dll", "cSTEvapInside"};
// The engine of a batch form: created from the library in programFolder, its property folder set
// (the program's, GetFluidDataFolder; or fluidDataFolder, taken from the settings beforehand by a
// thread that may read them).
com::ObjectPtr CreateBatchEngine(const std::string& programFolder, const BatchEngineClass& engineClass,
                                 vb::Long& lngErr, std::string& sErrMsg);
com::ObjectPtr CreateBatchEngine(const std::string& programFolder, const std::string& fluidDataFolder,
                                 const BatchEngineClass& engineClass, vb::Long& lngErr, std::string& sErrMsg);

// The fluids an engine has selected in a run. Selecting the same fluid again gives the same state,
// so a worker selects again only when a fluid changes; a new run selects afresh (the fluid data may
// have been replaced between runs).
struct BatchFluidSelection {
  const void* Run = nullptr;
  vb::Long RefCode = 0, BrineCode = 0;
  vb::Single BrineConc = 0;
  bool operator==(const BatchFluidSelection&) const = default;
};
// Selects the refrigerant (concentration NotAvailable) and the secondary fluid on their sides of the
// engine, unless `selected` shows them selected already; False with the engine's status otherwise.
bool SelectBatchFluids(com::ObjectPtr& engine, const BatchFluidSelection& wanted, vb::Integer refrigerantSide,
                       vb::Integer secondaryFluidSide, BatchFluidSelection* selected, vb::Long& lngErr,
                       std::string& sErrMsg);

// A model handed to the rating step.
class BatchJob {
 public:
  virtual ~BatchJob() = default;
  // Rates the model with an engine of the calling thread; `selected` is the worker's record of its
  // engine's fluids (nullptr on the calling thread, which selects them every time).
  virtual void RateOn(com::ObjectPtr& engine, BatchFluidSelection* selected) = 0;
  // The worker's engine could not be made: the model gets that status.
  virtual void EngineUnavailable(vb::Long lngErr, const std::string& sErrMsg) = 0;
  bool Queued = false;  // handed to the rating step
  bool Done = false;
  // The worker's share of the model's preparation failed: the run stops when the job is merged.
  bool StopsRun = false;
  // What the rating raised beyond the engine's run-time errors (which the job keeps as its status),
  // caught on the thread that rated it; the merge raises it again on the calling thread.
  std::exception_ptr Failure;
};

// The worker threads of the rating step, each with its engine of the pool's class created from the
// engine library in programFolder and its property folder set; kept from run to run (the engines'
// property data are read once per thread). The calling thread counts as one of the `threads`: the
// pool has one worker fewer, and the calling thread rates with its own engine what no worker has
// taken yet while it waits for the end of a run. Fewer than two threads give no pool: the calling
// thread rates everything.
class BatchRatingPool;
std::shared_ptr<BatchRatingPool> MakeBatchRatingPool(int threads, const std::string& programFolder,
                                                     const BatchEngineClass& engineClass = kCondenserBatchEngine);
int BatchRatingPoolThreads(const BatchRatingPool* pool);
const std::string& BatchRatingPoolFolder(const BatchRatingPool& pool);
// Wakes every worker of the pool (one call for all) to wait awake for the jobs of a run that is
// about to hand them over, for a few milliseconds at most; nothing without a pool.
void StandByBatchRatingPool(BatchRatingPool* pool);
// The jobs the pool holds: queued or being rated (0 without a pool). After a run has ended, stopped
// or failed, none of its jobs is left.
int BatchRatingPoolJobsInHand(BatchRatingPool* pool);
// The pool a form keeps: `pool` again when it has the threads and the folder asked for, else a new one.
void RenewBatchRatingPool(std::shared_ptr<BatchRatingPool>& pool, int threads, const std::string& programFolder,
                          const BatchEngineClass& engineClass);

// A task handed to a worker of the rating pool while the calling thread goes on with other work
// (at once on the calling thread without a pool). The messages it raises are kept and shown, and a
// failure it raises is raised again, by Finish on the calling thread, so that they come where the
// task would have raised them had it run there; Finish runs a task no worker has taken yet itself.
// A task left unfinished (the caller leaves early) is run to its end by the destructor, and what it
// raised is dropped.
class BatchSideTask {
 public:
  BatchSideTask(BatchRatingPool* pool, std::function<void()> task);
  ~BatchSideTask();
  BatchSideTask(const BatchSideTask&) = delete;
  BatchSideTask& operator=(const BatchSideTask&) = delete;
  void Finish();

 private:
  struct Job;
  BatchRatingPool* pool_;
  std::unique_ptr<Job> job_;
  bool finished_ = false;
};

// The jobs of one run in the order they were prepared: each rated on the pool (or at once on the
// calling thread with the caller's engine) and merged in that order. The queue owns its jobs: no
// path out of it (the end of the run, a stop, an error raised in a merge or by a job) leaves a job
// with a worker. A job no worker has taken yet is withdrawn unrated, one being rated is waited for.
class BatchJobQueue {
 public:
  // waiting: called on the calling thread while it waits for a worker's job at the end of the run,
  // before it rates a job no worker has taken yet; it returns True when it did some work meanwhile.
  BatchJobQueue(com::ObjectPtr& engine, BatchRatingPool* pool, std::function<void(BatchJob&)> merge,
                std::function<void()> mergedBatch, std::function<bool()> waiting = {})
      : engine_(engine),
        pool_(pool),
        merge_(std::move(merge)),
        mergedBatch_(std::move(mergedBatch)),
        waiting_(std::move(waiting)) {}
  ~BatchJobQueue() { Cancel(); }
  BatchJobQueue(const BatchJobQueue&) = delete;
  BatchJobQueue& operator=(const BatchJobQueue&) = delete;
  // Hands a prepared job to the rating step; the queue keeps it until it is merged.
  void Rate(std::unique_ptr<BatchJob> job);
  // Merges the jobs rated so far in order (wait: every job handed over, the calling thread rating
  // with its own engine the jobs no worker has taken yet while it waits for the workers).
  // A merged job that stops the run ends the merging: the jobs after it are cancelled. An error
  // raised by a merge (or by a job, raised again at its merge) cancels every job not merged yet
  // before it passes to the caller.
  void MergeReady(bool wait);
  // Every job not merged yet withdrawn from the pool or waited for, and dropped; the queue takes
  // no further job (Stopped).
  void Cancel();
  // A merged job stopped the run, or the queue was cancelled; jobs handed over since are dropped unrated.
  bool Stopped() const { return stopped_; }

 private:
  com::ObjectPtr& engine_;
  BatchRatingPool* pool_;
  std::function<void(BatchJob&)> merge_;
  std::function<void()> mergedBatch_;
  std::function<bool()> waiting_;
  std::deque<std::unique_ptr<BatchJob>> jobs_;  // not yet merged
  bool stopped_ = false;
};

// The model rows of each model field a run asks for, queried once (the database cannot change
// while the run reads it): every line of a catalogue file usually names the same models. A query
// that leaves the recordset closed (it failed and said why) is asked again for the next line.
// The rows are kept for later runs with the same query (queryKey: the query and its parameters
// besides the model) while the program's database connection keeps the same content (stamp: its
// stamp now; none keeps nothing).
class BatchModelRows {
 public:
  using Query = std::function<void(const std::string& model, db::Recordset& records)>;
  BatchModelRows(std::string queryKey, Query query, const db::ContentStamp* stamp);
  // The rows of the model field, positioned on no row in particular.
  db::Recordset& For(const std::string& model);

 private:
  std::string key_;
  Query query_;
  std::map<std::string, db::Recordset>* rows_;  // the kept rows of the query, or own_
  std::map<std::string, db::Recordset> own_;    // this run's alone (the content cannot be told)
  db::Recordset failed_;
};

// What a run reports while it runs.
struct BatchEvents {
  std::function<void(const std::string& model)> Merged;       // a model's result was stored
  std::function<void(const std::string& text)> FatalResult;   // its first message, "End of calculation"
  // The models rated meanwhile have been merged (one model at a time on one thread; on several,
  // those the workers finished while the calling thread prepared): the moment to show progress.
  std::function<void()> MergedBatch;
  // A merged model's result, after Merged.
  std::function<void(const ModelResult& result)> MergedResult;
  // Every model is handed over and the calling thread waits for a worker's model: the moment for
  // work the calling thread alone can do, asked before each model the calling thread rates itself
  // meanwhile. Returns True when it did some (the run looks again whether the model is ready, and
  // asks again before it rates or waits); each call should be short, as the merge waits for it.
  std::function<bool()> Waiting;
};

// How a run writes the result line of a record made from a given input line (index from 0).
using BatchLineFormat = std::function<std::string(const ModelResult& record, int line)>;

// The outcome of a run.
struct BatchRun {
  ModelResults Results;          // index 0 upwards in rating order; not allocated when none
  std::vector<int> ResultLines;  // the input line (index from 0) of each result
  // Each result's line of the result file when the worker that made its record wrote it too.
  std::vector<std::optional<std::string>> Texts;
  std::vector<std::string> Notes;  // lines that added nothing (no model found)
  // For each note, its input line (index from 0) and the model field as the line gives it: the
  // result file gives such a line a row of its own, in its place among the rows.
  std::vector<std::pair<int, std::string>> NoteLines;
  bool Stopped = false;          // a preparation step ended the run: no file, no report
  // Every row a file within kBatchMaxLines gives (up to every model of the series on each line).
  int Count() const { return static_cast<int>(ResultLines.size()); }
};

// A catalogue model handed to the rating step: what both runs keep of it from its preparation to its
// merge. The result record is made on the worker that rated the model when the run's memory holds
// every message text it needs (only the calling thread reads the database); otherwise the merge makes
// it. Either way the record and the messages shown are the same.
class BatchModelJob : public BatchJob {
 public:
  int Line = 0;                        // input line index
  db::Recordset Record;                // the model record alone
  std::string Model;
  std::vector<BatchMessage> Messages;  // those of the preparation first, then those of the rating
  com::Array<vb::Single> Initial;      // the first rating's values (fitting only)
  vb::Long lngErr = 0;
  std::string sErrMsg;
  // Where the messages of the worker's share of the preparation belong among Messages: the
  // preparation left out what the worker does and went on with what follows.
  size_t WorkerMessagesAt = 0;
  const MessageTextMemo* Memo = nullptr;  // set when the model is rated on a worker
  // The run's result-line writer: a worker that makes the record writes the line as well (with "."
  // as decimal separator, as in every result file).
  const BatchLineFormat* Format = nullptr;
  // The matching or fitting did not agree within its passes: why (BatchFitDisagreement); empty
  // when it agreed or did not run.
  std::string Disagreement;
  // The engine's check that blocked the model in its preparation (empty: none), e.g. an approval
  // pressure or a secondary-fluid balance beyond the property data: the model is not rated, and its
  // result carries that check as a blocked rating carries its own.
  std::string BlockedBy;

  void RateOn(com::ObjectPtr& engine, BatchFluidSelection* selected) final;
  void EngineUnavailable(vb::Long err, const std::string& text) final;
  // Writes the record at results(index) from the rating's status (sErrMsg is left as it is); the
  // run calls it for index 0 of a record of its own, which the merge moves to the result's place.
  virtual void SaveRecord(ModelResults& results, vb::Integer index) = 0;
  // Frees what only the rating and the record needed, once the worker has made the record (so that
  // the calling thread does not free it at the merge).
  virtual void ReleaseRating() {}
  // Shows the job's messages and stores its record as result Count() of run, paired with its line,
  // and reports it to events.
  void MergeInto(BatchRun& run, const BatchEvents& events);

 protected:
  // The rating step proper with an engine of the calling thread (a run-time error is caught by the caller).
  virtual void Rate(com::ObjectPtr& engine, BatchFluidSelection* selected) = 0;
  // For a model blocked in its preparation (BlockedBy): its rating's output not computed and its
  // status that check; True then, and the rating step rates nothing.
  bool RatingBlocked(com::Array<vb::Single>& out);
  // The share of the model's preparation that needs neither the database nor the run's state (the
  // model's own values from its row), done by the thread that rates it; message boxes it asks for
  // are kept with the job. False stops the run at this model, as a failed preparation does.
  virtual bool PrepareOnWorker() { return true; }

 private:
  bool FinishPreparation();
  void MakeRecord();
  // SaveRecord into record_ (index 0), and the disagreement noted in the record.
  void SaveNotedRecord();
  bool recordMade_ = false;
  ModelResults record_;                       // index 0: made on the worker, or by the merge
  std::vector<BatchMessage> recordMessages_;  // what making it had to say
  std::optional<std::string> resultLine_;     // its result line, when written without a message
};

// The lines of a run in order, in one read transaction: each data line's models (the rows of its
// model field through BatchModelRows(RowsKey, Rows), every model for a number) prepared by
// `Prepare` into jobs made by `Make`, handed to the queue and merged as they are rated. A line
// without models adds Note(line, modelField) to the run's notes; a preparation that fails merges
// what was rated, shows its own messages and stops the run. With a workerMemo (the queue rates on a
// pool) the memo keeps the whole message table first and goes to every job.
struct BatchLineSteps {
  std::string RowsKey;
  BatchModelRows::Query Rows;
  std::function<std::unique_ptr<BatchModelJob>()> Make;
  std::function<bool(BatchModelJob& job, db::Recordset& records)> Prepare;
  std::function<std::string(int line, const std::string& modelField)> Note;
};
void RateBatchLines(const std::vector<std::string>& lines, const BatchLineSteps& steps,
                    const MessageTextMemo* workerMemo, BatchJobQueue& queue, BatchRun& run);
// A run-time error ended the run: the models rated before it are merged (their messages shown in
// their place, as on one thread), every other job is cancelled, the run is stopped and the error
// is shown.
void StopBatchRun(BatchJobQueue& queue, BatchRun& run, const vb::Error& error);
// A probe called on the calling thread as each model is merged, with the index of its result
// (tests make it raise, to fail a run part-way inside a merge); none unless a test sets one.
void SetBatchMergeProbe(std::function<void(int index)> probe);

// ---- Result file --------------------------------------------------------------------------------

// A value scaled into the file's unit; a value not computed stays NotAvailable.
inline vb::Single Scaled(vb::Single v, double factor) {
  return v == vb::NotAvailable ? vb::NotAvailable : static_cast<vb::Single>(v * factor);
}
inline double ScaledDouble(vb::Single v, double factor) {
  return v == vb::NotAvailable ? static_cast<double>(vb::NotAvailable) : v * factor;
}
inline vb::Single MeanOf(vb::Single a, vb::Single b) {
  return a == vb::NotAvailable || b == vb::NotAvailable ? vb::NotAvailable
                                                        : static_cast<vb::Single>((static_cast<double>(a) + b) / 2);
}

// A value the engine did not compute (NotAvailable, also once scaled into the file's unit).
inline bool IsNotComputed(double v) { return v <= -1e30; }

// A value of a record's first rating (ModelResult.In); one the fitting did not set (-999) was not
// computed.
vb::Single BatchInitialValue(const ModelResult& r, int slot);
// The capacity per metre of effective tube length (W/m, CalculateBrineFlow_C); not computed for a
// negative capacity.
vb::Single BatchCapacityPerTubeLength(vb::Single q, vb::Single tubes, vb::Single length, vb::Single shortening);

// One result line built field by field, each field followed by ",": a number through a display
// pattern (numbers with the thread's decimal separator), a Single or Integer in its plain text, or
// a text as it stands; then the messages, each as "," and its text on one line. A number that was
// not computed is the empty field, as a datasheet prints "-" for it.
class BatchResultLine {
 public:
  void Text(const std::string& t) { line_ += t + ","; }
  void Pattern(vb::Single v, const char* pattern);
  void Pattern(double v, const char* pattern);
  void Plain(vb::Single v);
  void Plain(vb::Integer v);
  // A value whose divisor was zero has no number: its field stays empty.
  template <class F>
  void Computed(F value, const char* pattern) {
    try {
      Pattern(value(), pattern);
    } catch (const vb::Error&) {
      Text("");
    }
  }
  // emptyLastField: the "," after the last field stays and opens an empty field before the
  // messages; otherwise the messages follow the last field at once.
  std::string Finish(const com::Array<std::string>& messages, bool emptyLastField);

 private:
  std::string line_;
};

// The result line of every result, formatted by `format` (k: the result's index), on the threads
// of the pool for a long run (on the calling thread without one); the messages formatting raised
// are shown afterwards in line order.
std::vector<std::string> FormatBatchResultLines(int count, const std::function<std::string(int k)>& format,
                                                BatchRatingPool* pool = nullptr);
// The result lines of a run: those its workers wrote as they stand, the others written by `format`
// as above.
std::vector<std::string> BatchResultLines(const BatchRun& run, const BatchLineFormat& format,
                                          BatchRatingPool* pool = nullptr);
// The result-line writer of a run over inputLines: line(record, the record's own input line).
BatchLineFormat BatchLineWriter(const std::vector<std::string>& inputLines,
                                std::string (*line)(const ModelResult& record, const std::string& inputLine));
// An input the engine echoes into its output, in the file's unit: the engine's value, else the value
// the input line gives in that field (the same unit), else not computed. The echo of a model the
// engine stopped before it copied its inputs stands in its own field all the same.
vb::Single EchoedInput(vb::Single engineValue, const std::string& inputLine, int field);
// The frame of a result file: the program line, the nine header lines of the input, the result
// lines, an empty line and the two tolerance lines (the boxes' texts as typed).
std::vector<std::string> BatchResultFrame(const std::vector<std::string>& inputLines,
                                          std::vector<std::string> resultLines, const std::string& tolQText,
                                          const std::string& tolDPText);
// Writes the lines to path as a whole or not at all (an earlier file stays as it was); a failure is
// raised (vb::Error) for the caller to report.
void WriteBatchResult(const std::filesystem::path& path, const std::vector<std::string>& lines);

// What the report says before the first message of a result with a warning (error level 0).
inline constexpr const char* kBatchWarningLead = "Warning (iErrLevel=0): ";
// The body of a run's report: one line per result with a warning (error level 0: warningLead and
// its first message, the warning it has) or an error (its first message), "0 errors - 0 warnings"
// without any, then the notes.
std::string BatchReport(const BatchRun& run, const std::string& warningLead);
// That body from the lines of the results (each BatchReportLine, in result order) and the notes.
std::string BatchReportBody(std::string lines, const std::vector<std::string>& notes);
// A result's line of the report body as BatchReport writes it (with its closing CR LF); none for a
// result without a warning or an error.
std::optional<std::string> BatchReportLine(const ModelResult& r, const std::string& warningLead);

}  // namespace trelm
