// The shipped programs, as unpacked from the release zip into a folder that holds a KumoTaba
// installation (Q4T_PACKAGE_FOLDER, a Windows path), used as an administrator would: F1 in
// Q4T.exe opens the shipped guide page, Q4T.exe takes the folder through one conversion with
// data copies (the script that prepared the
// folder checks it afterwards), then q4t-convert.exe previews and carries out the way back,
// with a setting a user changed after the conversion.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app_session.h"
#include "html_handler.h"
#include "remote_ui.h"
#include "res/resource.h"
#include "test_folder.h"

namespace dialog_test {
namespace {

std::wstring PackageFolder() {
  const char* folder = std::getenv("Q4T_PACKAGE_FOLDER");
  return folder != nullptr ? Wide(folder) : std::wstring();
}

struct ConsoleRun {
  DWORD exit_code = ~0u;
  std::string out;  // standard output
};

// Runs a console program with its standard output in a file, and waits for it.
std::optional<ConsoleRun> RunConsole(const std::wstring& exe, const std::wstring& arguments,
                                     const std::wstring& out_file) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = ::CreateFileW(out_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return std::nullopt;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  std::wstring command = L"\"" + exe + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
  ::CloseHandle(out);
  if (!started) return std::nullopt;
  ConsoleRun run;
  ::WaitForSingleObject(process.hProcess, 120000);
  ::GetExitCodeProcess(process.hProcess, &run.exit_code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  run.out = ReadBytes(out_file).value_or("");
  ::DeleteFileW(out_file.c_str());
  return run;
}

// The guide page the zip ships is the one its Q4T.exe opens on F1, through the shell, in the
// program registered for .html files (here a recorder). Run first: it changes nothing.
TEST(ShippedPackage, F1OpensTheGuidePageShippedBesideIt) {
  const std::wstring folder = PackageFolder();
  ASSERT_FALSE(folder.empty()) << "set Q4T_PACKAGE_FOLDER to the folder the zip was unpacked into";
  TempFolder records(L"opened");
  const std::wstring record = records / L"opened.txt";
  const HtmlHandler browser = HtmlHandler::Recorder(record);
  ASSERT_TRUE(browser.ok());

  std::string error;
  auto app = AppSession::Start(folder + L"\\Q4T.exe", folder, &error);
  ASSERT_TRUE(app) << error;
  app->Key(VK_F1);
  EXPECT_TRUE(WaitFor(10000, [&] { return ReadBytes(record).has_value(); })) << "the browser was not started";
  EXPECT_FALSE(app->WaitForBox(1500).has_value());
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
  EXPECT_EQ(ReadBytes(record), Utf8(folder + L"\\Q4T-guide.html") + "\n");
}

TEST(ShippedPackage, ConvertsTheInstallationItIsUnpackedInto) {
  const std::wstring folder = PackageFolder();
  ASSERT_FALSE(folder.empty()) << "set Q4T_PACKAGE_FOLDER to the folder the zip was unpacked into";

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

// Run after the conversion above: the command line of the same zip takes the folder back.
TEST(ShippedPackage, TheCommandLineGoesBackWithTheSettingsUsersChangedSince) {
  const std::wstring folder = PackageFolder();
  ASSERT_FALSE(folder.empty()) << "set Q4T_PACKAGE_FOLDER to the folder the zip was unpacked into";
  const std::wstring convert = folder + L"\\q4t-convert.exe";
  const std::wstring out = folder + L"\\..\\q4t-convert-out.txt";
  const std::wstring quoted = L"\"" + folder + L"\"";
  const std::optional<std::string> former = ReadBytes(folder + L"\\KumoTaba.ini.old");
  ASSERT_TRUE(former.has_value()) << "the folder has not been converted";
  // A user moves the window after the conversion; KumoTaba writes it with the profile functions.
  ASSERT_TRUE(
      ::WritePrivateProfileStringW(L"u001", L"Window", L"10,20,640,480", (folder + L"\\u001.ini").c_str()));

  const FolderContents before = Snapshot(folder);
  auto preview = RunConsole(convert, L"--revert --dry-run " + quoted, out);
  ASSERT_TRUE(preview.has_value()) << "q4t-convert.exe did not start";
  EXPECT_EQ(preview->exit_code, 0u) << preview->out;
  EXPECT_NE(preview->out.find("u001"), std::string::npos) << preview->out;
  EXPECT_EQ(Snapshot(folder), before);

  auto revert = RunConsole(convert, L"--revert --yes --json " + quoted, out);
  ASSERT_TRUE(revert.has_value()) << "q4t-convert.exe did not start";
  EXPECT_EQ(revert->exit_code, 0u) << revert->out;
  EXPECT_NE(revert->out.find("\"reverted\""), std::string::npos) << revert->out;

  const ProfileView settings = ReadProfile(folder + L"\\KumoTaba.ini");
  ASSERT_TRUE(settings.count("u001")) << "u001 is not back in KumoTaba.ini";
  EXPECT_EQ(settings.at("u001").at("Window"), "10,20,640,480");
  EXPECT_EQ(settings.at("Default").at("MU"), "0");
  EXPECT_EQ(ReadBytes(folder + L"\\KumoTaba.ini.old.1"), former);
  EXPECT_FALSE(ReadBytes(folder + L"\\KumoTaba.ini.old").has_value());

  // The dialog of the same zip offers the conversion again.
  std::string error;
  auto app = AppSession::Start(folder + L"\\Q4T.exe", folder, &error);
  ASSERT_TRUE(app) << error;
  EXPECT_TRUE(app->Read().convert.enabled) << Utf8(app->Read().convert.text);
  app->Click(IDCANCEL);
  EXPECT_TRUE(app->WaitForExit());
}

}  // namespace
}  // namespace dialog_test
