// The users of a run prepared on a second thread, a bounded number ahead of the one whose files
// are being written. Preparing takes only CPU and the parsed settings; writing waits for the
// file system. On two cores the one then hides behind the other.
//
// While this object lives, the worker is the only reader of the parsed settings: the profile's
// lookups fill an index on first use and are not safe to call from two threads at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conversion/conversion_context.h"
#include "conversion/user_conversion.h"

namespace q4t {

class UsersAhead {
 public:
  UsersAhead(const ConversionContext& context, const std::vector<std::string>& users, bool copy_data);
  // Stops the worker and waits for it.
  ~UsersAhead();
  UsersAhead(const UsersAhead&) = delete;
  UsersAhead& operator=(const UsersAhead&) = delete;

  bool copy_data() const { return copy_data_; }
  // The next user of the list, prepared; called once for each user, in list order. Prepared
  // here, on the calling thread, when no worker could be started.
  PreparedUser Next();

 private:
  void Work();

  static constexpr std::size_t kAhead = 64;  // enough to ride out a slow write; little memory
  const ConversionContext& context_;
  const std::vector<std::string>& users_;
  const bool copy_data_;
  std::size_t taken_ = 0;  // users handed out by Next()

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PreparedUser> ready_;
  bool stopping_ = false;
  std::exception_ptr failure_;  // what stopped the worker (out of memory)
  std::thread worker_;
};

}  // namespace q4t
