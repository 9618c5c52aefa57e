// The application: shows the conversion dialog once and ends. F1 in the dialog reaches it as
// the Help command.
#pragma once

#include "app/framework/win_app.h"

class CConvertApp : public fw::CWinApp {
 public:
  CConvertApp() = default;

  BOOL InitInstance() override;

 protected:
  const fw::MessageMap* GetMessageMap() const override;

  // The Help command: the help file beside the program where an installation ships one,
  // asked for as the framework always has; otherwise the user guide's page in the browser
  // (app/help_choice.h decides which).
  void OnHelp();
};
