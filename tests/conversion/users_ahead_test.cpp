// Users prepared on the worker thread come in list order and are what preparing each on the
// caller's thread gives, past the bound on how far ahead the worker runs; stopping early, with
// the worker waiting on a full queue, ends cleanly.
#include <gtest/gtest.h>

#include "conversion/users_ahead.h"
#include "platform/backend.h"
#include "profile/profile.h"
#include "support/temp_folder.h"

namespace q4t::testing {
namespace {

TEST(UsersAheadTest, InListOrderAsPreparedOneByOne) {
  const CodePage cp = CodePage::Japanese();
  std::string text;
  std::vector<std::string> users;
  for (int i = 0; i < 300; ++i) {
    users.push_back("u" + std::to_string(i));
    text += "[" + users.back() + "]\r\nFilePath=D:\\s.kvt\r\nKey= \"" + std::to_string(i) + "\" \r\n";
  }
  users.push_back("missing");  // no section: an empty file
  users.push_back(std::string(300, 'x'));  // no path fits: a plan error
  const Profile settings = Profile::Parse(text, cp);
  TempFolder folder;
  auto fs = OpenSystemFileSystem({cp.id(), {}});
  const ConversionContext context{*fs, cp, folder.Path("KumoTaba.ini"), settings};

  for (bool copy_data : {false, true}) {
    std::vector<PreparedUser> expected;
    for (const std::string& id : users) expected.push_back(PrepareUser(context, id, copy_data));
    UsersAhead ahead(context, users, copy_data);
    for (const PreparedUser& want : expected) {
      PreparedUser got = ahead.Next();
      ASSERT_EQ(got.user_id, want.user_id);
      EXPECT_EQ(got.bytes, want.bytes) << want.user_id;
      EXPECT_EQ(got.entries, want.entries) << want.user_id;
      EXPECT_EQ(got.plan_error.has_value(), want.plan_error.has_value()) << want.user_id;
    }
  }
  {
    UsersAhead stopped_early(context, users, false);
    EXPECT_EQ(stopped_early.Next().user_id, "u0");
  }  // the worker, waiting for room, is stopped and joined
}

}  // namespace
}  // namespace q4t::testing
