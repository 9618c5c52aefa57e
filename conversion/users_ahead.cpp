/*
 * Work() fills a bounded queue in list order and Next() empties it from the front, both waiting on
 * one condition variable. The context and user list are held by reference and must outlive this
 * object.
 */
#include "conversion/users_ahead.h"

#include <system_error>

namespace q4t {

UsersAhead::UsersAhead(const ConversionContext& context, const std::vector<std::string>& users,
                       bool copy_data)
    : context_(context), users_(users), copy_data_(copy_data) {
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No second thread: Next() prepares each user itself.
  }
}

UsersAhead::~UsersAhead() {
  if (!worker_.joinable()) return;
  {
    // Set under the mutex, or a worker about to sleep could miss the wake-up and join() would
    // hang.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void UsersAhead::Work() {
  try {
    for (const std::string& id : users_) {
      // Prepared outside the lock; with 64 queued, a 65th waits here.
      PreparedUser prepared = PrepareUser(context_, id, copy_data_);
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || ready_.size() < kAhead; });
      if (stopping_) return;
      ready_.push_back(std::move(prepared));
      changed_.notify_all();
    }
  } catch (...) {
    std::lock_guard lock(mutex_);
    failure_ = std::current_exception();
    changed_.notify_all();
  }
}

PreparedUser UsersAhead::Next() {
  const std::string& id = users_.at(taken_++);
  if (!worker_.joinable()) return PrepareUser(context_, id, copy_data_);
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !ready_.empty() || failure_; });
  // Queued users go out before a failure: if the fifth throws, four calls still succeed.
  if (ready_.empty()) std::rethrow_exception(failure_);
  PreparedUser prepared = std::move(ready_.front());
  ready_.pop_front();
  changed_.notify_all();
  return prepared;
}

}  // namespace q4t
