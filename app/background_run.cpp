#include "app/background_run.h"

q4t::Answer RunFrontEnd::Show(const q4t::Message& message) {
  BoxRequest request{&message};
  in_box_ = true;
  // Sent, not posted: the run waits for the answer, as it would on one thread.
  ::SendMessageW(dialog_, WM_Q4T_SHOW_BOX, 0, reinterpret_cast<LPARAM>(&request));
  if ((message.id == q4t::MessageId::Confirm || message.id == q4t::MessageId::RevertConfirm) &&
      request.answer == q4t::Answer::Ok)
    confirmed_ = true;
  quiet_since_ = ::GetTickCount();
  in_box_ = false;
  return request.answer;
}

void RunFrontEnd::Progress(int done, int total) {
  total_ = total;
  done_ = done;
}

RunProgress RunFrontEnd::progress() const {
  RunProgress p;
  p.done = done_.load();
  p.total = total_.load();
  // Before the confirmation only a revert reports progress: it reads every user's file. After
  // it, the users are converted one by one, and the flush and the switch follow the last.
  if (!confirmed_.load()) {
    p.phase = RunProgress::Phase::Reading;
  } else if (p.done < p.total) {
    p.phase = RunProgress::Phase::Converting;
  } else {
    p.phase = RunProgress::Phase::Switching;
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
  run->work_(run->ui_);
  ::PostMessageW(run->dialog_, WM_Q4T_RUN_ENDED, 0, 0);
  return 0;
}

namespace {

// 1234567 as "1,234,567".
std::wstring Grouped(int n) {
  std::wstring digits = std::to_wstring(n < 0 ? 0 : n);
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
