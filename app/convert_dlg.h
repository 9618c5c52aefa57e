// The main dialog: lists the users found in the settings file beside the executable, or says
// why nothing can be converted, runs the conversion from its convert button and, in a folder
// converted before, goes back to single-user mode from its revert button. Both runs work on a
// thread of their own while the dialog shows how far they are.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/background_run.h"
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
  // Starts the conversion run; the dialog ends when the run has ended.
  void OnOK() override;
  // Ends the dialog, except while a run is on: then the exit button, Esc and the close box do
  // nothing, so that a run is never left half done.
  void OnCancel() override;

  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnCopyDataClicked();
  void OnRevertClicked();
  void OnTimer();
  LRESULT OnShowBox(WPARAM, LPARAM request);
  LRESULT OnRunEnded(WPARAM, LPARAM);

  const fw::MessageMap* GetMessageMap() const override;

 private:
  enum class RunKind { Convert, Revert };

  // Finds the settings file beside the executable and keeps what the runs need.
  void ProbeSettings();
  // Shows the probe's state: the users and the convert button, or the reason on the button;
  // the revert button only where there is something to go back to.
  void ShowState();
  void StartRun(RunKind kind);
  // While a long run lasts: every control off, its button showing the progress.
  void ShowRunning();

  fw::CButton m_btnCopyData;
  fw::CListBox m_lstUsers;
  fw::CButton m_btnConvert;
  fw::CButton m_btnExit;
  fw::CButton m_btnRevert;           // hidden unless there is something to go back to
  HICON m_hIcon;                     // the module's shared 32x32 icon
  HICON m_hSmallIcon;                // the dialog's own 16x16 icon
  std::wstring m_strConvertCaption;  // the convert button's caption in the template
  std::wstring m_strRevertCaption;

  // What the conversion works with: the system's code page, its files and the probe's result.
  std::optional<q4t::CodePage> m_codePage;
  std::unique_ptr<q4t::FileSystem> m_fs;
  q4t::ProbeResult m_probe;

  // The run on its own thread, while there is one.
  std::unique_ptr<BackgroundRun> m_run;
  RunKind m_runKind = RunKind::Convert;
  bool m_bShowingProgress = false;
  bool m_bRunCopyData = false;  // the check box as the run took it
};
