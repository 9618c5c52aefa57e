// The application: shows the conversion dialog once and ends.
#pragma once

#include "app/framework/win_app.h"

class CConvertApp : public fw::CWinApp {
 public:
  CConvertApp() = default;

  BOOL InitInstance() override;

 protected:
  const fw::MessageMap* GetMessageMap() const override;
};
