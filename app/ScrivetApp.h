#pragma once
// The program's start: the application object, the user-interface services, the main window
// with its About box, and the message loop.

#include <memory>
#include <string>

namespace scrivet::app {

class TForm1;

// Creates the main window for the settings in program_folder. An error on the way (a missing
// "HelpParse.ini") is shown in the standard error box and gives nothing.
std::unique_ptr<TForm1> CreateMainWindow(const std::string& program_folder);

// The whole program; returns the exit status (non-zero when the window could not be created).
int RunScrivet(int argc, char** argv);

}  // namespace scrivet::app
