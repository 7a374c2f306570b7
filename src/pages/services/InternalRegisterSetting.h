#pragma once
// The internal registers of one kind of the configuration's main unit: one row per register,
// its name and initial value edited in their cells, and Auto-naming, which names a run of
// registers from the selected one in one step. The model fixes how many registers there are:
// the page neither adds nor removes one. Every edit goes into the channel record at once.
//
// This is the WORD page; the BOOL, DWORD and FLOAT pages are the same page with their kind.

#include "ConfigPage.h"

#include <QColor>
#include <QString>

class CDeviceIOProperty;
class CIOChannelSetting;
class CInCellListCtrl;
class QLabel;
class QLineEdit;
class QPushButton;

class CInternalRegisterSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60517;
    static constexpr int kNameMax = 30;
    static constexpr int kLengthMin = 2;
    static constexpr int kLengthMax = 48;
    static constexpr int kPostfixMax = 99;
    enum Column : int { kNumberColumn = 0, kNameColumn = 1, kValueColumn = 2 };
    enum class ValueKind { Word, Bool, DWord, Float };

    // What sets one kind of register page apart.
    struct Kind {
        int channelType = 0;
        int titleId = 0;
        int valueHeaderId = 0;
        ValueKind value = ValueKind::Word;
        int nameEditLimit = 0;  // characters the in-cell edit admits over Name; 0: no limit
        int valueEditLimit = 0; // over Initial Value; 0: no limit
    };

    explicit CInternalRegisterSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    CInCellListCtrl* List() const { return m_list; }
    QLineEdit* StartPostfix() const { return m_startPostfix; }
    QLineEdit* Length() const { return m_length; }
    QPushButton* AutoNamingButton() const { return m_autoNaming; }
    QString Title() const;
    const Kind& GetKind() const { return m_kind; }
    // The channel behind the row; null for a row the page does not have.
    CIOChannelSetting* ChannelAt(int row) const;
    // The model's number of registers of the page's kind.
    int RegisterCount() const;

    void OnAutoNaming();

protected:
    CInternalRegisterSetting(const Kind& kind, CDeviceConfig* config, QWidget* parent);

    bool BuildPage() override;
    void LoadPage() override;

private:
    CDeviceIOProperty* IO() const;
    QString ValueText(const CIOChannelSetting& channel) const;
    void OnCellClicked(int row, int column);
    void OnCellEditEnded(int row, int column, const QString& text);
    void CommitValue(int row, CIOChannelSetting& channel, const QString& text);
    void CommitName(int row, CIOChannelSetting& channel, const QString& text);
    void OnLengthLeft();
    void OnStartPostfixLeft();
    bool IsNameInUse(const QString& name, const CIOChannelSetting* excluded) const;

    Kind m_kind;
    QLabel* m_title = nullptr;
    CInCellListCtrl* m_list = nullptr;
    QLineEdit* m_startPostfix = nullptr;
    QLineEdit* m_length = nullptr;
    QPushButton* m_autoNaming = nullptr;
    int m_selectedRow = -1;
    CIOChannelSetting* m_editChannel = nullptr;
};
