// The program's entry point; everything else starts from the application object.
#include <windows.h>

#include "app/framework/win_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return fw::RunApplication(instance); }
