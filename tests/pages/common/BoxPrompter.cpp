/*
 * Plays a message box for page tests. Construction installs it as the prompter; each question then
 * shows and activates a label window, runs the hook, takes the recorder's answer, closes the
 * window and reactivates the page.
 */
#include "BoxPrompter.h"

#include "PageHarness.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

CBoxPrompter::CBoxPrompter(CPageHarness& harness) : m_harness(harness)
{
    // The recorder installed itself; this one asks first and hands over to it.
    SetPrompter(this);
}

CBoxPrompter::~CBoxPrompter()
{
    // Runs before m_recorder is destroyed, so the prompter never points at a dead object.
    SetPrompter(nullptr);
}

PromptAnswer CBoxPrompter::Ask(const PromptRequest& request)
{
    QLabel box(request.text);
    box.setWindowTitle(QStringLiteral("Box"));
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    box.activateWindow();
    QApplication::setActiveWindow(&box);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 2000)) << "the box did not become active";
    box.setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    if (m_whileShown)
        m_whileShown();
    const PromptAnswer answer = m_recorder.Ask(request);
    box.close();
    EXPECT_TRUE(m_harness.Activate()) << "the page's window did not become active again";
    return answer;
}
