/*
 * Runs a piece of work on its own thread and lets the dialog's thread follow it. Start creates the
 * thread, ThreadMain hands the work a front end whose questions go to the dialog by message, and
 * progress counts pass through atomics that the dialog polls. The run must be destroyed only after
 * its end message arrives, since the destructor blocks without answering sent messages.
 */
#include "app/background_run.h"

q4t::Answer RunFrontEnd::Show(const q4t::Message& message) {
  BoxRequest request{&message};
  in_box_ = true;
  // Sent, not posted: the run waits for the answer, as it would on one thread.
  ::SendMessageW(dialog_, WM_Q4T_SHOW_BOX, 0, reinterpret_cast<LPARAM>(&request));
  // Set before in_box_ clears: a timer tick that sees no box then also sees the fresh time, not
  // one from before the box.
  quiet_since_ = ::GetTickCount();
  in_box_ = false;
  return request.answer;
}

void RunFrontEnd::Progress(q4t::ProgressPhase phase, int done, int total) {
  total_ = total;
  done_ = done;
  phase_ = phase;
}

RunProgress RunFrontEnd::progress() const {
  RunProgress p;
  p.done = done_.load();
  p.total = total_.load();
  switch (phase_.load()) {
    case q4t::ProgressPhase::Reading: p.phase = RunProgress::Phase::Reading; break;
    case q4t::ProgressPhase::Writing: p.phase = RunProgress::Phase::Converting; break;
    case q4t::ProgressPhase::Switching: p.phase = RunProgress::Phase::Switching; break;
  }
  return p;
}

std::unique_ptr<BackgroundRun> BackgroundRun::Start(HWND dialog, std::vector<std::string> users,
                                                    bool copy_data, Work work) {
  std::unique_ptr<BackgroundRun> run(new BackgroundRun(dialog, std::move(users), copy_data, std::move(work)));
  // CreateThread rather than the C++ thread library, whose Windows build imports functions
  // that the oldest Windows we support does not have.
  run->thread_ = ::CreateThread(nullptr, 0, &BackgroundRun::ThreadMain, run.get(), 0, nullptr);
  if (run->thread_ == nullptr) return nullptr;
  return run;
}

BackgroundRun::~BackgroundRun() {
  if (thread_ == nullptr) return;
  ::WaitForSingleObject(thread_, INFINITE);
  ::CloseHandle(thread_);
}

DWORD WINAPI BackgroundRun::ThreadMain(void* self) {
  auto* run = static_cast<BackgroundRun*>(self);
  // The notice that follows is posted because its handler destroys the run and waits for this
  // thread; a send would leave both waiting.
  run->work_(run->ui_);
  ::PostMessageW(run->dialog_, WM_Q4T_RUN_ENDED, 0, 0);
  return 0;
}

namespace {

// 1234567 as "1,234,567".
std::wstring Grouped(int n) {
  std::wstring digits = std::to_wstring(n < 0 ? 0 : n);
  // For 1234567 the commas go in at 4, then at 1; working from the right keeps the remaining
  // positions valid.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, L",");
  return digits;
}

}  // namespace

std::wstring ProgressText(const RunProgress& progress) {
  const std::wstring count = L" " + Grouped(progress.done) + L" / " + Grouped(progress.total);
  switch (progress.phase) {
    case RunProgress::Phase::Reading: return L"読み込み中" + count;
    case RunProgress::Phase::Converting: return L"変換中" + count;
    case RunProgress::Phase::Switching: return L"切り替え中…";
  }
  return {};
}
