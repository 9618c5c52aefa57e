// A conversion or a revert on a thread of its own, so that the dialog keeps answering while
// a long run writes and flushes thousands of files. The run's front end works from what the
// dialog showed when the run began (the list in its order, the check box), asks the dialog's
// thread to show every box, and leaves its progress where the dialog's timer reads it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversion/ports.h"

// Sent by the run's thread: show the box of the BoxRequest in lParam and fill in the answer.
inline constexpr UINT WM_Q4T_SHOW_BOX = WM_APP + 1;
// Posted by the run's thread as its last act.
inline constexpr UINT WM_Q4T_RUN_ENDED = WM_APP + 2;

struct BoxRequest {
  const q4t::Message* message;
  q4t::Answer answer = q4t::Answer::Cancel;
};

// How far a run is, as the dialog shows it.
struct RunProgress {
  enum class Phase { Reading, Converting, Switching } phase = Phase::Reading;
  int done = 0;
  int total = 0;
};

class RunFrontEnd final : public q4t::FrontEnd {
 public:
  RunFrontEnd(HWND dialog, std::vector<std::string> users, bool copy_data)
      : dialog_(dialog), users_(std::move(users)), copy_data_(copy_data) {}

  int UserCount() override { return static_cast<int>(users_.size()); }
  std::string UserAt(int index) override { return users_[static_cast<std::size_t>(index)]; }
  bool CopyDataChecked() override { return copy_data_; }
  q4t::Answer Show(const q4t::Message& message) override;
  void Progress(q4t::ProgressPhase phase, int done, int total) override;

  RunProgress progress() const;
  // Whether a box of the run is up; the time (GetTickCount) the last one went, or the run began.
  bool in_box() const { return in_box_.load(); }
  DWORD quiet_since() const { return quiet_since_.load(); }

 private:
  HWND dialog_;
  const std::vector<std::string> users_;
  const bool copy_data_;
  std::atomic<q4t::ProgressPhase> phase_{q4t::ProgressPhase::Reading};
  std::atomic<int> done_{0};
  std::atomic<int> total_{0};
  std::atomic<bool> in_box_{false};
  std::atomic<DWORD> quiet_since_{::GetTickCount()};
};

class BackgroundRun {
 public:
  using Work = std::function<void(q4t::FrontEnd& ui)>;

  // Starts `work` on a new thread with a RunFrontEnd over `users` and `copy_data`; when it
  // returns, the dialog is posted WM_Q4T_RUN_ENDED. Null when no thread could be made.
  static std::unique_ptr<BackgroundRun> Start(HWND dialog, std::vector<std::string> users, bool copy_data,
                                              Work work);
  // Waits for the thread: the dialog destroys the run only once it has ended.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  const RunFrontEnd& ui() const { return ui_; }

 private:
  BackgroundRun(HWND dialog, std::vector<std::string> users, bool copy_data, Work work)
      : dialog_(dialog), ui_(dialog, std::move(users), copy_data), work_(std::move(work)) {}
  static DWORD WINAPI ThreadMain(void* self);

  HWND dialog_;
  RunFrontEnd ui_;
  Work work_;
  HANDLE thread_ = nullptr;
};

// The text the button of a run shows while the run lasts: "変換中 1,234 / 10,000".
std::wstring ProgressText(const RunProgress& progress);
