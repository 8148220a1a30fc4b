#include "app/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#ifndef SCRIVET_VERSION
#define SCRIVET_VERSION "0.0.0"
#endif

QString VersionText() {
  return QStringLiteral("Version " SCRIVET_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  setModal(false);
  // A fixed dialog border: the box cannot be resized.
  setFixedSize(298, 213);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, 8, 281, 161);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(2);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, 65, 57);
  ProgramIcon->setScaledContents(true);
  ProgramIcon->hide();

  // The labels size themselves to their text from their left edge, as the originals did; the
  // centred ones keep their text centred in that width.
  ProductName = new QLabel("Scrivet", Panel1);
  ProductName->setObjectName("ProductName");
  ProductName->setAlignment(Qt::AlignCenter);
  ProductName->move(88, 16);
  ProductName->adjustSize();

  Version = new QLabel(VersionText(), Panel1);
  Version->setObjectName("Version");
  Version->setAlignment(Qt::AlignCenter);
  Version->move(71, 40);
  Version->adjustSize();

  Copyright = new QLabel(QStringLiteral("Copyright \u00A9 the Scrivet developers"), Panel1);
  Copyright->setObjectName("Copyright");
  Copyright->move(8, 80);
  Copyright->adjustSize();

  Comments = new QLabel(
      "This program reads an *.pas file and produces an *.rtf file that can be compiled into a "
      "Windows *.hlp file using Microsoft Help Workshop.",
      Panel1);
  Comments->setObjectName("Comments");
  Comments->setWordWrap(true);
  Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The original height of 39 holds three lines of its small font; the desktop's font may need
  // more, so the label grows downwards inside the panel instead of cutting the text.
  Comments->setGeometry(8, 104, 262, 39);
  Comments->setMinimumHeight(39);
  Comments->resize(262, std::max(39, std::min(Comments->heightForWidth(262), 161 - 104 - 4)));

  OKButton = new QPushButton("Close Dialog", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(111, 180, 75, 25);
  OKButton->setDefault(true);
  OKButton->setAutoDefault(true);
  // The desktop's font may need a wider button; it stays centred under the panel.
  const int width = std::max(75, OKButton->sizeHint().width());
  OKButton->setGeometry((298 - width) / 2, 180, width, 25);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(OKButton); });

  // Centred on the screen.
  if (QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void TAboutBox::OKButtonClick(QObject*) {
  hide();
}
