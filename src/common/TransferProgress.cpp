#include "TransferProgress.h"

#include "ProgressBus.h"
#include "Prompter.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const char16_t kOverwriteQuestion[] = u"do you want to over write the same file?";

// The question is asked on the user-interface thread, so no window is ever made on a worker;
// the worker blocks until the user has answered.
PromptAnswer AskOnUiThread()
{
    const QString text = QString::fromUtf16(kOverwriteQuestion);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return Prompt(0, text, PromptKind::OkCancel);
    PromptAnswer answer = PromptAnswer::Cancel;
    QMetaObject::invokeMethod(app, [&] { answer = Prompt(0, text, PromptKind::OkCancel); },
                              Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

void ReportProgress(uint32_t value)
{
    CProgressBus::Instance().Post(static_cast<uint16_t>(value));
}

extern "C" void ProgressCallback(TransferProgress* progress, int)
{
    if (!progress)
        return;
    ReportProgress(CProgressBus::MakeValue(progress->state, progress->percent));
    if (progress->state == 2)
        progress->state = AskOnUiThread() == PromptAnswer::Ok ? kTransferSendAgain : kTransferKeepFile;
}
