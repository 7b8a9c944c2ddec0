// The rating step's job queue on a pool whose workers have no engine (the folder holds none): jobs
// that take a while, so that a run that ends early still has jobs queued and jobs being rated. Every
// way out of a run (its end, a merge that raises, a job that raises on its worker, the queue left
// without a merge) leaves no job with a worker, and the pool rates the next run in full. And the
// pool's workers on the real engine: made with the program's settings of the moment the pool is made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ProgramSessionSupport.h"
#include "mBatchRunner.h"
#include "shell/ProgramGlobals.h"
#include "vb/error.h"

namespace {

// What the jobs of a run did: how many are being rated now, how many were rated to their end.
struct JobCounts {
  std::atomic<int> Running{0};
  std::atomic<int> Rated{0};
};

class SlowJob : public trelm::BatchJob {
 public:
  SlowJob(JobCounts& counts, bool fails) : counts_(counts), fails_(fails) {}
  void RateOn(com::ObjectPtr&, trelm::BatchFluidSelection*) override { Rate(); }
  void EngineUnavailable(vb::Long, const std::string&) override { Rate(); }

 private:
  void Rate() {
    ++counts_.Running;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --counts_.Running;
    if (fails_) throw std::runtime_error("the job failed on its thread");
    ++counts_.Rated;
  }
  JobCounts& counts_;
  bool fails_;
};

// The pool's workers find no engine library here: each job is handed EngineUnavailable.
std::string NoProgramFolder() { return (std::filesystem::temp_directory_path() / "trelm_no_program_folder").string(); }

// Hands `jobs` jobs to a queue and merges them as the runs do; the merge of number `raiseAt` raises
// a run-time error, the job number `failingJob` raises on its worker; mergeAtEnd: the last merge
// waits for every job (otherwise the queue is left with its jobs). Returns the jobs merged.
int RunJobs(trelm::BatchRatingPool* pool, JobCounts& counts, int jobs, int raiseAt, int failingJob,
            bool mergeAtEnd = true) {
  com::ObjectPtr engine;
  int merged = 0;
  trelm::BatchJobQueue queue(engine, pool, [&](trelm::BatchJob&) {
    if (merged == raiseAt) vb::Raise(7, "Out of memory");
    ++merged;
  }, {});
  for (int k = 0; k < jobs; ++k) {
    queue.Rate(std::make_unique<SlowJob>(counts, k == failingJob));
    queue.MergeReady(false);
  }
  if (mergeAtEnd) queue.MergeReady(true);
  return merged;
}

TEST(BatchJobQueue, NoWayOutOfARunLeavesAJobWithAWorker) {
  struct Case {
    const char* name;
    int threads;
    int raiseAt;     // the merge that raises; -1: none
    int failingJob;  // the job that raises on its thread; -1: none
    bool mergeAtEnd;
  };
  constexpr int kJobs = 60;
  const Case cases[] = {
      {"a merge raises early", 4, 3, -1, true},
      {"a merge raises near the end", 4, kJobs - 2, -1, true},
      {"a merge raises, one thread", 1, 5, -1, true},
      {"a job raises on a worker", 4, -1, 10, true},
      {"a job raises, one thread", 1, -1, 10, true},
      {"the queue is left with its jobs", 6, -1, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pool = trelm::MakeBatchRatingPool(c.threads, NoProgramFolder());
    JobCounts counts;
    int merged = -1;
    bool raised = false;
    try {
      merged = RunJobs(pool.get(), counts, kJobs, c.raiseAt, c.failingJob, c.mergeAtEnd);
    } catch (const vb::Error& e) {
      raised = true;
      EXPECT_EQ(e.Number(), 7);
      EXPECT_NE(c.raiseAt, -1);
    } catch (const std::runtime_error& e) {
      raised = true;
      EXPECT_EQ(std::string(e.what()), "the job failed on its thread");
      EXPECT_NE(c.failingJob, -1);
    }
    EXPECT_EQ(raised, c.raiseAt >= 0 || c.failingJob >= 0);
    // Whichever way the run left, its jobs were rated to their end or never started.
    EXPECT_EQ(counts.Running.load(), 0);
    EXPECT_EQ(trelm::BatchRatingPoolJobsInHand(pool.get()), 0);
    EXPECT_LE(counts.Rated.load(), kJobs);
    if (!raised && c.mergeAtEnd) {
      EXPECT_EQ(merged, kJobs);
    }
    // The pool goes on: the next run rates and merges every job.
    JobCounts next;
    EXPECT_EQ(RunJobs(pool.get(), next, 20, -1, -1), 20);
    EXPECT_EQ(next.Rated.load(), 20);
  }
}

// What the jobs of a run found on their threads' engines: the selections made on a worker, and
// those that failed there with the engine's message.
struct SelectionCounts {
  std::mutex mutex;
  int onWorkers = 0;
  std::vector<std::string> failed;
};

// Selects R134a and water on the engine of the thread that rates it (the calling thread's engine is
// none here), then waits a little, so that every worker takes some of the run's jobs.
class SelectionJob : public trelm::BatchJob {
 public:
  explicit SelectionJob(SelectionCounts& counts) : counts_(counts) {}
  void RateOn(com::ObjectPtr& engine, trelm::BatchFluidSelection*) override {
    if (engine) {
      vb::Long lngErr = 0;
      std::string sErrMsg;
      const bool selected = trelm::SelectBatchFluids(engine, {nullptr, 81, 46, 0}, 2, 1, nullptr, lngErr, sErrMsg);
      const std::lock_guard lock(counts_.mutex);
      ++counts_.onWorkers;
      if (!selected) counts_.failed.push_back(std::to_string(lngErr) + " " + sErrMsg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void EngineUnavailable(vb::Long err, const std::string& text) override {
    const std::lock_guard lock(counts_.mutex);
    counts_.failed.push_back("no engine: " + std::to_string(err) + " " + text);
  }

 private:
  SelectionCounts& counts_;
};

// A pool is handed out once each worker has made its engine, with the property folder of the
// program's settings as they stood then: the settings changed right after the pool was made (here
// the program's folder, as a session that ends resets it) reach no worker's engine. A worker that
// made its engine only when it first ran took the changed folder and found no property data, and at
// the end of a program that stopped a run early, ran the engine's set-up while the libraries' statics
// were destroyed.
TEST(BatchRatingPool, ItsWorkersEnginesHaveTheSettingsOfTheMomentThePoolWasMade) {
  namespace fs = std::filesystem;
  const fs::path program(TRELM_PROGRAM_DIR);
  if (!condtest::ProgramFolderAssembled(program) || !fs::exists(program / "libMorvi.so"))
    GTEST_SKIP() << "the program folder is not assembled";
  const fs::path root = fs::temp_directory_path() / ("trelm_batch_pool_" + std::to_string(::getpid()));
  ASSERT_TRUE(condtest::StartProgramSession(program, root, false));
  constexpr int kThreads = 8;
  const auto pool = trelm::MakeBatchRatingPool(kThreads, root.string(), trelm::kEvaporatorBatchEngine);
  const std::string appPath = trelm::ProgramGlobals.AppPath;
  trelm::ProgramGlobals.AppPath = (root / "moved").string() + "/";
  SelectionCounts counts;
  {
    com::ObjectPtr none;
    trelm::BatchJobQueue queue(none, pool.get(), [](trelm::BatchJob&) {}, {});
    for (int k = 0; k < 8 * kThreads; ++k) queue.Rate(std::make_unique<SelectionJob>(counts));
    queue.MergeReady(true);
  }
  trelm::ProgramGlobals.AppPath = appPath;
  EXPECT_GT(counts.onWorkers, 0);
  EXPECT_TRUE(counts.failed.empty()) << counts.failed.size() << " jobs failed, the first: " << counts.failed.front();
  condtest::EndProgramSession(root);
}

}  // namespace
