#include "app/convert_dlg.h"

#include "app/dialog_front_end.h"
#include "app/framework/paint_dc.h"
#include "app/wide_text.h"
#include "conversion/conversion_run.h"
#include "conversion/messages.h"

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
  };
  static const fw::MessageMap map{fw::CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void CConvertDlg::DoDataExchange(fw::CDataExchange* dx) {
  fw::CDialog::DoDataExchange(dx);
  fw::DDX_Control(dx, IDC_COPY_DATA, m_btnCopyData);
  fw::DDX_Control(dx, IDC_USER_LIST, m_lstUsers);
  fw::DDX_Control(dx, IDOK, m_btnConvert);
}

BOOL CConvertDlg::OnInitDialog() {
  fw::CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hSmallIcon, FALSE);
  ProbeSettings();
  if (m_probe.state == q4t::SettingsState::Ready) {
    ShowUsers();
  } else {
    ShowUnavailable(m_probe.state);
  }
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
    m_probe.state = exe.error().kind == q4t::Error::Kind::TooLong ? q4t::SettingsState::PathTooLong
                                                                  : q4t::SettingsState::NoSettingsFile;
    return;
  }
  m_probe = q4t::ProbeSettingsBeside(*m_fs, *exe, *m_codePage);
}

void CConvertDlg::ShowUsers() {
  m_lstUsers.SetRedraw(FALSE);
  for (std::size_t i = 0; i < m_probe.users.size(); ++i) {
    const std::wstring shown = WideFromAnsi(m_probe.users[i], m_codePage->id());
    const int at = m_lstUsers.AddString(shown.c_str());
    if (at >= 0) m_lstUsers.SetItemData(at, i);
  }
  m_lstUsers.SetRedraw(TRUE);
}

void CConvertDlg::ShowUnavailable(q4t::SettingsState state) {
  m_btnConvert.EnableWindow(FALSE);
  m_btnConvert.SetWindowText(WideFromUtf8(q4t::StatusText(state)).c_str());
  m_btnCopyData.EnableWindow(FALSE);
}

void CConvertDlg::OnOK() {
  DialogFrontEnd ui(m_hWnd, m_lstUsers, m_btnCopyData, m_probe.users);
  (void)q4t::RunConversion(*m_fs, m_probe, *m_codePage, ui);
  fw::CDialog::OnOK();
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
  // Only becoming checked warns; clearing the box says nothing.
  if (m_btnCopyData.GetCheck() == BST_CHECKED) ShowMessageBox(m_hWnd, q4t::CopyDataWarningMessage());
}
