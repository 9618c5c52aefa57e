// The shipped Q4T.exe, as unpacked from the release zip into a folder that holds a KumoTaba
// installation (Q4T_PACKAGE_FOLDER, a Windows path): started there and taken through one
// conversion with data copies, as a user would. The folder is checked afterwards by the
// script that prepared it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_session.h"
#include "remote_ui.h"
#include "res/resource.h"
#include "test_folder.h"

namespace dialog_test {
namespace {

TEST(ShippedPackage, ConvertsTheInstallationItIsUnpackedInto) {
  const char* folder_utf8 = std::getenv("Q4T_PACKAGE_FOLDER");
  ASSERT_NE(folder_utf8, nullptr) << "set Q4T_PACKAGE_FOLDER to the folder the zip was unpacked into";
  const std::wstring folder = Wide(folder_utf8);

  std::string error;
  auto app = AppSession::Start(folder + L"\\Q4T.exe", folder, &error);
  ASSERT_TRUE(app) << error;
  const DialogView view = app->Read();
  EXPECT_TRUE(view.convert.enabled) << Utf8(view.convert.text);
  EXPECT_FALSE(view.users.empty());

  app->Click(IDC_COPY_DATA);  // a warning, answered
  auto warning = app->WaitForBox();
  ASSERT_TRUE(warning.has_value()) << "no warning after ticking the copy-data box";
  EXPECT_EQ(warning->buttons, std::vector<int>{IDOK});
  ASSERT_TRUE(app->Answer(*warning, IDOK));

  app->Click(IDOK);  // convert: the confirmation, then the completion box
  auto confirm = app->WaitForBox();
  ASSERT_TRUE(confirm.has_value()) << "no confirmation";
  EXPECT_EQ(confirm->buttons, (std::vector<int>{IDOK, IDCANCEL}));
  ASSERT_TRUE(app->Answer(*confirm, IDOK));
  auto done = app->WaitForBox(60000);
  ASSERT_TRUE(done.has_value()) << "no completion box";
  EXPECT_NE(done->text.find(L"KumoTaba.ini.old"), std::wstring::npos) << Utf8(done->text);
  ASSERT_TRUE(app->Answer(*done, IDOK));
  EXPECT_TRUE(app->WaitForExit());
}

}  // namespace
}  // namespace dialog_test
