#pragma once
// What an operation page asks of the Deployment tab's container that holds it: its shared
// buttons, and a rebuild of the shown page. The page includes no container header.

class IMassDeployContainer {
public:
    virtual ~IMassDeployContainer() = default;
    // "Submit".
    virtual void EnableSubmit(bool enable) = 0;
    // "Apply to All".
    virtual void EnableApplyToAll(bool enable) = 0;
    // "Restore".
    virtual void EnableRestore(bool enable) = 0;
    // Rebuilds and shows the chosen operation page.
    virtual void RefreshOperationPage() = 0;
};
