#pragma once
// The program's file and folder dialogs: the toolkit's standard dialogs.

#include "FileDialogs.h"

class CQtFileDialogs final : public IFileDialogs {
public:
    QString OpenFile(const QString& filter, const QString& initialName) override;
    QString SaveFile(const QString& filter, const QString& initialName) override;
    QString BrowseFolder(QWidget* owner, const QString& initialFolder) override;
};
