/*
 * Ties the library's starts and stops to one connection handle: StartKorvu counts the successful
 * starts, and StopKorvu undoes them only when the handle is 0, so Close has to come first, as in
 * the destructor.
 */
#include "ToolConnection.h"

#include "DeviceSession.h"
#include "ToolDialogHelpers.h"

#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "Prompter.h"

CToolConnection::~CToolConnection()
{
    Close();
    StopKorvu();
}

int CToolConnection::StartKorvu(QWidget* owner)
{
    const int started = Korvu_Init();
    const QString line = GetKorvuReturnText(started, ToolText(CDeviceSession::IDS_KORVU_INIT, "Korvu_Init"));
    if (m_log)
        m_log->AddLog(line);
    if (started != 0) {
        Prompt(CDeviceSession::IDS_KORVU_INIT, line, PromptKind::Ok, owner);
        return started;
    }
    ++m_korvuStarts;
    return 0;
}

void CToolConnection::Close()
{
    if (m_handle == 0)
        return;
    const int closed = Korvu_Disconnect(m_handle);
    if (m_log)
        m_log->AddLog(GetKorvuReturnText(closed, ToolText(CDeviceSession::IDS_KORVU_DISCONNECT, "Korvu_Disconnect")));
    // A kept handle lets a later Close try again and holds StopKorvu back until then.
    if (closed == 0)
        m_handle = 0;
}

void CToolConnection::StopKorvu()
{
    if (m_handle != 0)
        return;
    for (; m_korvuStarts > 0; --m_korvuStarts)
        Korvu_Exit();
}
