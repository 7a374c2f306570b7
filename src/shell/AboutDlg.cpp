/*
 * Builds the box in its constructor and reads the version from the ini file once, while the label
 * is being made. VersionText gives back what that label shows, so a later change to the ini file
 * appears only in a newly built box or through a fresh ReadVersion call. The OK button closes the
 * box through accept.
 */
#include "AboutDlg.h"

#include "ShellArt.h"

#include "Folders.h"
#include "ProfileIni.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kVersionBufferSize = 260;

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
    , m_version(new QLabel(ReadVersion(), this))
{
    setWindowTitle(QStringLiteral("About"));
    setObjectName(QStringLiteral("AboutDlg100"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    m_version->setObjectName(QStringLiteral("Control%1").arg(kVersionControlId));
    auto* copyright = new QLabel(QStringLiteral("Copyright (C) 2026 Orvak. All rights reserved."), this);
    copyright->setObjectName(QStringLiteral("Control%1").arg(kCopyrightControlId));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The fixed label and the version read as one line, "Version 0.1.0": one space apart.
    auto* versionLine = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Orvak Plexaro Version"), this);
    title->setObjectName(QStringLiteral("VersionTitle"));
    // Measured in the label's own font, so the gap stays one space wide whatever font the box
    // uses.
    versionLine->setSpacing(title->fontMetrics().horizontalAdvance(u' '));
    versionLine->addWidget(title);
    versionLine->addWidget(m_version);
    versionLine->addStretch(1);

    auto* layout = new QGridLayout(this);
    // The icon spans both text rows and keeps to their top, and the button row below spans both
    // columns.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addLayout(versionLine, 0, 1);
    layout->addWidget(copyright, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
}

QString CAboutDlg::ReadVersion()
{
    return IniReadString(QStringLiteral("Info"), QStringLiteral("Version"), QString(),
                         ProgramFolder() + QStringLiteral("/Info.ini"), kVersionBufferSize);
}

QString CAboutDlg::VersionText() const
{
    return m_version->text();
}
