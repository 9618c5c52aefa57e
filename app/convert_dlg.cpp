#include "app/convert_dlg.h"

#include "app/dialog_front_end.h"
#include "app/framework/paint_dc.h"
#include "app/wide_text.h"
#include "conversion/conversion_run.h"
#include "conversion/installation_paths.h"
#include "conversion/messages.h"
#include "conversion/outcome_terms.h"
#include "conversion/revert_run.h"

namespace {

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressTickMs = 100;
// A run that is over within this time shows no progress at all, so a small folder looks as
// it always did; a longer one shows it from then on.
constexpr DWORD kQuietRunMs = 400;

}  // namespace

CConvertDlg::CConvertDlg()
    : fw::CDialog(IDD),
      m_hIcon(::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON))),
      m_hSmallIcon(
          static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON),
                                          IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR))) {}

const fw::MessageMap* CConvertDlg::GetMessageMap() const {
  static const fw::MessageMapEntry entries[] = {
      fw::OnMessage(WM_PAINT, &CConvertDlg::OnPaint),
      fw::OnMessage(WM_QUERYDRAGICON, &CConvertDlg::OnQueryDragIcon),
      fw::OnCommand(BN_CLICKED, IDC_COPY_DATA, &CConvertDlg::OnCopyDataClicked),
      fw::OnCommand(BN_CLICKED, IDC_REVERT, &CConvertDlg::OnRevertClicked),
      fw::OnMessage(WM_TIMER, &CConvertDlg::OnTimer),
      fw::OnMessage(WM_Q4T_SHOW_BOX, &CConvertDlg::OnShowBox),
      fw::OnMessage(WM_Q4T_RUN_ENDED, &CConvertDlg::OnRunEnded),
  };
  static const fw::MessageMap map{fw::CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void CConvertDlg::DoDataExchange(fw::CDataExchange* dx) {
  fw::CDialog::DoDataExchange(dx);
  fw::DDX_Control(dx, IDC_COPY_DATA, m_btnCopyData);
  fw::DDX_Control(dx, IDC_USER_LIST, m_lstUsers);
  fw::DDX_Control(dx, IDOK, m_btnConvert);
  fw::DDX_Control(dx, IDCANCEL, m_btnExit);
  fw::DDX_Control(dx, IDC_REVERT, m_btnRevert);
}

BOOL CConvertDlg::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hSmallIcon, FALSE);
  m_strConvertCaption = m_btnConvert.GetWindowText();
  m_strRevertCaption = m_btnRevert.GetWindowText();
  ProbeSettings();
  ShowState();
  // The system focuses the first enabled tab stop: the convert button, or else the exit button.
  return TRUE;
}

void CConvertDlg::ProbeSettings() {
  const unsigned code_page = q4t::DefaultAnsiCodePage();
  auto page = q4t::CodePage::Get(code_page);
  // Windows knows the lead bytes of its own ANSI code page, so this fallback is for
  // completeness only.
  m_codePage = page ? *page : q4t::CodePage::Japanese();
  q4t::FileSystemOptions options;
  options.code_page = code_page;
  m_fs = q4t::OpenSystemFileSystem(options);
  auto exe = q4t::OwnExecutablePath(code_page);
  if (!exe) {
    m_probe = {};
    m_probe.state = exe.error().kind == q4t::Error::Kind::TooLong ? q4t::SettingsState::PathTooLong
                                                                  : q4t::SettingsState::NoSettingsFile;
    return;
  }
  m_probe = q4t::ProbeSettingsBeside(*m_fs, *exe, *m_codePage);
}

void CConvertDlg::ShowState() {
  const bool ready = m_probe.state == q4t::SettingsState::Ready;
  m_lstUsers.SetRedraw(FALSE);
  m_lstUsers.ResetContent();
  for (std::size_t i = 0; ready && i < m_probe.users.size(); ++i) {
    const std::wstring shown = WideFromAnsi(m_probe.users[i], m_codePage->id());
    const int at = m_lstUsers.AddString(shown.c_str());
    if (at >= 0) m_lstUsers.SetItemData(at, i);
  }
  m_lstUsers.SetRedraw(TRUE);
  m_btnConvert.EnableWindow(ready);
  m_btnConvert.SetWindowText(
      ready ? m_strConvertCaption.c_str()
            : WideFromUtf8(q4t::StatusText(m_probe.state, q4t::Language::Japanese)).c_str());
  m_btnCopyData.EnableWindow(ready);
  // A converted folder with its former settings file beside it can go back; the button takes
  // the row of the check box, which has nothing to offer there.
  bool can_revert = false;
  if (m_probe.state == q4t::SettingsState::AlreadyMultiUser) {
    auto backup = m_fs->Exists(q4t::BackupPath(m_probe.settings_path));
    can_revert = backup.ok() && *backup;
  }
  m_btnCopyData.ShowWindow(can_revert ? SW_HIDE : SW_SHOW);
  m_btnRevert.SetWindowText(m_strRevertCaption.c_str());
  m_btnRevert.EnableWindow(can_revert);
  m_btnRevert.ShowWindow(can_revert ? SW_SHOW : SW_HIDE);
  m_btnExit.EnableWindow(TRUE);
}

