#pragma once
// A browser view usable as an ordinary child control: pages and HTML text are shown in a text
// browser (no web engine on this platform), links to "app:" names become commands for the
// owner instead of navigations, and the view's own context menu can be kept from opening.
// Web links (http, https) open in the desktop's browser; local pages load in the view; links of
// any other scheme do nothing.

#include <QTextBrowser>

#include <cstdint>

// One entry of the owner's link table; the table ends with an entry whose name is null.
struct HtmlCtrlLink {
    const char16_t* name;
    uint32_t commandId;
};

class CHtmlCtrl : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlCtrl(QWidget* parent = nullptr);

    // Takes the place of the parent's placeholder widget of that object name; false when there
    // is none.
    bool CreateOverPlaceholder(const QString& placeholderName, QWidget* parent);
    // Replaces the document with the text; a null text leaves an empty document. 0 on success.
    int WriteHtmlText(const QString& html);
    // Loads an address as a click on a link to it would.
    void Navigate(const QUrl& address);

    // Set by the owner: the link table it keeps (null: none), and non-zero to keep the view's own
    // context menu from opening (the owner then gets contextMenuRequested instead).
    const HtmlCtrlLink* m_pLinkTable = nullptr;
    int m_bHideContextMenu = 0;

signals:
    // Posted for every table entry that names the link, in table order, after the click returns.
    void command(uint32_t commandId);
    void contextMenuRequested(const QPoint& globalPos);

protected:
    // The link text after "app:".
    virtual void OnAppLink(const QString& link);
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
