#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/raster.h"
#include "core/reduction/color_reduction.h"

namespace kanvista {

// The reductions of one source picture for the reduction dialog, run by the core's reducer
// on worker threads: the choice the user waits for, one at a time, and the choices the user
// can make next, ahead of time on the other cores. Finished results are kept, so that
// a choice made again is not reduced again. Lives on the dialog's thread; the workers only
// read the source and write their own job.
class ReductionJobs : public QObject {
  Q_OBJECT

 public:
  using Reducer =
      std::function<ReductionStatus(const Raster&, const ReductionChoices&, IndexedPicture&)>;

  // The reduced picture, or nothing when the reduction failed.
  using Result = std::shared_ptr<const IndexedPicture>;

  explicit ReductionJobs(Reducer reducer, QObject* parent = nullptr);
  // Waits for the jobs that are running.
  ~ReductionJobs() override;

  void SetReducer(Reducer reducer) { reducer_ = std::move(reducer); }

  // Starts over with another source: what was kept is dropped, and what is running is
  // ignored when it ends.
  void SetSource(std::shared_ptr<const Raster> source);
  // Drops what was kept and what is waiting to start.
  void Forget();

  // The choice on screen: what is one list change from it is kept longest.
  void SetFocus(const ReductionChoices& choices) { focus_ = choices; }

  // The kept picture of `choices`, or nothing.
  Result Kept(const ReductionChoices& choices) const;
  // A job for `choices` is under way (not merely queued ahead of time).
  bool Running(const ReductionChoices& choices) const;
  // A job the user waits for is running.
  bool WantedRunning() const;
  // False on a single core, where a reduction ahead of time would slow the wanted one.
  bool CanLookAhead() const { return lookAheadThreads_ > 0; }

  // Starts reducing `choices` unless it is kept or running. A wanted job runs at once on a
  // thread of its own; the others wait for a free core.
  void StartWanted(const ReductionChoices& choices);
  void StartLookAhead(const ReductionChoices& choices);
  // Drops the jobs ahead of time that have not started.
  void StopLookAhead();

  // The picture of `choices`: the kept one, the running job's once it ends, or reduced here.
  Result Wait(const ReductionChoices& choices);

 signals:
  // A job of the current source ended; `succeeded` when its picture is now kept.
  void Finished(const ReductionChoices& choices, bool succeeded);

 private:
  struct Job;
  // The job that will give `choices`, or nothing (calling off one that waits in the queue).
  std::shared_ptr<Job> Find(const ReductionChoices& choices);
  void Start(const ReductionChoices& choices, QThreadPool& pool);
  // Takes a finished job in (once, whichever of Wait or the worker's notice comes first).
  void Collect(const std::shared_ptr<Job>& job);
  void Keep(const ReductionChoices& choices, Result picture);

  Reducer reducer_;
  std::shared_ptr<const Raster> source_;
  int generation_ = 0;
  std::vector<std::shared_ptr<Job>> running_;
  // Oldest first.
  std::vector<std::pair<ReductionChoices, Result>> kept_;
  ReductionChoices focus_;
  int lookAheadThreads_ = 0;
  QThreadPool wantedPool_;
  QThreadPool lookAheadPool_;
};

// In how many lists two choices differ.
int ListsApart(const ReductionChoices& a, const ReductionChoices& b);

// The choices one change of one list away from `choices`, the nearest items of each list
// first (the order worth reducing them ahead of time in).
std::vector<ReductionChoices> ChoicesOneChangeAway(const ReductionChoices& choices);

}  // namespace kanvista
