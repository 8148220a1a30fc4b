#include "app/AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace scrivet::app {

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
  // A fixed dialog border: the box cannot be resized (its size is fixed below, 298 by 213 when
  // the texts fit).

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
  // The two centred labels are centred over the panel: the desktop's font is wider or narrower
  // than the one the places were chosen for.
  ProductName = new QLabel("Scrivet", Panel1);
  ProductName->setObjectName("ProductName");
  ProductName->setAlignment(Qt::AlignCenter);
  ProductName->setGeometry(8, 16, 265, ProductName->sizeHint().height());

  Version = new QLabel(VersionText(), Panel1);
  Version->setObjectName("Version");
  Version->setAlignment(Qt::AlignCenter);
  Version->setGeometry(8, 40, 265, Version->sizeHint().height());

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
  // 39 pixels held three lines of the original small font; with a larger desktop font the label,
  // the panel and the box grow downwards so no text is cut.
  const int comments_height = std::max(39, Comments->heightForWidth(262));
  Comments->setGeometry(8, 104, 262, comments_height);
  const int panel_height = std::max(161, 104 + comments_height + 10);
  Panel1->resize(281, panel_height);

  OKButton = new QPushButton("Close Dialog", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setAutoDefault(true);
  const int button_width = std::max(75, OKButton->sizeHint().width());
  const int button_top = 8 + panel_height + 11;
  OKButton->setGeometry((298 - button_width) / 2, button_top, button_width, 25);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(OKButton); });
  setFixedSize(298, button_top + 25 + 8);

  // Centred on the screen.
  if (QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

void TAboutBox::OKButtonClick(QObject*) {
  hide();
}

}  // namespace scrivet::app
