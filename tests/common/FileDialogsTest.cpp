/*
 * Checks that the free dialog functions pass their work to the installed IFileDialogs object, and
 * that bar-separated filter text becomes the toolkit's name-filter form. A scripted object
 * installs itself for as long as it lives, returns one preset answer and keeps the arguments of
 * the latest call. A test sets the answer, calls a free function and compares both the returned
 * path and what arrived. The filter conversion needs no installed object and is checked from its
 * own table.
 */
#include "FileDialogs.h"

#include <gtest/gtest.h>

namespace {

// Answers every dialog with a fixed path and records what it was asked.
class CScriptedDialogs final : public IFileDialogs {
public:
    CScriptedDialogs() { SetFileDialogs(this); }
    // Takes back the pointer given in the constructor. The object is a local of the test, so a
    // pointer left installed would dangle once the test returns.
    ~CScriptedDialogs() override { SetFileDialogs(nullptr); }

    QString OpenFile(const QString& filter, const QString& initialName) override { return Record("open", filter, initialName); }
    QString SaveFile(const QString& filter, const QString& initialName) override { return Record("save", filter, initialName); }
    QString BrowseFolder(QWidget*, const QString& initialFolder) override { return Record("folder", QString(), initialFolder); }

    QString answer;
    QString lastCall, lastFilter, lastInitial;

private:
    // Overwrites the record of the previous call, so a check has to follow directly on the call it
    // is about.
    QString Record(const char* call, const QString& filter, const QString& initial)
    {
        lastCall = QString::fromLatin1(call);
        lastFilter = filter;
        lastInitial = initial;
        return answer;
    }
};

TEST(FileDialogs, CallsGoThroughTheInstalledDialogs)
{
    CScriptedDialogs dialogs;
    const QString filter = QStringLiteral("Project Files (*.prj)|*.prj||");
    dialogs.answer = QStringLiteral("/work/a.prj");
    const struct {
        const char* call;
        QString (*run)(const QString&);
        const char* initial;
    } rows[] = {
        {"open", [](const QString& f) { return OpenFileDialog(f); }, ""},
        {"save", [](const QString& f) { return SaveFileDialog(f); }, ""},
        {"open", [](const QString& f) { return OpenFileDialogNamed(f, QStringLiteral("Plexaro.prj")); }, "Plexaro.prj"},
        {"save", [](const QString& f) { return SaveFileDialogNamed(f, QStringLiteral("Plexaro.prj")); }, "Plexaro.prj"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.initial);
        EXPECT_EQ(row.run(filter), QStringLiteral("/work/a.prj"));
        EXPECT_EQ(dialogs.lastCall, QString::fromLatin1(row.call));
        EXPECT_EQ(dialogs.lastFilter, filter);
        EXPECT_EQ(dialogs.lastInitial, QString::fromLatin1(row.initial));
    }
    dialogs.answer.clear(); // cancelled
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("/work/logs")), QString());
    EXPECT_EQ(dialogs.lastCall, QStringLiteral("folder"));
    EXPECT_EQ(dialogs.lastInitial, QStringLiteral("/work/logs"));
}

TEST(FileDialogs, FiltersBecomeToolkitNameFilters)
{
    // Labels and patterns alternate between bars. A label that already shows its pattern is not
    // given it twice, "Images" gains "(*.bin *.img)" with the semicolon turned into a blank, and
    // *.* becomes *. One, two or no closing bars give the same kind of result.
    const struct {
        const char* filter;
        const char* expected;
    } rows[] = {
        {"Project Files (*.prj)|*.prj||", "Project Files (*.prj)"},
        {"Config (*.cfg)|*.cfg|All Files (*.*)|*.*||", "Config (*.cfg);;All Files (*)"},
        {"Images|*.bin;*.img|", "Images (*.bin *.img)"},
        {"Firmware (*.bin)|*.bin", "Firmware (*.bin)"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ToDialogNameFilter(QString::fromLatin1(row.filter)), QString::fromLatin1(row.expected)) << row.filter;
}

} // namespace
