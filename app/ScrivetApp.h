#pragma once
// The program's start: the application object, the user-interface services, the main window
// with its About box, and the message loop.

#include <QStringList>
#include <memory>
#include <string>

namespace scrivet::app {

class TForm1;

// Creates the main window for the settings in program_folder. An error on the way (a missing
// "HelpParse.ini") is shown in the standard error box and gives nothing.
std::unique_ptr<TForm1> CreateMainWindow(const std::string& program_folder);

// A unit named on the command line (arguments as QCoreApplication::arguments gives them, the
// program first) is opened at once, as a dropped one would be; errors are shown in their box.
void OpenNamedUnit(TForm1& window, const QStringList& arguments);

// The whole program; returns the exit status (non-zero when the window could not be created).
int RunScrivet(int argc, char** argv);

}  // namespace scrivet::app
