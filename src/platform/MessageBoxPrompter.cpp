/*
 * Shows a prompt as a modal message box and turns the pressed button into a PromptAnswer. Ask
 * chooses the thread: the application's own thread runs ShowBox at once, while another thread has
 * it run there through the event loop and waits for the result.
 */
#include "MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {

PromptAnswer ShowBox(const PromptRequest& r)
{
    QWidget* owner = r.owner ? r.owner : QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(QStringLiteral("Plexaro"));
    box.setText(r.text);
    switch (r.kind) {
    case PromptKind::Ok:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::TopmostWarning:
        box.setWindowTitle(QStringLiteral("Warning"));
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        // Set before exec shows the box, because changing the window flags of a visible widget
        // hides it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        break;
    case PromptKind::OkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptKind::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptKind::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case PromptKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    // Every result other than Ok, Yes or No counts as Cancel.
    default: return PromptAnswer::Cancel;
    }
}

} // namespace

PromptAnswer CMessageBoxPrompter::Ask(const PromptRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the thread that makes it would deadlock, so this thread must take
    // the direct path.
    if (!app || QThread::currentThread() == app->thread())
        return ShowBox(request);
    // Stays the answer if the queued call is never run.
    PromptAnswer answer = PromptAnswer::Cancel;
    // Capturing by reference holds only because this call blocks until the lambda has finished
    // with both variables.
    QMetaObject::invokeMethod(app, [&] { answer = ShowBox(request); }, Qt::BlockingQueuedConnection);
    return answer;
}
