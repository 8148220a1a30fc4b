#include "app/ScrivetApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <iostream>

#include "app/Help_Parser_Form.h"
#include "app/QtUserInterface.h"
#include "platform/Errors.h"
#include "platform/Interrupts.h"
#include "platform/UserInterface.h"

namespace scrivet::app {
namespace {

void ShowStartError(const std::string& message) {
  // Also on the console, so the reason is visible when the window never appears.
  std::cerr << "scrivet: " << message << '\n';
  platform::UI().MessageBox(message, platform::UI().ApplicationTitle(), platform::MsgIcon::Error,
                            platform::MsgButtons::Ok);
}

}  // namespace

void OpenNamedUnit(TForm1& window, const QStringList& arguments) {
  if (arguments.size() < 2) return;
  const std::string path =
      QDir::toNativeSeparators(QFileInfo(arguments[1]).absoluteFilePath()).toStdString();
  window.RunCommand([&window, &path] { window.OpenDroppedFile(path); });
}

// Returns null once a platform or standard exception from the constructor has been reported;
// anything else thrown passes to the caller.
std::unique_ptr<TForm1> CreateMainWindow(const std::string& program_folder) {
  try {
    return std::make_unique<TForm1>(program_folder);
  } catch (const platform::Error& error) {
    ShowStartError(error.Message());
  } catch (const std::exception& error) {
    ShowStartError(error.what());
  }
  return nullptr;
}

int RunScrivet(int argc, char** argv) {
  // Before any thread starts: an interrupt then removes the temporary file of a save under way.
  platform::RemoveTemporaryFilesOnInterrupt();
  QApplication application(argc, argv);
  QApplication::setApplicationName("Scrivet");
  QtUserInterface services;
  platform::SetUserInterface(&services);

  std::unique_ptr<TForm1> window = CreateMainWindow(platform::paths::ProgramFolder());
  if (!window) {
    platform::SetUserInterface(nullptr);
    return 1;
  }
  services.SetParent(window.get());
  window->show();
  // A unit named on the command line is opened at once, as a dropped one would be.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    const std::string path =
        QDir::toNativeSeparators(QFileInfo(arguments[1]).absoluteFilePath()).toStdString();
    window->RunCommand([&window, &path] { window->OpenDroppedFile(path); });
  }
  const int status = QApplication::exec();
  window.reset();
  platform::SetUserInterface(nullptr);
  return status;
}

}  // namespace scrivet::app
