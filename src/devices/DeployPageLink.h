#pragma once
// The mass-deployment page as the device list and the progress window reach it, through the
// settings form that owns the page. The settings form installs itself as the host while it exists.

class IMassDeployPage {
public:
    virtual ~IMassDeployPage() = default;
    // Rebuilds the shown operation page and its device rows from the device list.
    virtual void RefreshOperationPage() = 0;
    virtual void SetCancelRequested(bool requested) = 0;
};

class IDeployPageHost {
public:
    virtual ~IDeployPageHost() = default;
    // The page, or null while the form has none.
    virtual IMassDeployPage* GetMassDeployPage() = 0;
};

// Installs the host (owned by the caller); null when the settings form goes.
void SetDeployPageHost(IDeployPageHost* host);
IDeployPageHost* DeployPageHost();
