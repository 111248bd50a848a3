#include "dialogs/reduction_jobs.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace kanvista {
namespace {

// About 15 MB of indexes at 800 x 800: every choice one list change away from the shown one
// (at most 17), and a few of the last.
constexpr std::size_t kKeptPictures = 24;
// Reductions ahead of time at once, at most; each takes a core for up to a few hundred ms
// (and goes on after the dialog closes, as a reduction cannot be stopped halfway).
constexpr int kMaxLookAheadThreads = 4;

ReductionJobs::Result ReduceOnce(const ReductionJobs::Reducer& reducer, const Raster& source,
                                 const ReductionChoices& choices) {
  try {
    auto picture = std::make_shared<IndexedPicture>();
    if (reducer(source, choices, *picture) != ReductionStatus::Ok) return nullptr;
    return picture;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

struct ReductionJobs::Job {
  ReductionChoices choices;
  int generation = 0;
  bool wanted = false;
  bool collected = false;  // the dialog's thread only
  // Queued, then either started by its worker or called off by the dialog's thread, once.
  enum State { kQueued, kStarted, kCalledOff };
  std::atomic<int> state = kQueued;
  bool Begin() {
    int queued = kQueued;
    return state.compare_exchange_strong(queued, kStarted);
  }
  bool CallOff() {
    int queued = kQueued;
    return state.compare_exchange_strong(queued, kCalledOff);
  }
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;
  Result picture;
};

ReductionJobs::ReductionJobs(Reducer reducer, QObject* parent)
    : QObject(parent), reducer_(std::move(reducer)) {
  wantedPool_.setMaxThreadCount(1);
  // One core stays with the user-interface thread and the wanted reduction.
  lookAheadThreads_ = std::clamp(QThread::idealThreadCount() - 1, 0, kMaxLookAheadThreads);
  lookAheadPool_.setMaxThreadCount(std::max(lookAheadThreads_, 1));
}

ReductionJobs::~ReductionJobs() {
  for (QThreadPool* pool : {&lookAheadPool_, &wantedPool_}) pool->clear();
  for (QThreadPool* pool : {&lookAheadPool_, &wantedPool_}) pool->waitForDone();
}

void ReductionJobs::SetSource(std::shared_ptr<const Raster> source) {
  source_ = std::move(source);
  Forget();
}

void ReductionJobs::Forget() {
  ++generation_;
  for (QThreadPool* pool : {&lookAheadPool_, &wantedPool_}) pool->clear();
  running_.clear();
  kept_.clear();
}

ReductionJobs::Result ReductionJobs::Kept(const ReductionChoices& choices) const {
  for (const auto& [kept, picture] : kept_)
    if (kept == choices) return picture;
  return nullptr;
}

std::shared_ptr<ReductionJobs::Job> ReductionJobs::Find(const ReductionChoices& choices) {
  // A job ahead of time that has not started yet is called off: whoever asks for its choice
  // wants it sooner than the queue would give it.
  for (auto job = running_.begin(); job != running_.end(); ++job) {
    if ((*job)->choices != choices) continue;
    if (!(*job)->wanted && (*job)->CallOff()) {
      running_.erase(job);
      return nullptr;
    }
    return *job;
  }
  return nullptr;
}

bool ReductionJobs::Running(const ReductionChoices& choices) const {
  return std::any_of(running_.begin(), running_.end(), [&](const auto& job) {
    return job->choices == choices && (job->wanted || job->state != Job::kQueued);
  });
}

void ReductionJobs::StopLookAhead() {
  lookAheadPool_.clear();
  running_.erase(std::remove_if(running_.begin(), running_.end(),
                                [](const auto& job) { return !job->wanted && job->CallOff(); }),
                 running_.end());
}

bool ReductionJobs::WantedRunning() const {
  return std::any_of(running_.begin(), running_.end(), [](const auto& job) { return job->wanted; });
}

void ReductionJobs::StartWanted(const ReductionChoices& choices) {
  if (!source_ || Kept(choices) || Find(choices)) return;
  Start(choices, wantedPool_);
}

void ReductionJobs::StartLookAhead(const ReductionChoices& choices) {
  if (!CanLookAhead() || !source_ || Kept(choices)) return;
  if (std::any_of(running_.begin(), running_.end(),
                  [&](const auto& job) { return job->choices == choices; }))
    return;
  Start(choices, lookAheadPool_);
}

void ReductionJobs::Start(const ReductionChoices& choices, QThreadPool& pool) {
  auto job = std::make_shared<Job>();
  job->choices = choices;
  job->generation = generation_;
  job->wanted = &pool == &wantedPool_;
  running_.push_back(job);
  pool.start([this, job, source = source_, reducer = reducer_] {
    if (!job->Begin()) return;
    Result picture = ReduceOnce(reducer, *source, job->choices);
    {
      const std::lock_guard lock(job->mutex);
      job->picture = std::move(picture);
      job->finished = true;
    }
    job->ended.notify_all();
    // The pools are emptied and waited for before this object goes, so `this` outlives the
    // call; the notice runs on the dialog's thread.
    QMetaObject::invokeMethod(
        this, [this, job] { Collect(job); }, Qt::QueuedConnection);
  });
}

void ReductionJobs::Collect(const std::shared_ptr<Job>& job) {
  if (job->collected) return;
  job->collected = true;
  if (job->generation != generation_) return;
  running_.erase(std::remove(running_.begin(), running_.end(), job), running_.end());
  if (job->picture) Keep(job->choices, job->picture);
  emit Finished(job->choices, job->picture != nullptr);
}

void ReductionJobs::Keep(const ReductionChoices& choices, Result picture) {
  if (Kept(choices)) return;
  if (kept_.size() >= kKeptPictures) {
    // The oldest of those more than one list change from the shown choice goes first.
    auto gone = std::find_if(kept_.begin(), kept_.end(), [this](const auto& kept) {
      return ListsApart(kept.first, focus_) > 1;
    });
    kept_.erase(gone == kept_.end() ? kept_.begin() : gone);
  }
  kept_.emplace_back(choices, std::move(picture));
}

ReductionJobs::Result ReductionJobs::Wait(const ReductionChoices& choices) {
  if (Result picture = Kept(choices)) return picture;
  if (!source_) return nullptr;
  if (const std::shared_ptr<Job> job = Find(choices)) {
    {
      std::unique_lock lock(job->mutex);
      job->ended.wait(lock, [&] { return job->finished; });
    }
    // Taken in here, without the notice: the caller acts on the picture itself.
    job->collected = true;
    running_.erase(std::remove(running_.begin(), running_.end(), job), running_.end());
    if (job->picture) Keep(choices, job->picture);
    return job->picture;
  }
  Result picture = ReduceOnce(reducer_, *source_, choices);
  if (picture) Keep(choices, picture);
  return picture;
}

int ListsApart(const ReductionChoices& a, const ReductionChoices& b) {
  return int(a.palette != b.palette) + int(a.colors != b.colors) + int(a.dither != b.dither);
}

std::vector<ReductionChoices> ChoicesOneChangeAway(const ReductionChoices& choices) {
  struct List {
    int ReductionChoices::*index;
    int count;
  };
  std::vector<List> lists{{&ReductionChoices::dither, kDitherChoices},
                          {&ReductionChoices::palette, kPaletteChoices}};
  // The colour count can be chosen only for the optimised palette.
  if (choices.palette == kOptimisedPaletteChoice)
    lists.insert(lists.begin() + 1, {&ReductionChoices::colors, kColorCountChoices});
  std::vector<ReductionChoices> away;
  for (int distance = 1; distance < kPaletteChoices; ++distance)
    for (const List& list : lists)
      for (const int delta : {distance, -distance}) {
        ReductionChoices next = choices;
        next.*list.index += delta;
        if (next.*list.index >= 0 && next.*list.index < list.count) away.push_back(next);
      }
  return away;
}

}  // namespace kanvista
