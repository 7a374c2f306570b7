#pragma once
// What a configuration asks of the device panel form whose configuration tree shows it. The
// form implements it; the model never sees the widget.

#include <QString>

class IDeviceFormLink {
public:
    virtual ~IDeviceFormLink() = default;
    // Shows the text as the label of the selected configuration's tree item.
    virtual void SetSelectedConfigText(const QString& text) = 0;
};
