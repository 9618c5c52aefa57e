// The main dialog: lists the users found in the settings file beside the executable, or says
// why nothing can be converted, and runs the conversion from its convert button.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "app/framework/controls.h"
#include "app/framework/dialog.h"
#include "conversion/outcomes.h"
#include "conversion/settings_probe.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "res/resource.h"

class CConvertDlg : public fw::CDialog {
 public:
  enum { IDD = IDD_CONVERT_DIALOG };

  CConvertDlg();

 protected:
  void DoDataExchange(fw::CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // The conversion run; it always ends the dialog.
  void OnOK() override;

  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnCopyDataClicked();

  const fw::MessageMap* GetMessageMap() const override;

 private:
  // Finds the settings file beside the executable and keeps what the run needs.
  void ProbeSettings();
  void ShowUsers();
  void ShowUnavailable(q4t::SettingsState state);

  fw::CButton m_btnCopyData;
  fw::CListBox m_lstUsers;
  fw::CButton m_btnConvert;
  HICON m_hIcon;       // the module's shared 32x32 icon
  HICON m_hSmallIcon;  // the dialog's own 16x16 icon

  // What the conversion works with: the system's code page, its files and the probe's result.
  std::optional<q4t::CodePage> m_codePage;
  std::unique_ptr<q4t::FileSystem> m_fs;
  q4t::ProbeResult m_probe;
};
