#pragma once
// The "Port Forwarding" tab of the cellular settings: the model's fixed table of forwarding
// entries, each enabled by its check box, with its protocol, public port, internal address and
// internal port edited in their cells. An entry that would clash with another one (enabled or
// not) on its protocol and public port, or on its internal address and port, is refused.

#include "ConfigPage.h"

struct PortForwardingEntry;
class CInCellListCtrl;
class QCheckBox;
class QLabel;

class CNetworkCellularTabPortForwardSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5028;
    enum Column { kEnabledColumn, kIndexColumn, kProtocolColumn, kPublicPortColumn, kInternalIpColumn,
                  kInternalPortColumn, kColumnCount };
    static constexpr int kPortLimit = 5;
    static constexpr int kAddressLimit = 15;

    CNetworkCellularTabPortForwardSetting();
    ~CNetworkCellularTabPortForwardSetting() override;

    QCheckBox* EnableBox() const { return m_enable; }
    CInCellListCtrl* List() const { return m_list; }
    QLabel* Note() const { return m_note; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnItemChanged(int row, int column, unsigned changed);
    void OnCellClicked(int row, int column);
    void OnCellEditEnded(int row, int column, const QString& text);
    void OnCellListEnded(int row, int column, int index);
    // Stores the changed entry of the row unless it clashes with another one; false (the clash
    // or the failed store told) when it is not stored.
    bool StoreChecked(int row, const PortForwardingEntry& changed);
    bool Store(int row, const PortForwardingEntry& entry);
    // The cell's text for the stored entry.
    void ShowStored(int row, int column);

    QCheckBox* m_enable = nullptr;
    CInCellListCtrl* m_list = nullptr;
    QLabel* m_note = nullptr;
    // Set until the rows are built: the boxes' changes then are not the user's.
    bool m_loading = true;
};
