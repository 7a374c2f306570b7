#pragma once
// What every service list page of the logic rules shares (timers, schedules, e-mail, SNMP traps,
// CGI requests, remote actions, SMS): the entries in a list above, the first column "No." with
// the 1-based row number; one form below it for one entry; and Add, Apply and Delete. A row that
// becomes the selected one is shown in the form, any other change of the selection blanks it. A
// form is read whole and every failed check is shown in one box (CFormListEditor); Add stops at
// the model's limit and when no id is free; Delete asks the rule property first which rule items
// use the entry, and only after OK lets it remove them, writing every line to the user's log.
//
// The page keeps no copy of a setting: each Add, Apply and Delete changes the rule property's
// list at once. A member page gives its columns, its form, what a row shows and how the form is
// read and stored; CServiceListPageOf below gives it the list of one record type.

#include "ConfigPage.h"
#include "ConfirmDependentChange.h"
#include "FormListEditor.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CListCtrlEx;
class CTFContentSettingBase;
class CTFproperty;
class ILogSink;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class CServiceListPage : public CConfigPage, protected IFormListPage {
    Q_OBJECT
public:
    // String ids of the shared texts.
    enum : int {
        kIdsNumberHeading = 5445,
        kIdsNameHeading = 60055,
        kIdsNameExists = 60076,
        kIdsNoSelection = 60056,
        kIdsLimit = 60097,
        kIdsAdd = 60800,
        kIdsApply = 60801,
        kIdsDelete = 60802,
    };
    // The name check of every form: label "Name", at most this many characters.
    static constexpr int kNameMaxLength = 35;
    // Name edits admit at most this many typed characters.
    static constexpr int kNameTypedLimit = 30;
    // Number edits of the forms take at most this many digits.
    static constexpr int kNumberDigits = 5;
    // Service ids run from 0 to this.
    static constexpr int kLastServiceId = 50;

    // One column after "No.": its header text's string id and its width in pixels.
    struct Column {
        int headerId = 0;
        int width = 0;
    };

    explicit CServiceListPage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
    ~CServiceListPage() override;

    CListCtrlEx* List() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* DeleteButton() const { return m_delete; }
    // The rule property of the configuration's main unit; null before the configuration is known.
    CTFproperty* RuleProperty() const;
    // Where Delete writes its lines; the log pane when none is given (null).
    void SetLogSink(ILogSink* log) { m_log = log; }

    // The three buttons; a page that departs from the shared steps runs its own first.
    virtual bool OnAdd() { return m_editor.Add(); }
    virtual bool OnApply() { return m_editor.Apply(); }
    bool OnDelete() { return m_editor.Delete(); }

    // The id of a new entry: 0 in an empty list, else the smallest free of 1 to 50, and 0 only
    // when all of those are held; none when every id of 0 to 50 is held.
    static std::optional<int> NextServiceId(const std::vector<int>& held);
    // The check text as one line of a gathered list (the validators end theirs with "\r\n").
    static QString AsLine(const QString& checkText);

protected:
    // ---- what a member page gives
    // Its columns after "No.", in order.
    virtual std::vector<Column> PageColumns() const = 0;
    // The texts of the entry's columns after "No.".
    virtual QStringList RowTexts(int entry) const = 0;
    // Puts the entry into the form; -1 puts the page's blank values there.
    virtual void ShowEntry(int entry) = 0;
    // Builds the form's controls into the layout between the list and the buttons.
    virtual void BuildForm(QVBoxLayout* form) = 0;
    virtual QString StoredNameAt(int entry) const = 0;
    // The entry's record, which its row carries as its data.
    virtual const void* RecordAt(int entry) const = 0;
    virtual int IdAt(int entry) const = 0;
    // The model's limit for the list.
    virtual int ModelLimit() const = 0;
    // The kind character stored behind the typed name (none for timers and schedules).
    virtual QString KindSuffix() const { return {}; }
    // The id of a new entry, none when no id is free; by default the 0-to-50 rule
    // (NextServiceId) over HeldIds.
    virtual std::optional<int> NextId() const;
    // The ids of the entries, in list order.
    std::vector<int> HeldIds() const;
    // The rule items' setting kind for the in-use question of Delete; -1 asks nothing.
    virtual int SettingKind() const { return -1; }
    // The question before the entry goes: the check pass lists what uses it, the apply pass
    // removes those uses. By default the rule property's CheckSettingInUse for SettingKind.
    virtual bool ConfirmDelete(int entry) override;
    // A click on the list below its last row, after the selection was cleared.
    virtual void OnEmptyListClick() {}

