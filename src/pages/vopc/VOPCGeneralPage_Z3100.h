#pragma once
// The general page of the tag push's server connection on a Z3100 main unit: the general page
// without the note, and whether tags are pushed always or only during the rule schedules ticked
// in its list.

#include "VOPCGeneralPage.h"

class CListCtrlEx;
class CTFproperty;

class CVOPCGeneralPage_Z3100 : public CVOPCGeneralPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5051;

    explicit CVOPCGeneralPage_Z3100(QWidget* parent = nullptr);

    QRadioButton* AlwaysButton() const { return m_always; }
    QRadioButton* ByScheduleButton() const { return m_bySchedule; }
    CListCtrlEx* ScheduleList() const { return m_schedules; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void EnableControls(bool on) override;

private:
    // One row per schedule of the rule property, ticked when the upload list holds its index.
    void FillSchedules();
    void OnScheduleTicked(int row);

    CTFproperty* m_rules = nullptr;
    QRadioButton* m_always = nullptr;
    QRadioButton* m_bySchedule = nullptr;
    CListCtrlEx* m_schedules = nullptr;
    bool m_loading = false;
};
