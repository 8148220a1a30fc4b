#pragma once
// The About box: the program's name, version, copyright and what it does. Modeless; it is
// created once, hidden, and shown and hidden again for the rest of the run.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace scrivet::app {

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QLabel* Comments;
  QPushButton* OKButton;

  // Hides the box; it can be shown again.
  void OKButtonClick(QObject* Sender);
};

// The version text of the About box.
QString VersionText();

}  // namespace scrivet::app
