#pragma once
// The start-up question whether to search for devices, with the choice to be asked again.

#include <QDialog>

class QCheckBox;

class CStartSearchAskDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 256, IDC_PICTURE = 1486, IDC_QUESTION = 1484, IDC_ASK_SEARCH = 1187 };

    explicit CStartSearchAskDlg(QWidget* parent = nullptr);

    QCheckBox* AskSearchCheck() const { return m_askSearch; }

public slots:
    // Yes: the search is to start.
    void accept() override;
    // No, Esc and the close box.
    void reject() override;

private:
    void StoreReminder();

    QCheckBox* m_askSearch = nullptr;
};