    // ---- the shared checks a member's CheckForm runs
    // The duplicate test (stored names compared case-sensitively; an edited entry may keep its
    // own name) and ValidateInputData with the name pattern on the stored name; each failure
    // appends one line.
    void CheckName(const QString& typedName, int editedEntry, QStringList& errors) const;
    bool IsNameTaken(const QString& typedName, int editedEntry) const;
    // ValidateInputData's text of the typed name as one line, empty when it passes.
    static QString NameValidationLine(const QString& typedName);
    // FormatRangeMessage's text of a number field as one line, empty when it passes (an empty
    // text counts as 0).
    static QString RangeLine(const QString& text, uint32_t min, uint32_t max, const QString& label);
    // The text as the decimal of its integer value (NormalizeIntText), the form a device reads.
    static QString NormalizedInt(QString text);
    // A digits-only edit of at most that many characters, as every number field of the forms.
    static QLineEdit* MakeNumberEdit(QWidget* parent, int digits, const char* objectName);

    // Builds the message content editor, which the page owns, with the page's configuration and
    // adds it at its own size to the form; null (the editor deleted) when it cannot be built.
    CTFContentSettingBase* EmbedContentEditor(CTFContentSettingBase* editor, QVBoxLayout* form);

    // The typed name with the kind character, and the name shown for a stored one.
    QString StoredName(const QString& typedName) const { return typedName + KindSuffix(); }
    QString VisibleName(const QString& storedName) const;

    // Asks with the passes: nothing listed goes at once; otherwise one OK/Cancel box of the
    // lines, and on OK the apply pass appends to the same lines, all of which are logged unless
    // the page keeps them out of the log.
    bool ConfirmWithPasses(const DependencyPass& check, const DependencyPass& apply, bool logLines = true);
    // For the pages that test their limit before the form is read: shows "Exceeds the limit" and
    // answers true when the list holds MaxItemCount entries or more.
    bool ShowLimitReached() const;

    // ---- IFormListPage, shared
    int SelectedRow() const override;
    int SelectedRowCount() const override;
    int MaxItemCount() const override;
    void RefillList() override;
    void SelectRow(int row) override;

    bool BuildPage() override;
    void LoadPage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Set while the rows are rebuilt: the form keeps what it shows then.
    bool m_refilling = false;

private:
    void OnSelectionChanged();

    CListCtrlEx* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_delete = nullptr;
    ILogSink* m_log = nullptr;
    CFormListEditor m_editor{*this};
};

// The list page of one record type: the entries are the list head's records, each with its
// stored name and id; Delete frees the record.
template <class Item>
class CServiceListPageOf : public CServiceListPage {
public:
    using Entries = std::vector<std::unique_ptr<Item>>;

    // The record of the entry; null outside the list.
    Item* EntryAt(int entry) const
    {
        Entries* entries = EntryList();
        return entries && entry >= 0 && entry < int(entries->size()) ? (*entries)[size_t(entry)].get() : nullptr;
    }
    // The list head's records; null before the configuration is known.
    Entries* EntryList() const
    {
        Item* head = ListHead();
        return head ? &head->list : nullptr;
    }

protected:
    // The record's id is the field given.
    CServiceListPageOf(CDeviceConfig* config, int Item::*idField, QWidget* parent)
        : CServiceListPage(config, parent), m_idField(idField)
    {
    }

    // The list head on the rule property; null when there is none.
    virtual Item* ListHead() const = 0;

    int ItemCount() const override
    {
        Entries* entries = EntryList();
        return entries ? int(entries->size()) : 0;
    }
    QString StoredNameAt(int entry) const override
    {
        const Item* item = EntryAt(entry);
        return item ? item->name : QString();
    }
    void DeleteItem(int entry) override
    {
        if (EntryAt(entry))
            EntryList()->erase(EntryList()->begin() + entry);
    }
    const void* RecordAt(int entry) const override { return EntryAt(entry); }
    int IdAt(int entry) const override
    {
        const Item* item = EntryAt(entry);
        return item ? item->*m_idField : -1;
    }
    // Appends the record, which the list then owns.
    Item* Append(std::unique_ptr<Item> item)
    {
        Entries* entries = EntryList();
        if (!entries)
            return nullptr;
        entries->push_back(std::move(item));
        return entries->back().get();
    }

private:
    int Item::*m_idField;
};