void CConvertDlg::OnOK() {
  if (m_run) return;
  StartRun(RunKind::Convert);
}

void CConvertDlg::OnCancel() {
  if (m_run) return;
  fw::CDialog::OnCancel();
}

void CConvertDlg::OnRevertClicked() {
  if (m_run || !m_btnRevert.IsWindowVisible()) return;
  StartRun(RunKind::Revert);
}

void CConvertDlg::StartRun(RunKind kind) {
  // Going back takes the folder as it is at the click; a conversion, the list the dialog shows.
  if (kind == RunKind::Revert) ProbeSettings();
  // The list as the dialog shows it, every entry by the index of its exact ID.
  DialogFrontEnd shown(m_hWnd, m_lstUsers, m_btnCopyData, m_probe.users);
  std::vector<std::string> users;
  for (int i = 0; i < shown.UserCount(); ++i) users.push_back(shown.UserAt(i));
  const bool copy_data = shown.CopyDataChecked();
  m_bRunCopyData = copy_data;

  BackgroundRun::Work work;
  if (kind == RunKind::Convert) {
    work = [this](q4t::FrontEnd& ui) { (void)q4t::RunConversion(*m_fs, m_probe, *m_codePage, ui); };
  } else {
    work = [this](q4t::FrontEnd& ui) { (void)q4t::RunRevert(*m_fs, m_probe, *m_codePage, ui); };
  }
  m_runKind = kind;
  m_bShowingProgress = false;
  m_run = BackgroundRun::Start(m_hWnd, std::move(users), copy_data, std::move(work));
  if (!m_run) {
    // No thread to spare: the run goes on this one, as it always could.
    DialogFrontEnd ui(m_hWnd, m_lstUsers, m_btnCopyData, m_probe.users);
    if (kind == RunKind::Convert) {
      (void)q4t::RunConversion(*m_fs, m_probe, *m_codePage, ui);
      fw::CDialog::OnOK();
    } else {
      (void)q4t::RunRevert(*m_fs, m_probe, *m_codePage, ui);
      ProbeSettings();
      ShowState();
    }
    return;
  }
  SetTimer(kProgressTimer, kProgressTickMs);
}

void CConvertDlg::OnTimer() {
  if (!m_run) return;
  const RunFrontEnd& ui = m_run->ui();
  if (!m_bShowingProgress) {
    if (ui.in_box() || ::GetTickCount() - ui.quiet_since() < kQuietRunMs) return;
    ShowRunning();
  }
  const fw::CButton& button = m_runKind == RunKind::Convert ? m_btnConvert : m_btnRevert;
  const std::wstring text = ProgressText(ui.progress());
  if (button.GetWindowText() != text) button.SetWindowText(text.c_str());
}

void CConvertDlg::ShowRunning() {
  m_bShowingProgress = true;
  m_btnConvert.EnableWindow(FALSE);
  m_btnCopyData.EnableWindow(FALSE);
  m_btnRevert.EnableWindow(FALSE);
  m_btnExit.EnableWindow(FALSE);
}

LRESULT CConvertDlg::OnShowBox(WPARAM, LPARAM request) {
  auto* box = reinterpret_cast<BoxRequest*>(request);
  box->answer = ShowMessageBox(m_hWnd, *box->message);
  return 0;
}

LRESULT CConvertDlg::OnRunEnded(WPARAM, LPARAM) {
  KillTimer(kProgressTimer);
  m_run.reset();  // the thread has ended or is about to: its last act was this message
  if (m_runKind == RunKind::Convert) {
    // A conversion run always ends the program.
    fw::CDialog::OnOK();
    return 0;
  }
  // After going back (or not), the folder as it is now.
  ProbeSettings();
  ShowState();
  GotoDlgCtrl(m_probe.state == q4t::SettingsState::Ready ? m_btnConvert : m_btnExit);
  return 0;
}

void CConvertDlg::OnPaint() {
  if (!IsIconic()) {
    Default();
    return;
  }
  fw::CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
  const int icon_width = ::GetSystemMetrics(SM_CXICON);
  const int icon_height = ::GetSystemMetrics(SM_CYICON);
  RECT rect;
  GetClientRect(&rect);
  const int x = (rect.right - rect.left - icon_width + 1) / 2;
  const int y = (rect.bottom - rect.top - icon_height + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CConvertDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CConvertDlg::OnCopyDataClicked() {
  if (m_run) {
    // The run took the box's state when it began; a click meanwhile changes nothing.
    m_btnCopyData.SetCheck(m_bRunCopyData ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  // Only becoming checked warns; clearing the box says nothing.
  if (m_btnCopyData.GetCheck() == BST_CHECKED)
    ShowMessageBox(m_hWnd, q4t::CopyDataWarningMessage(q4t::Language::Japanese));
}
