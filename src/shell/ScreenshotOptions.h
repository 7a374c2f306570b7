#pragma once
// What one run of the picture tool is asked to do, read from its arguments.

#include <QString>
#include <QStringList>

struct ScreenshotOptions {
    QString image;
    QString model = QStringLiteral("N7600-C8A2");
    QString programFolder;
    QString project;
    QString makeProject;
    bool list = false;
    QString item;
    QString tab;
    QString dialog;
    bool deployment = false;
    int operation = 0;
    QString ioType;
    int row = -1; // with --item: the row of the page's list to select
    int pageTab = -1; // with --item: the tab of a host page to choose
    int tagType = -1; // the I/O type (its label's string id) a tag selection page shows
    QString simulator;

    // Fills the options from the tool's arguments; false when they make no run.
    bool Parse(const QStringList& args);
    // The usage text, on the standard error.
    static void PrintUsage(const char* program);
};
